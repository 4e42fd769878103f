// Reading overlay results back: every result ring becomes a contour whose vertices lie on the
// crossings of the carriers its edges run along, with runs along one circle fitted back into
// single arcs; outer contours counterclockwise, holes clockwise.
#pragma once
#include <vector>

#include "hostsim/geometry/boost.h"
#include "hostsim/geometry/shape.h"
#include "hostsim/geometry/trace.h"

namespace hostsim::polygon2d {

std::vector<shape> read_back(const bmulti& m, const trace& t);

}  // namespace hostsim::polygon2d
