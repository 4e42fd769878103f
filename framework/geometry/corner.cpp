/*
 * Works out directions, angles and sides at the vertex where two outline edges meet, and uses them
 * to decide how other edges and corners lie against it. It all rests on two tangents along the
 * travel, t_in at the entry's end and t_out at the exit's start. turns_right tells the turn's
 * direction from them, and angle_mode and normal_side use its answer to translate between left or
 * right and inside or outside. The edge tests compare projections onto normals and turn to
 * resolve_tangent_side where a projection vanishes.
 */
#include "framework/geometry/corner.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;

Archi_point turned(const Archi_point& v, uint32_t side) {
  // Side 2 turns counterclockwise (-y, x); every other code clockwise (y, -x).
  return v * Archi_matrix::rotation(side == 2 ? -pi / 2 : pi / 2);
}
}  // namespace

Archi_corner::Archi_corner(const Archi_point& p1, const Archi_point& p2, const Archi_point& p3)
    : entry_(p1, p2, 0.0), exit_(p2, p3, 0.0) {}

bool Archi_corner::operator==(const Archi_corner& other) const {
  return entry_ == other.entry_ && exit_ == other.exit_;
}

Archi_point Archi_corner::tangent_vector() const { return (t_in() + t_out()).unit_2d(); }

Archi_point Archi_corner::normal_vector(uint32_t side) const {
  return turned(tangent_vector(), side);
}

// The change of direction, t_out - t_in, points into the turn: going east then north gives (0, 1)
// - (1, 0) = (-1, 1), up and to the left.
Archi_point Archi_corner::mitre(uint32_t inside_outside) const {
  Archi_point m = (t_out() - t_in()).unit();
  return inside_outside == 1 ? m * -1.0 : m;
}

bool Archi_corner::turns_right() const { return normal_vector(1) == mitre(0); }

// Measured between the two edges as seen from the vertex, hence t_in reversed. East then north
// compares pi/2 with pi: mode 0 gives pi/2, mode 1 gives 3pi/2.
double Archi_corner::included_angle(uint32_t mode) const {
  double a = std::fabs(Archi_polar(t_out()).angle - Archi_polar(t_in() * -1.0).angle);
  if (mode == 0 && a > pi) a = 2 * pi - a;
  if (mode == 1 && a < pi) a = 2 * pi - a;
  return a;
}

// The side the outline turns toward holds the smaller angle, so a right turn has its angle above
// pi on side 2 and a left turn on side 1.
uint32_t Archi_corner::angle_mode(uint32_t side) const {
  if (turns_right()) return side == 2 ? 1 : 0;
  return side == 1 ? 1 : 0;
}

double Archi_corner::side_angle(uint32_t side) const { return included_angle(angle_mode(side)); }

uint32_t Archi_corner::normal_side(uint32_t inside_outside) const {
  if (turns_right()) return inside_outside == 1 ? 2 : 1;
  return inside_outside == 0 ? 2 : 1;
}

Archi_point Archi_corner::entry_normal_on(uint32_t side) const { return turned(t_in(), side); }

Archi_point Archi_corner::exit_normal_on(uint32_t side) const { return turned(t_out(), side); }

Archi_point Archi_corner::entry_normal(uint32_t inside_outside) const {
  return entry_normal_on(normal_side(inside_outside));
}

Archi_point Archi_corner::exit_normal(uint32_t inside_outside) const {
  return exit_normal_on(normal_side(inside_outside));
}

bool Archi_corner::vertex_on(const Archi_arc_edge& edge, bool ends) const {
  return edge.contains(vertex(), ends, 6);
}

bool Archi_corner::same_vertex(const Archi_corner& other) const {
  return vertex() == other.vertex();
}

// A zero u means the two edges share a tangent line at the vertex, so the bend decides: an arc
// leaves the tangent toward its centre. With both centres on one side the larger radius bends
// less, so an e of radius 5 against a d of radius 2 lies away from the centre. Zero comes back
// when curvature cannot decide either.
Archi_point Archi_corner::resolve_tangent_side(const Archi_point& u, const Archi_arc_edge& d,
                                               const Archi_arc_edge& e) const {
  Archi_point zero;
  if (u != zero) return u;
  Archi_point v = vertex();
  if (d.is_straight() && e.is_curved()) return (e.centre() - v).unit();
  if (d.is_curved() && e.is_straight()) return (d.centre() - v).unit() * -1.0;
  if (d.is_curved() && e.is_curved()) {
    Archi_point toward_e = (e.centre() - v).unit();
    Archi_point toward_d = (d.centre() - v).unit();
    if (toward_e != toward_d) return toward_e;
    if (e.radius(true) > d.radius(true)) return toward_e * -1.0;
    if (d.radius(true) > e.radius(true)) return toward_e;
    return zero;
  }
  return zero;
}

bool Archi_corner::edge_inside_by_mode(const Archi_arc_edge& edge, uint32_t mode) const {
  Archi_point n_out = exit_normal(0);
  Archi_point n_in = entry_normal(0);
  Archi_point v = vertex();
  Archi_point trajectory;
  if (edge.start() == v)
    trajectory = edge.tangent_vector(true);
  else if (edge.end() == v)
    trajectory = edge.tangent_vector(false) * -1.0;
  else
    return false;
  // The trajectory points away from the vertex whichever end of the edge lies there, so its part
  // along each inside normal shows the side it takes.
  Archi_point c_in = resolve_tangent_side(trajectory.projection(n_in).unit(), entry_, edge);
  Archi_point c_out = resolve_tangent_side(trajectory.projection(n_out).unit(), exit_, edge);
  Archi_point zero;
  if (c_in == zero || c_out == zero) return false;
  bool inside = c_in == n_in && c_out == n_out;
  return mode == 0 ? inside : !inside;
}

bool Archi_corner::edge_inside(const Archi_arc_edge& edge, uint32_t side) const {
  return edge_inside_by_mode(edge, angle_mode(side));
}

bool Archi_corner::touches_edge(const Archi_arc_edge& edge) const {
  Archi_point v = vertex();
  if (!edge.contains(v, false, 6)) return false;
  if (entry_.overlaps(edge) || exit_.overlaps(edge)) return false;
  Archi_point n = edge.tangent_at(v) * Archi_matrix::rotation(pi / 2);
  // t_in is reversed so that both directions leave the vertex; otherwise a corner crossing the
  // edge would look like one staying on one side.
  Archi_point s_in = resolve_tangent_side((t_in() * -1.0).projection(n).unit(), entry_, edge);
  Archi_point s_out = resolve_tangent_side(t_out().projection(n).unit(), exit_, edge);
  return s_in == s_out;
}

bool Archi_corner::touches_corner(const Archi_corner& other) const {
  if (!same_vertex(other)) return false;
  if (other.entry_.overlaps(entry_) || other.entry_.overlaps(exit_) ||
      other.exit_.overlaps(entry_) || other.exit_.overlaps(exit_))
    return false;
  return edge_inside_by_mode(other.entry_, 0) == edge_inside_by_mode(other.exit_, 0);
}

}  // namespace Archi_frame
