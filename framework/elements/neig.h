// Host element types and the host's neig types, both ways.
#pragma once
#include <cstdint>

namespace Archi_frame {

// The neig type of an element type; 0 for a type without one (the beam among them).
uint32_t element_type_to_neig(uint32_t type);
// The element type a neig type names, as the host answers it ('NTOE'); 0 when it fails.
uint32_t neig_to_element_type(uint32_t neig_type);

}  // namespace Archi_frame
