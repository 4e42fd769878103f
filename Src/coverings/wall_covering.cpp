/*
 * Hands an upgraded covering to link_covering with wall_rebuild as its callback, once the wall
 * pointer is known not to be null. The rebuild itself clears the covering guid and index it was
 * given and answers -1111.
 */
#include "Src/coverings/wall_covering.h"

namespace coverings {

int32_t wall_coverings_command() { return 0; }

int32_t wall_rebuild(const host::guid&, bool, host::guid& covering, uint32_t& index,
                     host::element_record&, host::element_memo_record&, bool, bool,
                     const host::element_record*, const host::element_memo_record*) {
  covering = {};
  index = 0;
  return -1111;
}

int32_t wall_on_element_event(const Archi_frame::Archi_element_event&) { return 0; }

int32_t wall_upgrade_object(const host::guid* wall, bool side, host::element_record& covering,
                            host::element_memo_record& memo) {
  if (!wall) return -1111;
  return link_covering(wall_link, *wall, side, covering, memo, &wall_rebuild);
}

}  // namespace coverings
