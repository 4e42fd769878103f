// Wall coverings as the covering task shell reaches them. The command and the notification
// switch stand here until the wall coverings are built: both do nothing and answer 0.
#pragma once
#include <cstdint>

namespace Archi_frame {
class Archi_element_event;
}

namespace coverings {

// "Wall Coverings...". Answers 0.
int32_t wall_coverings_command();
// The wall coverings' notification switch. Answers 0.
int32_t wall_on_element_event(const Archi_frame::Archi_element_event& event);

}  // namespace coverings
