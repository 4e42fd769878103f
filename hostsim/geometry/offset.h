// The edge offset: one edge of a contour moved across itself, its neighbours following on their
// own lines and circles. Plane geometry of its own, without the overlay engine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/lib/geometry.h"
#include "hostsim/geometry/shape.h"

namespace hostsim::polygon2d {

// An edge by its contour and its index within the contour.
struct edge_ref {
  std::size_t contour, index;
};

// The edge that starts at the record's vertex index `edge`, or nothing when no contour's edge
// starts there.
std::optional<edge_ref> find_edge(const Polygon2DData& rec, const shape& s, int32_t edge);

// Moves edge i of contour c by d into the material; its neighbours keep their lines and circles
// and follow it. Nothing when the edge or a neighbour would turn over, or a moved arc would lose
// its radius. A neighbour that never meets the moved edge (parallel) is joined by a step.
std::optional<shape> offset_edge(const shape& s, edge_ref e, double d);

}  // namespace hostsim::polygon2d
