// Confirming an upgraded covering's attachment: the upgrade deletes the old object only when the
// new covering stands linked, and the link engine also answers 0 when its rebuild stored nothing
// (the host could not be read) or when the host could not be read back to link it.
#pragma once
#include <cstdint>

#include "Src/coverings/engine/link_engine.h"

namespace coverings {

// 0 when the host's slot of the side holds the covering the record names; otherwise -1111, and a
// covering that was stored but left unlinked is deleted again.
int32_t confirm_linked(covering_link_kind kind, const host::guid& host, bool side,
                       const host::element_record& covering);

}  // namespace coverings
