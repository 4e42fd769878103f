// Releasing a memo the older covering code read or filled, as the framework releases its own
// (framework/elements/memo_release.h); an empty memo asks nothing of the host.
#pragma once
#include "host/element_records.h"

namespace coverings {

// Frees every part of the memo and zeroes it.
void release_memo(host::element_memo_record& memo) noexcept;

}  // namespace coverings
