// Beams and meshes in the simulated element store: the plausible fields of their default
// settings, and a mesh's outline and level-line counts, derived from the memo the host holds.
#pragma once
#include <cstdint>

#include "host/element_records.h"
#include "hostsim/elements/elements.h"

namespace hostsim {

// The memo-part bits of a mesh's level lines (level coordinates and level ends).
namespace mesh_bits {
constexpr uint32_t level_lines = memo_bits::mesh_level_coords | memo_bits::mesh_level_ends;
}  // namespace mesh_bits

// The fields a new default beam or mesh carries; other types are left as they are.
void beam_mesh_defaults(host::element_record& record);
// Writes a mesh's polygon counts (coordinates and contours one less than their parts' entries,
// arcs as many as their part holds) and level counts (the whole entries of the level
// coordinates and of the level ends) from its memo. Other types are left as they are.
void derive_mesh_counts(stored_element& element);

}  // namespace hostsim
