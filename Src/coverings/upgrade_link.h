// Attaching an upgraded covering: the upgrade deletes the old object only when this answers 0,
// so 0 must mean that the covering stands linked in its host's slot. The link engine also
// answers 0 when its rebuild stored nothing (the host could not be read) or when the host could
// not be read back to link it.
#pragma once
#include <cstdint>

#include "Src/coverings/link_engine.h"

namespace coverings {

// link_covering, then the host's slot of the side is read back: 0 when it holds the new
// covering; otherwise -1111, a covering stored but left unlinked deleted again (an error of the
// engine is answered as it came).
int32_t link_upgraded_covering(covering_link_kind kind, const host::guid& host, bool side,
                               host::element_record& record, host::element_memo_record& memo,
                               covering_rebuild_callback callback);

}  // namespace coverings
