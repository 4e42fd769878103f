// Releasing a memo the older covering code read or filled: through the host's disposer, or, when
// the host refuses, handle by handle, so nothing it holds is left behind.
#pragma once
#include "host/element_records.h"

namespace coverings {

// Frees every part of the memo and zeroes it.
void release_memo(host::element_memo_record& memo);

}  // namespace coverings
