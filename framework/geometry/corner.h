#pragma once
// Archi_corner: two consecutive outline edges meeting at a vertex, the entry's end.
// Side codes: 1 right of the travel through the corner (y up), 2 left. Angle modes: 0 the
// enclosed angle not above pi, 1 the angle not below pi. Inside/outside arguments: 0 the
// inside of the turn, 1 the outside.

#include <cstdint>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

class Archi_corner {
 public:
  Archi_corner(const Archi_arc_edge& entry, const Archi_arc_edge& exit)
      : entry_(entry), exit_(exit) {}
  // Straight edges p1 -> p2 -> p3.
  Archi_corner(const Archi_point& p1, const Archi_point& p2, const Archi_point& p3);
  Archi_corner(const Archi_corner&) = default;
  Archi_corner& operator=(const Archi_corner&) = default;

  bool operator==(const Archi_corner& other) const;

  const Archi_arc_edge& entry() const { return entry_; }
  const Archi_arc_edge& exit() const { return exit_; }
  Archi_point vertex() const { return entry_.end(); }

  // Unit mean of the entry and exit tangents; zero when the outline turns back.
  Archi_point tangent_vector() const;
  // The mean tangent turned clockwise (side 1 or any code but 2) or counterclockwise.
  Archi_point normal_vector(uint32_t side) const;
  // Unit mitre toward the inside of the turn (0) or the outside (1).
  Archi_point mitre(uint32_t inside_outside) const;
  bool turns_right() const;
  double included_angle(uint32_t mode) const;
  uint32_t angle_mode(uint32_t side) const;
  // The angle enclosed on the right (1) or the left (2) of the travel.
  double side_angle(uint32_t side) const;
  uint32_t normal_side(uint32_t inside_outside) const;
  Archi_point entry_normal_on(uint32_t side) const;
  Archi_point exit_normal_on(uint32_t side) const;
  Archi_point entry_normal(uint32_t inside_outside) const;
  Archi_point exit_normal(uint32_t inside_outside) const;

  bool vertex_on(const Archi_arc_edge& edge, bool ends) const;
  bool same_vertex(const Archi_corner& other) const;
  // Whether an edge leaving (or arriving at) the vertex lies in the corner's inner
  // angle (mode 0) or not (mode 1).
  bool edge_inside(const Archi_arc_edge& edge, uint32_t side) const;
  bool edge_inside_by_mode(const Archi_arc_edge& edge, uint32_t mode) const;
  // Decides a vanished side vector from the curvatures of the corner's edge d and the
  // other edge e.
  Archi_point resolve_tangent_side(const Archi_point& u, const Archi_arc_edge& d,
                                   const Archi_arc_edge& e) const;

  // Whether the edge passes through the vertex with both corner edges on one side.
  bool touches_edge(const Archi_arc_edge& edge) const;
  // Whether the other corner meets this one at the vertex without crossing it.
  bool touches_corner(const Archi_corner& other) const;

 private:
  Archi_point t_in() const { return entry_.tangent_vector(false); }
  Archi_point t_out() const { return exit_.tangent_vector(true); }

  Archi_arc_edge entry_;
  Archi_arc_edge exit_;
};

}  // namespace Archi_frame
