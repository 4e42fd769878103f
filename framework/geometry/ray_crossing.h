#pragma once
// The crossings of the ray from a point toward +x with one outline edge, straight or curved.
// An arc is walked as its pieces between the circle's top and bottom, each monotone in y,
// and every piece counts by the half-open rule (one end above the ray's height, the other
// not): the counts of the edges of a closed outline then add up to an odd number exactly
// when the point lies inside the region the outline bounds, with no special case at the
// vertices or at the arcs' extremes.

#include <cstdint>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

int32_t ray_crossings(const Archi_arc_edge& e, const Archi_point& p);

// Whether p lies in the region the closed contour bounds: an odd count over its edges. A
// point on the contour itself may come out either way.
bool region_holds(const Archi_path& contour, const Archi_point& p);

}  // namespace Archi_frame
