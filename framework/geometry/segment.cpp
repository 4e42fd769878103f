#include "framework/geometry/segment.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
double r3(double v) { return rounded_to_digits(v, 3); }
double polar_angle(const Archi_segment& s) { return Archi_polar(s).angle; }
}  // namespace

double signed_distance_order::signed_distance(const Archi_point& v) const {
  Archi_polar p(v - ref_);
  return (p.angle >= pi && p.angle < 2 * pi) ? -p.length : p.length;
}

bool signed_distance_order::operator()(const Archi_point& p, const Archi_point& q) const {
  return signed_distance(q) > signed_distance(p);
}

// The polar form's length, without the angle it would also work out.
double Archi_segment::length() const {
  double x = end_.x() - start_.x(), y = end_.y() - start_.y();
  return std::sqrt(x * x + y * y);
}

Archi_point Archi_segment::direction() const { return (end_ - start_) / length(); }

Archi_point Archi_segment::normal_vector() const {
  static const Archi_matrix quarter_turn(0, 1, 0, -1, 0, 0, 0, 0, 0);
  return direction() * quarter_turn;
}

double Archi_segment::min(Archi_axis a) const {
  if (a > 2u) return 0.0;
  return std::min(start_[a], end_[a]);
}

double Archi_segment::max(Archi_axis a) const {
  if (a > 2u) return 0.0;
  return std::max(start_[a], end_[a]);
}

bool Archi_segment::is_parallel(const Archi_segment& other) const {
  // The band is not symmetric: fmod(d, pi) counts when it rounds to 0 or to 3.142.
  double d = std::fabs(polar_angle(*this) - polar_angle(other));
  double r = r3(std::fmod(d, pi));
  return r == 0.0 || r == r3(pi);
}

bool Archi_segment::parallel_steps(double ux, double uy, double vx, double vy) {
  // With |x| >= 1e-5 a step is in neither of the polar form's bands, so its angle is atan's to
  // within 2e-15, and the difference of two, taken modulo pi, lies within 5e-15 of b or pi - b,
  // b the smaller angle between the lines. The band holds differences below 0.000499999 and from
  // 3.141499999 (pi - 9.27e-5) on. Below 1e100 the products neither overflow nor lose more than
  // 3e-16 of |u| |v|, so |cross| > 5.1e-4 |dot| means b > 5e-4 (apart) and |cross| < 9e-5 |dot|
  // means b < 9.0001e-5 (parallel). Between the two, the difference is b itself when the steps
  // run the same way and u points 2e-3 or more away from +x, where the angles start again at 0.
  constexpr double huge = 1e100;
  double ax = std::fabs(ux), bx = std::fabs(vx);
  if (ax >= 1e-5 && bx >= 1e-5 && ax < huge && bx < huge && std::fabs(uy) < huge &&
      std::fabs(vy) < huge) {
    double cross = std::fabs(ux * vy - uy * vx), dot = ux * vx + uy * vy, along = std::fabs(dot);
    if (cross > 5.1e-4 * along) return false;
    if (cross < 9e-5 * along) return true;
    if (dot > 0 && (ux < 0 || std::fabs(uy) > 2e-3 * ux)) {
      if (cross < 4.9999e-4 * dot) return true;
      if (cross > 5.0002e-4 * dot) return false;
    }
  }
  const Archi_point origin;
  return Archi_segment(origin, Archi_point(ux, uy, 0))
      .is_parallel(Archi_segment(origin, Archi_point(vx, vy, 0)));
}

bool Archi_segment::is_perpendicular(const Archi_segment& other) const {
  double d = std::fabs(std::fmod(polar_angle(*this), pi) - std::fmod(polar_angle(other), pi));
  return r3(d - pi / 2) == 0.0;
}

bool Archi_segment::is_horizontal() const { return r3(start_.y() - end_.y()) == 0.0; }

bool Archi_segment::is_vertical() const { return r3(start_.x() - end_.x()) == 0.0; }

bool Archi_segment::is_collinear(const Archi_segment& other) const {
  Archi_segment connection(end_, other.start_);
  if (end_ == other.start_) connection = Archi_segment(end_, other.end_);
  return is_parallel(other) && is_parallel(connection);
}

bool Archi_segment::contains(const Archi_point& p, bool at_ends, uint32_t digits) const {
  if (p.equal_2d(start_, 6) || p.equal_2d(end_, 6)) return at_ends;
  double theta = polar_angle(*this);
  Archi_matrix turn = Archi_matrix::rotation(-theta);
  Archi_point along_line = (end_ - start_) * turn;
  Archi_point to_p = (p - start_) * turn;
  if (rounded_to_digits(to_p.y(), digits) != 0.0) return false;
  double x = rounded_to_digits(to_p.x(), 6);
  if (x > rounded_to_digits(along_line.x(), 6)) return false;
  if (x < 0.0) return false;
  return true;
}

bool Archi_segment::contains_polar(const Archi_point& p, bool at_ends) const {
  if (p == start_ || p == end_) return at_ends;
  Archi_polar whole(end_ - start_);
  Archi_polar part(p - start_);
  // The angle difference is deliberately not reduced modulo 2pi.
  return r3(whole.angle - part.angle) == 0.0 && whole.length >= part.length;
}

namespace {

typedef double pair __attribute__((vector_size(16)));

// The distance by the implicit lines themselves, for segments whose coefficients the written-out
// form below does not cover.
double distance_by_lines(const Archi_point& start, const Archi_point& end, const Archi_point& p) {
  Archi_implicit_line line(start, end);
  Archi_implicit_line at_start = line.perp(start);
  uint32_t s1 = at_start.side(p);
  uint32_t s2 = line.perp(end).side(p);
  if (s1 == s2) {
    // Beyond one end: the nearer one lies on p's side of the perpendicular at start.
    const Archi_point& nearer = (at_start.side(end) == s1) ? end : start;
    return p.distance(nearer);
  }
  // The foot's height (on the line from start to end) does not enter a plan distance.
  return p.distance_2d(line.intersection(line.perp(p)));
}

// Archi_implicit_line::side of (x, y) against the line (a, b, c), a or b not 0.
inline uint32_t side_of(double a, double b, double c, double x, double y) {
  double q = x, s;
  if (a != 0.0) {
    s = (-b * y - c) / a;
  } else {
    q = y;
    s = -c / b;
  }
  if (equal_to_digits(q, s, 8)) return 0;
  return s > q ? 1 : 2;
}

}  // namespace

namespace {

// The segment's line, its perpendiculars through the ends and through p and the foot, worked out
// as Archi_implicit_line does (define, perp, side, intersection): the same operations in the same
// order, without building the lines or their errors. Out of line, so that the quick cases stay
// short.
[[gnu::noinline]] double distance_written_out(const Archi_point& start, const Archi_point& end,
                                              const Archi_point& p) {
  const double sx = start.x(), sy = start.y(), ex = end.x(), ey = end.y();
  const double px = p.x(), py = p.y();
  const double ux = ex - sx, uy = sy - ey;
  const double dx = rounded_to_digits(ux, 8), dy = rounded_to_digits(uy, 8);
  // Up to this size the line and a perpendicular are never parallel by the lines' test (the
  // ratios of their coefficients stay finite); beyond it, and for values that are not numbers,
  // the lines answer.
  constexpr double reach = 1e100;
  if (!(std::fabs(dx) < reach && std::fabs(dy) < reach)) return distance_by_lines(start, end, p);
  double a, b;
  if (dx != 0.0 && dy != 0.0) {
    a = 1.0 / dx;
    b = 1.0 / dy;
  } else if (dy == 0.0 && dx != 0.0) {
    a = 0.0;
    b = -dx / std::fabs(dx);
  } else if (dx == 0.0 && dy != 0.0) {
    a = -dy / std::fabs(dy);
    b = 0.0;
  } else {
    throw Bad_line();
  }
  const double c = -sx * a - sy * b;
  // The perpendicular through q is (b, -a, -b * q.x + a * q.y).
  const double pa = b, pb = -a;
  const double c_start = -b * sx + a * sy;
  const uint32_t s1 = side_of(pa, pb, c_start, px, py);
  const uint32_t s2 = side_of(pa, pb, -b * ex + a * ey, px, py);
  if (s1 == s2) {
    // Beyond one end: the nearer one lies on p's side of the perpendicular at start.
    const Archi_point& nearer = side_of(pa, pb, c_start, ex, ey) == s1 ? end : start;
    return p.distance(nearer);
  }
  const double c_p = -b * px + a * py;
  const double y = (a * c_p - c * pa) / (b * pa - a * pb);
  const double x = (a != 0.0) ? (-b * y - c) / a : (-pb * y - c_p) / pa;
  const double fx = px - x, fy = py - y;
  return std::sqrt(fx * fx + fy * fy);
}

inline pair abs(pair v) { return pair{std::fabs(v[0]), std::fabs(v[1])}; }

// floor(v) for |v| below 2^51, in each lane: adding and taking away 1.5 * 2^52 leaves the nearest
// whole number (the additions round to units there), less one where that lies above v.
inline pair floor_below_2_51(pair v) {
  const pair shift = {6755399441055744.0, 6755399441055744.0};
  const pair nearest = (v + shift) - shift;
  return nearest > v ? nearest - 1.0 : nearest;
}

}  // namespace

double Archi_segment::distance(const Archi_point& p) const {
  // Pairs hold x and y, lane for lane.
  const pair start_xy = {start_.x(), start_.y()}, end_xy = {end_.x(), end_.y()},
             p_xy = {p.x(), p.y()};
  // dx and -dy of the line's differences: fl(ey - sy) is -fl(sy - ey) to the bit.
  const pair d = end_xy - start_xy;
  // A clearly oblique segment among coordinates below 1e7: where p's side of each perpendicular
  // through an end is clear, beyond the span the nearer end without the line at all, inside it
  // the foot. The line's x at p's height less p's, times dx, is f below, but for the grid's 8
  // digits in dx and dy (which turn a perpendicular by up to 6e-9 of the distance from its end)
  // and the rounding of the line's coefficients (a few units in the last place of the
  // coordinates). The side test takes p for on the perpendicular within 1e-8 of it; beyond that
  // band, with room for all of these, the sign of f tells the side (1 where f and dx have one
  // sign, else 2), and an end lies beyond the other's perpendicular as the segment runs. The
  // band takes the sum of all coordinates for the distances from the ends, which it bounds: one
  // band for the three tests.
  const pair sum = abs(start_xy) + abs(end_xy) + abs(p_xy);
  const double magnitude = sum[0] + sum[1];
  const pair ad = abs(d);
  const double aux = ad[0], auy = ad[1];
  // Past the first test both differences are numbers, so the smaller tells for both.
  if (magnitude < 1e7 && std::min(aux, auy) > 1e-7) {
    // The band is 1.1e-8 dx + 1e-13 m (dx + dy) + 7e-9 m at most, m the magnitude; with both
    // differences below m (to a few units in the last place) that is less than this.
    const double band = magnitude * (2e-8 + 2e-13 * magnitude);
    const pair at_start = (start_xy - p_xy) * d, at_end = (end_xy - p_xy) * d, length = d * d;
    const double f_start = at_start[0] + at_start[1], f_end = at_end[0] + at_end[1];
    if (length[0] + length[1] > band && std::min(std::fabs(f_start), std::fabs(f_end)) > band) {
      // Beyond one end, p.distance of it (the end when p lies past the end's perpendicular);
      // inside the span, the plan distance to the foot on the general line (both differences
      // stay above 1e-7 on the grid). Past the band both f lie between 1e-15 and 1e15 from 0, so
      // their product's sign is exact: p is beyond an end where they agree.
      if (f_start * f_end > 0.0) {
        // Both ends' sums of squares, the one that applies chosen: no load waits for the choice.
        const pair to_start = p_xy - start_xy, to_end = p_xy - end_xy;
        const pair squares_start = to_start * to_start, squares_end = to_end * to_end;
        const double zs = p.z() - start_.z(), ze = p.z() - end_.z();
        const double at_start_end = squares_start[0] + squares_start[1] + zs * zs;
        const double at_end_end = squares_end[0] + squares_end[1] + ze * ze;
        return std::sqrt(f_start < 0.0 ? at_end_end : at_start_end);
      }
      // The line's coefficients as define works them out, 1 / rounded_to_digits(u, 8) for both
      // differences (below 2e7, so their steps below 2^51), each division done for the pair.
      const double sx = start_xy[0], sy = start_xy[1], px = p_xy[0], py = p_xy[1];
      // u = (dx, -dy) scaled to the grid in one product: fl(dy * -1e8) is -fl(dy * 1e8).
      const pair ab = 1.0 / (floor_below_2_51(d * pair{1e8, -1e8} + 0.500001) / 1e8);
      const double a = ab[0], b = ab[1];
      const double c = -sx * a - sy * b, c_p = -b * px + a * py;
      const double y = (a * c_p - c * b) / (b * b - a * -a);
      const double x = (-b * y - c) / a;
      const double fx = px - x, fy = py - y;
      return std::sqrt(fx * fx + fy * fy);
    }
  }
  return distance_written_out(start_, end_, p);
}

bool Archi_segment::contains(const Archi_segment& other) const {
  return contains(other.start_, true, 5) && contains(other.end_, true, 5);
}

bool Archi_segment::equal_2d(const Archi_segment& other) const {
  return (start_.equal_2d(other.start_, 6) && end_.equal_2d(other.end_, 6)) ||
         (start_.equal_2d(other.end_, 6) && end_.equal_2d(other.start_, 6));
}

bool Archi_segment::operator==(const Archi_segment& other) const {
  return (start_ == other.start_ && end_ == other.end_) ||
         (start_ == other.end_ && end_ == other.start_);
}

bool Archi_segment::overlaps(const Archi_segment& other, uint32_t digits) const {
  if (!is_parallel(other)) return false;
  if (contains(other.start_, false, digits) || contains(other.end_, false, digits) ||
      other.contains(start_, false, digits) || other.contains(end_, false, digits))
    return true;
  return equal_2d(other);
}

bool Archi_segment::overlap(const Archi_segment& other, Archi_segment& result) const {
  if (!is_parallel(other)) return false;
  if (other.contains(*this)) {
    result = *this;
    return true;
  }
  if (contains(other)) {
    result = other;
    return true;
  }
  if (contains(other.start_, false, 5))
    result.start_ = other.start_;
  else if (contains(other.end_, false, 5))
    result.start_ = other.end_;
  else
    return false;
  if (other.contains(start_, false, 5))
    result.end_ = start_;
  else if (other.contains(end_, false, 5))
    result.end_ = end_;
  else
    return false;
  return true;
}

bool Archi_segment::merge(const Archi_segment& other, Archi_segment& result) const {
  if (!is_parallel(other)) return false;
  int held = 0;
  if (contains(other.start_, true, 5)) ++held;
  if (contains(other.end_, true, 5)) ++held;
  if (other.contains(start_, true, 5)) ++held;
  if (other.contains(end_, true, 5)) ++held;
  if (held < 2) return false;
  std::vector<Archi_point> points{start_, end_, other.start_, other.end_};
  std::sort(points.begin(), points.end(), signed_distance_order(start_));
  result = Archi_segment(points.front(), points.back());
  return true;
}

namespace {

// Whether the plan boxes of two segments lie apart by more than the box tests can bridge: those
// compare coordinates rounded to 6 digits, which moves each by at most 5e-7 (and by a rounding
// step more for large coordinates), so boxes further apart than 2e-6 cannot both hold a point.
bool boxes_apart(const Archi_segment& s, const Archi_segment& t) {
  auto apart = [](double a0, double a1, double b0, double b1) {
    double slack = 2e-6 + 1e-12 * (std::fabs(a0) + std::fabs(a1) + std::fabs(b0) + std::fabs(b1));
    return std::max(a0, a1) + slack < std::min(b0, b1) ||
           std::max(b0, b1) + slack < std::min(a0, a1);
  };
  return apart(s.start_ref().x(), s.end_ref().x(), t.start_ref().x(), t.end_ref().x()) ||
         apart(s.start_ref().y(), s.end_ref().y(), t.start_ref().y(), t.end_ref().y());
}

}  // namespace

line_meeting Archi_segment::meet(const Archi_segment& other) const {
  std::optional<Archi_implicit_line> other_line =
      Archi_implicit_line::through(other.start_, other.end_);
  if (!other_line) return line_meeting::bad_line();
  // A meeting point lies in both boxes: apart, once both lines can be built.
  if (boxes_apart(*this, other)) {
    if (!Archi_implicit_line::through(start_, end_)) return line_meeting::bad_line();
    return line_meeting::apart();
  }
  line_meeting m = other_line->meet(start_, end_);
  if (m.met() && !Archi_rect(other.start_, other.end_).contains(m.point))
    return line_meeting::apart();
  return m;
}

Archi_point Archi_segment::intersection(const Archi_segment& other) const {
  return meet(other).point_or_throw();
}

Archi_point Archi_segment::intersection(const Archi_implicit_line& line) const {
  return line.intersection(start_, end_);
}

bool Archi_segment::intersects(const Archi_segment& other) const {
  if (boxes_apart(*this, other)) return false;
  std::optional<Archi_implicit_line> line = Archi_implicit_line::through(start_, end_);
  if (!line) return false;
  line_meeting m = line->meet(other.start_, other.end_);
  return m.met() && Archi_rect(start_, end_).contains(m.point);
}

void Archi_segment::reverse() { std::swap(start_, end_); }

void Archi_segment::extend(double d) { end_ += direction() * d; }

void Archi_segment::round(uint32_t digits) {
  start_.round(digits);
  end_.round(digits);
}

Archi_segment& Archi_segment::operator+=(const Archi_point& v) {
  start_ += v;
  end_ += v;
  return *this;
}

Archi_segment& Archi_segment::operator-=(const Archi_point& v) {
  start_ -= v;
  end_ -= v;
  return *this;
}

Archi_segment Archi_segment::operator+(const Archi_point& v) const {
  Archi_segment s = *this;
  s += v;
  return s;
}

Archi_segment Archi_segment::operator-(const Archi_point& v) const {
  Archi_segment s = *this;
  s -= v;
  return s;
}

Archi_segment& Archi_segment::operator*=(const Archi_matrix& m) {
  start_ *= m;
  end_ *= m;
  return *this;
}

Archi_segment Archi_segment::operator*(const Archi_matrix& m) const {
  Archi_segment s = *this;
  s *= m;
  return s;
}

}  // namespace Archi_frame
