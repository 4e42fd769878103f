// Hatches, polylines, splines, circles and arcs in the simulated element store: their default
// records, a hatch's outline counts derived from the memo it holds, and the coordinate of a
// hatch's outline vertex for the neig-to-coordinate query.
#pragma once
#include <cstdint>

#include "host/element_records.h"
#include "hostsim/elements/elements.h"

namespace hostsim {

// The fields the classes of types 18 and 20 to 23 read; other types are left as they are.
void shape_defaults(host::element_record& record);
// A hatch's polygon counts at 320 from the outline parts of its memo, as slabs have theirs.
// Other types are left as they are.
void derive_hatch_counts(stored_element& element);
// Vertex i (from 1) of a hatch's outer contour as 16 bytes of x and y; 0x81060068 for another
// index or an element that is no hatch.
int32_t hatch_vertex(const stored_element& hatch, uint16_t i, void* out);

}  // namespace hostsim
