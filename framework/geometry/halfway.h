#pragma once
// The point halfway along an edge, arcs as arcs: the start turned about the centre by half the
// sweep. Where two outlines are split at every point where they meet, an edge lies wholly on one
// side of the other outline, and its halfway point tells which.

#include <cmath>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

inline Archi_point halfway(const Archi_arc_edge& e) {
  if (e.is_straight()) return e.midpoint();
  Archi_point c = e.centre(), v = e.start() - c;
  double h = e.angle() / 2, cs = std::cos(h), sn = std::sin(h);
  return Archi_point(c.x() + v.x() * cs - v.y() * sn, c.y() + v.x() * sn + v.y() * cs,
                     e.start().z());
}

}  // namespace Archi_frame
