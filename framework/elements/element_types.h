// The host's element type numbers and their names.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

struct element_type_name_entry {
  uint32_t type;
  const char* name;
};

// In the host's order, ended by {0, ""}; the beam (3) and the elevation (33) have no name.
extern const element_type_name_entry element_type_names[];

// The name of the type; the empty text when the table has none.
std::string element_type_name(uint32_t type);
// The type of a name compared upper-cased; 0 when no entry has it.
uint32_t element_type_from_name(const std::string& name);

}  // namespace Archi_frame
