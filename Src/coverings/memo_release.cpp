/*
 * Forwards the memo to the framework's release_memo, so both share one release path.
 */
#include "Src/coverings/memo_release.h"

#include "framework/elements/memo_release.h"

namespace coverings {

void release_memo(host::element_memo_record& memo) noexcept { Archi_frame::release_memo(memo); }

}  // namespace coverings
