// Orientation, area, perimeter, angles, normals, mitres and equality of a polygon.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/geometry/contour_measures.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
}

bool Archi_polygon::find_top(Archi_point& top, bool& at_vertex, int32_t& index) const {
  int32_t n = contour_.edge_count();
  if (n == 0) return false;
  int32_t best = 0;
  double best_y = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // A straight edge's box is its two ends as they stand: the top is the larger height.
    const Archi_path_point& a = contour_.point(i);
    const Archi_path_point& b = contour_.point(i + 1 < n ? i + 1 : 0);
    double y = a.angle() == 0.0 ? std::max(a.y(), b.y())
                                : Archi_arc_edge(a, b, a.angle()).bounding_box().max(1);
    if (i == 0 || y > best_y) {
      best = i;
      best_y = y;
    }
  }
  Archi_arc_edge e = contour_.get_edge(best);
  if (e.start().y() == best_y) {
    top = e.start();
    at_vertex = true;
    index = best;
  } else if (e.end().y() == best_y) {
    top = e.end();
    at_vertex = true;
    index = contour_.vertex_index(best + 1);
  } else {
    top = e.centre() + Archi_point(0, e.radius(true), 0);
    at_vertex = false;
    index = best;
  }
  return true;
}

namespace {

// The orientation of a contour of straight edges where the turn at its topmost vertex is clear;
// 0 where it is not, where an edge has a sweep or where a value is not a number. The rule
// compares the angles of the two chords' directions from the top, each worked out from a unit
// vector put on the 8-digit grid after a subtraction from the top: for coordinates below 1e7
// each angle is off by under 1e-8, so a turn whose sine is over 1e-7 has the sign of the cross
// product of the chords (both directions point down or level, within half a turn of each
// other). The topmost vertex is the first of the highest ones, as the edges' boxes find it.
// The code from the turn at vertex `top` of a contour of straight edges of at least 3 points, the
// first of its highest; 0 where the turn is not clear.
uint32_t clear_turn_at(const Archi_path& c, int32_t top) {
  constexpr double reach = 1e7, shortest = 1e-10, clear_turn = 1e-14;  // lengths and sine squared
  const int32_t n = c.point_count();
  // Only the top and its neighbours enter the angles (a value that is not a number anywhere else
  // is passed over by the top's search as by the edges' boxes).
  const Archi_path_point& t = c.point(top);
  const Archi_path_point& from = c.point(top == 0 ? n - 1 : top - 1);
  const Archi_path_point& to = c.point(top + 1 == n ? 0 : top + 1);
  for (const Archi_path_point* p : {&t, &from, &to})
    if (!(std::fabs(p->x()) < reach && std::fabs(p->y()) < reach)) return 0;
  const double x1 = from.x() - t.x(), y1 = from.y() - t.y();
  const double x2 = to.x() - t.x(), y2 = to.y() - t.y();
  const double l1 = x1 * x1 + y1 * y1, l2 = x2 * x2 + y2 * y2;
  if (!(l1 > shortest && l2 > shortest)) return 0;
  const double cross = x1 * y2 - y1 * x2;
  if (!(cross * cross > clear_turn * l1 * l2)) return 0;
  return cross > 0.0 ? 1 : 2;
}

uint32_t clear_straight_orientation(const Archi_path& c) {
  const int32_t n = c.point_count();
  if (n < 3) return 0;
  int32_t top = 0;
  double best = c.point(0).y();
  bool straight = c.point(0).angle() == 0.0;
  for (int32_t i = 1; i < n; ++i) {
    const Archi_path_point& p = c.point(i);
    const double y = p.y();
    straight &= p.angle() == 0.0;
    if (y > best) {
      best = y;
      top = i;
    }
  }
  return straight ? clear_turn_at(c, top) : 0;
}

}  // namespace

uint32_t Archi_polygon::measured_orientation() const {
  // Kept with the measures of the contour's revision: a contour's sense is asked again and again
  // while it stays the same (set_orientation, the containment tests, the merge). A failure is
  // not kept and fails again.
  if (contour_.point_count() < 2) return computed_orientation();
  const contour_measures& m = measures();
  if (m.orientation() < 3) return m.orientation();
  // The measures of a contour without sweeps know its top already.
  uint32_t code = contour_.point_count() >= 3 && m.straight_top() >= 0
                      ? clear_turn_at(contour_, m.straight_top())
                      : 0;
  if (!code) code = computed_orientation();
  m.keep_orientation(code);
  return code;
}

uint32_t Archi_polygon::computed_orientation() const {
  if (uint32_t code = clear_straight_orientation(contour_)) return code;
  Archi_point top;
  bool at_vertex = false;
  int32_t index = 0;
  if (!find_top(top, at_vertex, index)) return 0;
  if (!at_vertex) {
    Archi_point t = contour_.get_edge(index).tangent_at(top);
    Archi_point along_x = t.projection(Archi_point(1, 0, 0)).unit();
    return along_x == Archi_point(1, 0, 0) ? 1 : 2;
  }
  Archi_point t1 = contour_.get_edge(index - 1).tangent_vector(false);
  Archi_point t2 = contour_.get_edge(index).tangent_vector(true);
  double a1 = Archi_implicit_line(top, top - t1).angle();
  double a2 = Archi_implicit_line(top, top + t2).angle();
  if (a1 == 0.0) a1 = 2 * pi;
  if (a2 == 0.0) a2 = 2 * pi;
  return a2 > a1 ? 1 : 2;
}

uint32_t Archi_polygon::vertex_orientation() const {
  int32_t k = top_vertex_index();
  const Archi_point& p = get_vertex(k);
  const Archi_point& previous = get_vertex(k - 1);
  const Archi_point& next = get_vertex(k + 1);
  if (equal_to_digits(p.y(), next.y(), 6)) return next.x() > p.x() ? 1 : 2;
  if (equal_to_digits(p.y(), previous.y(), 6)) return p.x() > previous.x() ? 1 : 2;
  return Archi_implicit_line(p, next).angle() > Archi_implicit_line(p, previous).angle() ? 1 : 2;
}

uint32_t Archi_polygon::get_orientation(int32_t k) const {
  if (k >= 1 && k <= hole_count()) return holes_[k - 1]->get_orientation();
  if (orientation_ == 0) orientation_ = orientation();
  return orientation_;
}

void Archi_polygon::set_orientation(uint32_t wanted) {
  if (wanted == 0 || wanted == orientation_) return;
  uint32_t current = orientation();
  orientation_ = wanted;
  if (current == 1 && wanted == 1) return;
  if (current != 1 && wanted == 2) return;
  contour_.reverse();
}

namespace {

// The length of a closed contour from its last edge to its first, each end read once; the
// edges with a sweep from the measured contour (measured(), asked at the first such edge),
// walked from the last.
template <class Measured>
double contour_length(const Archi_path& path, const Measured& measured) {
  int32_t n = path.edge_count();
  double total = 0.0;
  if (n == 0) return total;
  const contour_measures::arc* arc = nullptr;
  double bx = path.point(0).x(), by = path.point(0).y();
  for (int32_t i = n - 1; i >= 0; --i) {
    const Archi_path_point& a = path.point(i);
    double ax = a.x(), ay = a.y();
    if (a.angle() == 0.0) {
      double dx = bx - ax, dy = by - ay;
      total += std::sqrt(dx * dx + dy * dy);
    } else {
      arc = arc ? arc - 1 : &measured().arcs().back();
      total += arc->length;
    }
    bx = ax;
    by = ay;
  }
  return total;
}

}  // namespace

double Archi_polygon::measured_area(int32_t contour) const {
  double sum = 0.0;
  if (contour_.edge_count() > 0) {
    const contour_measures& m = measures(true);
    // The lower side of the box, as Archi_rect::min gives it.
    double low = m.low_y(), high = m.high_y();
    if (!holes_.empty()) height_range(low, high);
    // The chord sum is negative for a counterclockwise contour and positive for a clockwise
    // one, and a positive sweep bulges to the right of travel: taking the segment off the
    // signed sum for a positive sweep (and adding it for a negative one) grows the area for
    // outward bulges and shrinks it for inward ones, in either sense.
    sum = m.area_sum(contour_, std::min(low, high));
  }
  double result = std::fabs(sum);
  if (contour == -1)
    for (const auto& h : holes_) result -= h->area(0);
  return result;
}

double Archi_polygon::perimeter(int32_t contour) const {
  auto length_of = [](const Archi_polygon& p) {
    return contour_length(p.contour_, [&p]() -> const contour_measures& { return p.measures(); });
  };
  if (contour == -1) {
    double total = length_of(*this);
    for (const auto& h : holes_) total += length_of(*h);
    return total;
  }
  if (contour == 0) return length_of(*this);
  if (contour >= 1 && contour <= hole_count()) return length_of(*holes_[contour - 1]);
  return 0.0;
}

double Archi_polygon::vertex_angle(int32_t i, uint32_t side) const {
  if (contour_.edge_count() < 2) return 0.0;
  const Archi_point& v = get_vertex(i);
  Archi_plane frame(v, Archi_segment(v, get_vertex(i + 1)).normal_vector());
  Archi_point previous = (get_vertex(i - 1) + frame.local_offset()) * frame.local_rotation();
  double angle = Archi_polar(previous).angle;
  if ((get_orientation() == 1) != (side == 1)) return 2 * pi - angle;
  return angle;
}

Archi_point Archi_polygon::edge_normal(int32_t i, uint32_t side) const {
  if (contour_.edge_count() == 0) return {1, 0, 0};
  Archi_point n = contour_.get_segment(i).normal_vector();
  if ((get_orientation() == 1) != (side == 1)) n *= Archi_matrix(-1, 0, 0, 0, -1, 0, 0, 0, 0);
  return n;
}

Archi_point Archi_polygon::edge_normal(int32_t i, uint32_t side, const Archi_point& p) const {
  if (contour_.edge_count() == 0) return {1, 0, 0};
  Archi_arc_edge e = contour_.get_edge(i);
  if (e.is_straight()) return edge_normal(i, side);
  // Outside the sweep there is no normal to give: the fallback, like the one for a polygon
  // without edges, is (1, 0, 0) whatever the side.
  if (!e.in_sweep(p)) return {1, 0, 0};
  Archi_point n = e.tangent_at(p) * Archi_matrix::rotation(pi / 2);
  if ((get_orientation() == 1) != (side == 1)) n *= Archi_matrix(-1, 0, 0, 0, -1, 0, 0, 0, 0);
  return n;
}

Archi_point Archi_polygon::mitre_vector(int32_t i, uint32_t side, double d) const {
  if (contour_.point_count() < 3) return {1, 0, 0};
  double a = vertex_angle(i, 1);
  double turn = get_orientation() == 1 ? a / 2 : -a / 2;
  Archi_point m = contour_.get_segment(i).unit_2d() * Archi_matrix::rotation(turn);
  if (a > pi) a = 2 * pi - a;
  m *= d / std::sin(a / 2);
  if (side != 1) m *= -1.0;
  return m;
}

bool Archi_polygon::operator==(const Archi_polygon& other) const {
  if (vertex_count() != other.vertex_count()) return false;
  Archi_polygon copy(other);
  copy.set_orientation(orientation());
  return contour_ == copy.contour_;
}

}  // namespace Archi_frame
