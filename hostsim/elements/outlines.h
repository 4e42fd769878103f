// Slabs and roofs in the simulated element store: their outline's counts in the record, derived
// from the memo the host holds, and the plausible fields of their default settings.
#pragma once
#include <cstdint>

#include "host/element_records.h"
#include "hostsim/elements/elements.h"

namespace hostsim {

// The memo-part bits of an outline (coordinates, contour ends, arcs, vertex ids, z values) and
// of a roof's edges.
namespace outline_bits {
constexpr uint32_t outline = memo_bits::coords | memo_bits::contour_ends | memo_bits::arcs |
                             memo_bits::vertex_ids | memo_bits::z_values;
constexpr uint32_t roof_edges = memo_bits::roof_edges;
}  // namespace outline_bits

// The polygon counts a slab or roof record holds (0 for other types: nothing to do).
std::size_t outline_counts_offset(uint32_t type);
// Writes a slab's or roof's polygon counts from the outline parts of its memo: coordinates and
// contours one less than their parts' entries (element 0 is none), arcs as many as their part
// holds. Other types are left as they are.
void derive_outline_counts(stored_element& element);
// Writes the polygon counts at the given record offset from the outline parts of the memo, as
// derive_outline_counts does (meshes keep theirs elsewhere).
void put_polygon_counts(host::element_record& record, const memo_parts& memo, std::size_t at);
// The fields a new default slab or roof carries; other types are left as they are.
void outline_defaults(host::element_record& record);

}  // namespace hostsim
