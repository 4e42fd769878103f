#include "Src/coverings/wall_covering.h"

namespace coverings {

int32_t wall_coverings_command() { return 0; }

int32_t wall_on_element_event(const Archi_frame::Archi_element_event&) { return 0; }

}  // namespace coverings
