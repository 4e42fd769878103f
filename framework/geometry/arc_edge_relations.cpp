// Arc edges against other edges and lines: meeting points, parallelism, covering and
// overlap, splitting, and sweeps measured about a point.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/corner.h"
#include "framework/base/errors.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/path.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

namespace {

constexpr double pi = std::numbers::pi;
double r6(double v) { return rounded_to_digits(v, 6); }

// Counterclockwise angle from the direction c -> p to c -> q: above 0, at most 2pi.
double ccw_angle(const Archi_point& p, const Archi_point& c, const Archi_point& q) {
  return Archi_corner(p, c, q).side_angle(1);
}

// Clockwise angle from c -> p to c -> q: at least 0, below 2pi.
double cw_angle(const Archi_point& p, const Archi_point& c, const Archi_point& q) {
  return Archi_corner(p, c, q).side_angle(2);
}

// Carries edges into a plane's frame and points back out of it.
struct Frame {
  Archi_plane plane;
  Archi_matrix to_local = plane.local_rotation();
  Archi_matrix to_global = plane.global_rotation();
  Archi_point offset = plane.local_offset();

  Archi_arc_edge local(const Archi_arc_edge& e) const { return (e + offset) * to_local; }
  Archi_point global(const Archi_point& q) const { return q * to_global - offset; }
};

// A line against a circle, both in a frame where the line is the x axis. `range` bounds
// the candidates along x (the straight edge's span) unless extend is set.
void line_against_arc(const Frame& frame, const Archi_arc_edge& arc, const Archi_segment* range,
                      bool extend, std::vector<Archi_point>& points) {
  Archi_arc_edge a = frame.local(arc);
  Archi_point c = a.centre();
  double r = arc.radius(true);
  if (std::fabs(c.y()) > r) return;
  Archi_point shift(c.x(), 0, 0);
  a -= shift;
  double h = std::sqrt(r * r - c.y() * c.y());
  double x1 = 0, x2 = 0;
  if (range) {
    Archi_segment s = *range - shift;
    x1 = r6(s.start().x());
    x2 = r6(s.end().x());
  }
  auto accept = [&](double x) {
    Archi_point candidate(x, 0, 0);
    bool ok = extend;
    if (!ok) {
      bool in_range = !range || (x1 <= r6(x) && r6(x) <= x2);
      ok = in_range && a.in_sweep(candidate);
    }
    if (ok) points.push_back(frame.global(candidate + shift));
  };
  accept(h);
  if (r6(h) == 0.0) return;  // the line touches the circle
  accept(-h);
}

void straight_against_arc(const Archi_segment& s, const Archi_arc_edge& arc, bool extend,
                          std::vector<Archi_point>& points) {
  Frame frame{Archi_plane(s.start(), s.normal_vector())};
  Archi_segment local_s = (s + frame.offset) * frame.to_local;
  line_against_arc(frame, arc, &local_s, extend, points);
}

void arc_against_arc(const Archi_arc_edge& a1, const Archi_arc_edge& a2, bool extend,
                     std::vector<Archi_point>& points) {
  if (static_cast<const Archi_segment&>(a1) == static_cast<const Archi_segment&>(a2)) {
    points.push_back(a1.start());
    points.push_back(a1.end());
    return;
  }
  Archi_point c1 = a1.centre(), c2 = a2.centre();
  // Concentric circles share no single meeting point.
  if (c1.equal_2d(c2, 6)) return;
  Frame frame{Archi_plane(c1, Archi_segment(c1, c2).normal_vector())};
  Archi_arc_edge l1 = frame.local(a1), l2 = frame.local(a2);
  double r1 = a1.radius(true), r2 = a2.radius(true);
  double d = l2.centre().x();
  if (std::fabs(r1 - r2) > d || d > r1 + r2) return;
  double x = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  // Touching circles can leave r1^2 - x^2 a hair below zero.
  double y = std::sqrt(std::max(0.0, r1 * r1 - x * x));
  auto accept = [&](const Archi_point& candidate) {
    if (extend || (l1.in_sweep(candidate) && l2.in_sweep(candidate)))
      points.push_back(frame.global(candidate));
  };
  accept(Archi_point(x, y, 0));
  if (r6(x - r1) == 0.0) return;
  accept(Archi_point(x, -y, 0));
}

// Angle from the edge's start to p about its centre, in the edge's turning sense.
double along_angle(const Archi_arc_edge& e, const Archi_point& c, const Archi_point& p) {
  double a = e.turns_right() ? cw_angle(e.start(), c, p) : ccw_angle(e.start(), c, p);
  if (r6(a - 2 * pi) == 0.0) a = 0.0;
  return a;
}

}  // namespace

void Archi_arc_edge::intersections(Archi_arc_edge other, std::vector<Archi_point>& points,
                                   bool extend) const {
  points.clear();
  if (is_straight() && other.is_straight()) {
    // A failure (parallel, apart, a degenerate segment) leaves the array empty.
    line_meeting m;
    if (extend) {
      std::optional<Archi_implicit_line> l1 = Archi_implicit_line::through(start_, end_);
      std::optional<Archi_implicit_line> l2 =
          Archi_implicit_line::through(other.start_, other.end_);
      if (l1 && l2) m = l1->meet(*l2);
    } else {
      m = Archi_segment::meet(other);
    }
    if (m.met()) points.push_back(m.point);
  } else if (is_straight()) {
    straight_against_arc(*this, other, extend, points);
  } else if (other.is_straight()) {
    straight_against_arc(other, *this, extend, points);
  } else {
    arc_against_arc(*this, other, extend, points);
  }
}

void Archi_arc_edge::intersections(Archi_implicit_line line, std::vector<Archi_point>& points,
                                   bool extend) const {
  points.clear();
  if (is_straight()) {
    line_meeting m;
    if (extend) {
      std::optional<Archi_implicit_line> own = Archi_implicit_line::through(start_, end_);
      if (own) m = own->meet(line);
    } else {
      m = line.meet(start_, end_);
    }
    if (m.met()) points.push_back(m.point);
    return;
  }
  double theta = line.angle();
  Archi_point p = line.any_point();
  Frame frame{Archi_plane(p, p + Archi_point(std::cos(theta), std::sin(theta), 0), 2)};
  line_against_arc(frame, *this, nullptr, extend, points);
}

bool Archi_arc_edge::intersects(const Archi_arc_edge& other, bool extend) const {
  std::vector<Archi_point> points;
  intersections(other, points, extend);
  return !points.empty();
}

bool Archi_arc_edge::is_parallel(const Archi_arc_edge& other) const {
  if (is_straight() != other.is_straight()) return false;
  if (is_straight()) return Archi_segment::is_parallel(other);
  return centre() == other.centre();
}

bool Archi_arc_edge::covers(const Archi_arc_edge& other) const {
  if (is_straight() && other.is_straight())
    return Archi_segment::contains(other.start_, true, 5) &&
           Archi_segment::contains(other.end_, true, 5);
  if (!(is_curved() && other.is_curved())) return false;
  Archi_point c = centre();
  if (c != other.centre() || r6(radius(true)) != r6(other.radius(true))) return false;
  if (!contains(other.start_, true, 6) || !contains(other.end_, true, 6)) return false;
  // Both ends lie on this arc; the other arc lies within it when, walked in this arc's
  // turning sense from the end it enters by, it does not run past this arc's end.
  bool same_sense = turns_right() == other.turns_right();
  double entry = along_angle(*this, c, same_sense ? other.start_ : other.end_);
  return r6(entry + std::fabs(other.angle_)) <= r6(std::fabs(angle_));
}

bool Archi_arc_edge::overlaps(const Archi_arc_edge& other) const {
  if (is_straight() && other.is_straight()) return Archi_segment::overlaps(other, 5);
  if (is_straight() != other.is_straight()) return false;
  // Radii at the digits covers uses: two chords of one circle seldom give the same last
  // bits, and covering must imply overlapping.
  if (centre() != other.centre() || r6(radius(true)) != r6(other.radius(true))) return false;
  if (covers(other) || other.covers(*this)) return true;
  return contains(other.start_, false, 6) || contains(other.end_, false, 6);
}

Archi_arc_order::Archi_arc_order(const Archi_arc_edge& edge)
    : centre_(edge.centre()),
      start_(edge.start()),
      straight_(edge.is_straight()),
      turns_right_(edge.turns_right()) {}

bool Archi_arc_order::operator()(const Archi_point& a, const Archi_point& b) const {
  if (straight_) return start_.distance_2d(b) > start_.distance_2d(a);
  if (turns_right_) return cw_angle(start_, centre_, b) > cw_angle(start_, centre_, a);
  return ccw_angle(start_, centre_, b) > ccw_angle(start_, centre_, a);
}

Archi_path Archi_arc_edge::split_at_crossings(const Archi_arc_edge& other) const {
  std::vector<Archi_point> points;
  intersections(other, points, false);
  for (const Archi_point& end_point : {start_, end_}) {
    Archi_point flat(end_point.x(), end_point.y(), 0.0);
    auto it = std::find(points.begin(), points.end(), flat);
    if (it != points.end()) points.erase(it);
  }
  std::sort(points.begin(), points.end(), Archi_arc_order(*this));
  points.insert(points.begin(), start_);

  Archi_path result(5);
  Archi_point c = centre();
  bool straight = is_straight();
  for (size_t i = 0; i < points.size(); ++i) {
    const Archi_point& p = points[i];
    const Archi_point& q = (i + 1 < points.size()) ? points[i + 1] : end_;
    double sweep = 0.0;
    if (!straight) sweep = ccw_angle(p, c, q) - (turns_right() ? 2 * pi : 0.0);
    result.add_path_point(Archi_path_point(p, sweep, 0));
  }
  result.add_point(end_);
  return result;
}

Archi_path Archi_arc_edge::split_at(const Archi_point& p) const {
  Archi_path result(5);
  result.add_point(start_);
  if (segment_contains(p, true) && p != start_ && p != end_)
    result.add_path_point(Archi_path_point(p, sweep_between(start_, p), 0));
  result.add_point(end_);
  return result;
}

double Archi_arc_edge::sweep_between(Archi_point p, Archi_point q) const {
  if (!segment_contains(p, true) || !segment_contains(q, true)) return 0.0;
  Archi_point mean = (tangent_at(p) + tangent_at(q)).unit();
  if (mean != Archi_segment(p, q).direction()) std::swap(p, q);
  if (is_straight()) return 0.0;
  return ccw_angle(p, centre(), q) - (turns_right() ? 2 * pi : 0.0);
}

double Archi_arc_edge::sweep_about(const Archi_point& c, uint32_t side) const {
  double a = (side == 2) ? ccw_angle(start_, c, end_) : cw_angle(start_, c, end_);
  return turns_right() ? a - 2 * pi : a;
}

void Archi_arc_edge::set_sweep_about(Archi_point c, uint32_t side) {
  if (side == 0) {
    if (is_straight()) return;
    side = turns_right() ? 1 : 2;
  }
  angle_ = (side == 1) ? cw_angle(start_, c, end_) : ccw_angle(start_, c, end_);
}

}  // namespace Archi_frame
