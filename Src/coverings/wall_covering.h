// Wall coverings: a covering object against one face of each selected wall (link kind 'WAL1'),
// rebuilt when its wall or a wall joined to it changes. The command and the notification switch
// stand here until the wall coverings are built: both do nothing and answer 0.
#pragma once
#include <cstdint>

#include "Src/coverings/link_engine.h"
#include "host/element_records.h"

namespace Archi_frame {
class Archi_element_event;
}

namespace coverings {

// "Wall Coverings...". Answers 0.
int32_t wall_coverings_command();
// The rebuild callback of 'WAL1': 0, -1111, or the error of a host call or geometry step.
int32_t wall_rebuild(const host::guid& wall, bool side, host::guid& covering, uint32_t& index,
                     host::element_record& record, host::element_memo_record& memo, bool create,
                     bool move, const host::element_record* label,
                     const host::element_memo_record* label_memo);
// The wall coverings' notification switch. Answers 0.
int32_t wall_on_element_event(const Archi_frame::Archi_element_event& event);
// Attaches an upgraded covering to its wall; answers link_covering's result (-1111 without a
// wall).
int32_t wall_upgrade_object(const host::guid* wall, bool side, host::element_record& covering,
                            host::element_memo_record& memo);

}  // namespace coverings
