#include "framework/geometry/arc_edge.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
double r6(double v) { return rounded_to_digits(v, 6); }

// The quadrant, 0 to 3 as the polar angle grows clockwise from +x, that the polar angle of (x, y)
// lies in, off both axes by more than atan(1e-3) (so its 5-digit rounding compares with each
// axis's as the angle does) and outside the zero and vertical bands; -1 where that is not certain
// or a value is not a number, and for sizes whose products below could overflow (|y| is below
// 1e3 |x|).
int clear_quadrant(double x, double y) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (!(ax > 2e-5 && ax < 1e150 && ay > 1e-3 * ax && ax > 1e-3 * ay)) return -1;
  if (y < 0.0) return x > 0.0 ? 0 : 1;
  return x < 0.0 ? 2 : 3;
}

// include_extremes' verdicts where they are certain without the polar angles, of the ends
// (x1, y1) and (x2, y2) from the centre in the order angle_between takes them: bit b of the mask
// for the axis at quadrant boundary b (+x, -y, -x and +y at 0, pi/2, pi and 3pi/2), -1 where the
// polar form has to tell. The axes' own angles are exactly those for a centre of finite size
// below 1e15, where (c + u) - c keeps the axis's sign and leaves the other coordinate 0. Ends in
// two quadrants are ordered by them, ends in one by the cross product where their angles stand
// over 5e-10 apart (far beyond the angles' rounding), and each rounded comparison with an axis
// goes as the quadrants do.
inline int clear_extremes(double x1, double y1, double x2, double y2, const Archi_point& c) {
  if (!(std::fabs(c.x()) < 1e15 && std::fabs(c.y()) < 1e15)) return -1;
  const int q1 = clear_quadrant(x1, y1), q2 = clear_quadrant(x2, y2);
  if (q1 < 0 || q2 < 0) return -1;
  bool wraps = q1 > q2;
  if (q1 == q2) {
    const double cross = x2 * y1 - y2 * x1;
    const double size = (std::fabs(x1) + std::fabs(y1)) * (std::fabs(x2) + std::fabs(y2));
    if (!(std::fabs(cross) > 1e-9 * size)) return -1;
    // The first's angle is the larger when it lies clockwise of the second.
    wraps = cross < 0.0;
  }
  // Archi_polar::angle_between with t >= a1 as b > q1, t > a2 as b > q2 and a2 >= t as q2 >= b:
  // b in (q1, q2], or when the sweep wraps through 0, b up to q2 or beyond q1.
  const int up_to_q2 = (2 << q2) - 1, beyond_q1 = 15 & ~((2 << q1) - 1);
  return wraps ? up_to_q2 | beyond_q1 : up_to_q2 & beyond_q1;
}

// The axes in the order the box takes them in, each with its quadrant boundary.
const Archi_point axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
constexpr int boundary[] = {0, 2, 3, 1};

// The same mask from the polar angles: the sweep test of each axis's direction.
[[gnu::noinline]] int polar_extremes(const Archi_point& start, const Archi_point& end, double sweep,
                                     const Archi_point& c) {
  Archi_polar s(start - c), e(end - c);
  int mask = 0;
  for (int k = 0; k < 4; ++k) {
    Archi_polar q((c + axes[k]) - c);
    // Polar angles grow clockwise, so a counterclockwise sweep runs from end to start.
    if (sweep > 0.0 ? q.angle_between(e, s) : q.angle_between(s, e)) mask |= 1 << boundary[k];
  }
  return mask;
}

// The points of the arc's circle (centre c, radius r) furthest along each axis that lie in its
// sweep, taken into the box, with the limits worked out once.
void include_extremes(Archi_rect& box, const Archi_point& start, const Archi_point& end,
                      double sweep, const Archi_point& c, double r) {
  const double sx = start.x() - c.x(), sy = start.y() - c.y();
  const double ex = end.x() - c.x(), ey = end.y() - c.y();
  int mask = sweep > 0.0 ? clear_extremes(ex, ey, sx, sy, c) : clear_extremes(sx, sy, ex, ey, c);
  if (mask < 0) mask = polar_extremes(start, end, sweep, c);
  if (mask == 0) return;
  for (int k = 0; k < 4; ++k)
    if (mask >> boundary[k] & 1) box.include(c + axes[k] * r);
}

}  // namespace

Archi_arc_edge& Archi_arc_edge::operator=(const Archi_segment& s) {
  if (static_cast<const Archi_segment*>(this) == &s) return *this;
  Archi_segment::operator=(s);
  angle_ = 0.0;
  return *this;
}

void Archi_arc_edge::set_angle(double a) { angle_ = std::fmod(a, 2 * pi); }

bool Archi_arc_edge::sweep_is_straight() const { return r6(std::fmod(angle_, 2 * pi)) == 0.0; }

bool Archi_arc_edge::degenerate_arc() const {
  return !sweep_is_straight() && start_.equal_2d(end_, 6);
}

bool Archi_arc_edge::is_straight() const {
  // A sweep of 0 is straight without reducing it.
  if (angle_ == 0.0) return true;
  return sweep_is_straight() || degenerate_arc();
}

double Archi_arc_edge::chord_length() const {
  double dx = end_.x() - start_.x();
  double dy = end_.y() - start_.y();
  return std::sqrt(dx * dx + dy * dy);
}

Archi_point Archi_arc_edge::chord_normal() const {
  Archi_point n = Archi_segment::normal_vector();
  n.z() = 0.0;
  return n;
}

Archi_point Archi_arc_edge::centre() const {
  Archi_point m = midpoint();
  if (is_straight()) return m;
  if (rounded_to_digits(std::fabs(angle_), 4) == rounded_to_digits(pi, 4)) return m;
  double d = (chord_length() / 2) / std::tan(angle_ / 2);
  return m - chord_normal() * d;
}

double Archi_arc_edge::radius(bool use_absolute) const {
  if (is_straight()) return 0.0;
  double a = use_absolute ? std::fabs(angle_) : angle_;
  return (chord_length() / 2) / std::sin(a / 2);
}

void Archi_arc_edge::set_radius(double r) {
  if (r == 0.0) {
    angle_ = 0.0;
    return;
  }
  double v = chord_length() / 2 / r;
  // No arc of that radius spans the chord (or the computation failed): keep the sweep.
  if (!(v >= -1.0 && v <= 1.0)) return;
  angle_ = 2 * std::asin(v);
}

double Archi_arc_edge::length() const {
  if (is_straight()) return chord_length();
  return radius(true) * std::fabs(angle_);
}

double Archi_arc_edge::segment_area() const {
  if (is_straight()) return 0.0;
  double r = radius(true);
  double sector = r * r * std::fabs(angle_) / 2;
  if (r6(std::fmod(angle_, pi)) == 0.0) return sector;
  double half = chord_length() / 2;
  double h = half / std::fabs(std::tan(angle_ / 2));
  return std::fabs(angle_) > pi ? sector + half * h : sector - half * h;
}

Archi_rect Archi_arc_edge::bounding_box() const {
  Archi_rect box(start_, end_);
  if (is_straight()) return box;
  include_extremes(box, start_, end_, angle_, centre(), radius(true));
  return box;
}

void Archi_arc_edge::measure(Archi_rect& box, double& length, double& segment_area) const {
  Archi_point c;
  double r = 0.0;
  box = measure_shape(length, segment_area, c, r) ? box_about(c, r) : Archi_rect(start_, end_);
}

Archi_arc_edge::sweep_terms Archi_arc_edge::terms_of(double angle) {
  sweep_terms t{};
  // A sweep of 0 is straight without reducing it.
  t.straight = angle == 0.0 || r6(std::fmod(angle, 2 * pi)) == 0.0;
  if (t.straight) return t;
  t.sweep = std::fabs(angle);
  t.sin_half = std::sin(t.sweep / 2);
  t.half_turns = r6(std::fmod(angle, pi)) == 0.0;
  t.half_turn = rounded_to_digits(t.sweep, 4) == rounded_to_digits(pi, 4);
  if (!(t.half_turns && t.half_turn)) t.tan_half = std::tan(angle / 2);
  return t;
}

bool Archi_arc_edge::measure_shape(const sweep_terms& t, double& length, double& segment_area,
                                   Archi_point& centre, double& radius) const {
  // The chord's length, midpoint and normal as chord_length, midpoint and chord_normal work them
  // out, term by term (the matrix's zero terms too, which keep a value that is not a number).
  const double dx = end_.x() - start_.x(), dy = end_.y() - start_.y(), dz = end_.z() - start_.z();
  const double chord = std::sqrt(dx * dx + dy * dy);
  // Ends over 1e-5 apart in x, both below 1e9, lie over ten steps apart at 6 digits, whatever the
  // rounding of their scaled values: not the same point.
  const bool apart =
      std::fabs(dx) > 1e-5 && std::fabs(start_.x()) < 1e9 && std::fabs(end_.x()) < 1e9;
  if (t.straight || (!apart && equal_to_digits(start_.x(), end_.x(), 6) &&
                     equal_to_digits(start_.y(), end_.y(), 6))) {
    length = chord;
    segment_area = 0.0;
    return false;
  }
  const double half = chord / 2, sweep = t.sweep;
  const double r = half / t.sin_half;
  length = r * sweep;
  const double sector = r * r * sweep / 2;
  if (t.half_turns) {
    segment_area = sector;
  } else {
    double h = half / std::fabs(t.tan_half);
    segment_area = sweep > pi ? sector + half * h : sector - half * h;
  }
  double cx = dx / 2 + start_.x(), cy = dy / 2 + start_.y(), cz = dz / 2 + start_.z();
  if (!t.half_turn) {
    const double ux = dx / chord, uy = dy / chord, uz = dz / chord;
    const double nx = 0.0 * ux + 1.0 * uy + 0.0 * uz, ny = -1.0 * ux + 0.0 * uy + 0.0 * uz;
    const double k = half / t.tan_half;
    cx = cx - nx * k;
    cy = cy - ny * k;
    cz = cz - 0.0 * k;
  }
  centre = Archi_point(cx, cy, cz);
  radius = r;
  return true;
}

Archi_rect Archi_arc_edge::box_about(const Archi_point& centre, double radius) const {
  Archi_rect box(start_, end_);
  include_extremes(box, start_, end_, angle_, centre, radius);
  return box;
}

Archi_point Archi_arc_edge::tangent_at(const Archi_point& p) const {
  if (is_straight()) return (end_ - start_).unit_2d();
  Archi_point t = Archi_segment(centre(), p).normal_vector();
  if (angle_ > 0.0) t = t * -1.0;
  return t.unit_2d();
}

Archi_point Archi_arc_edge::tangent_vector(bool at_start) const {
  return tangent_at(at_start ? start_ : end_);
}

Archi_point Archi_arc_edge::normal_at(const Archi_point& p) const {
  // No chord direction: the zero vector rather than NaN.
  if (degenerate_arc()) return (end_ - start_).normal_vector_2d();
  if (is_straight()) return chord_normal();
  Archi_point v = p - centre();
  Archi_point n = v / v.length_2d();
  if (angle_ < 0.0) n = n * -1.0;
  return n;
}

Archi_point Archi_arc_edge::normal_vector(bool at_start) const {
  return normal_at(at_start ? start_ : end_);
}

bool Archi_arc_edge::in_sweep(const Archi_point& p) const {
  Archi_point c = centre();
  Archi_polar s(start_ - c), e(end_ - c), q(p - c);
  // Polar angles grow clockwise, so a counterclockwise sweep runs from end to start.
  if (angle_ > 0.0) return q.angle_between(e, s);
  return q.angle_between(s, e);
}

bool Archi_arc_edge::contains(const Archi_point& p, bool ends, uint32_t digits) const {
  if (is_straight()) return Archi_segment::contains(p, ends, 5);
  if (p == start_ || p == end_) return ends;
  return rounded_to_digits(centre().distance_2d(p) - radius(true), digits) == 0.0 && in_sweep(p);
}

bool Archi_arc_edge::segment_contains(const Archi_point& p, bool ends) const {
  if (p.equal_2d(start_, 6) || p.equal_2d(end_, 6)) return ends;
  if (is_straight()) return Archi_segment::contains(p, true, 5);
  if (r6(radius(true) - centre().distance_2d(p)) < 0.0) return false;
  // Toward the side of the chord that the arc bulges to.
  Archi_point bulge = chord_normal() * (angle_ < 0.0 ? -1.0 : 1.0);
  Archi_point q = (p - start_).projection(bulge).unit();
  return q == bulge || q == Archi_point();
}

void Archi_arc_edge::reverse() {
  Archi_segment::reverse();
  angle_ = -angle_;
}

void Archi_arc_edge::round(uint32_t digits) {
  Archi_segment::round(digits);
  angle_ = rounded_to_digits(angle_, digits);
}

Archi_arc_edge& Archi_arc_edge::operator+=(const Archi_point& v) {
  Archi_segment::operator+=(v);
  return *this;
}

Archi_arc_edge& Archi_arc_edge::operator-=(const Archi_point& v) {
  Archi_segment::operator-=(v);
  return *this;
}

Archi_arc_edge& Archi_arc_edge::operator*=(const Archi_matrix& m) {
  Archi_segment::operator*=(m);
  return *this;
}

Archi_arc_edge Archi_arc_edge::operator+(const Archi_point& v) const {
  Archi_arc_edge e = *this;
  e += v;
  return e;
}

Archi_arc_edge Archi_arc_edge::operator-(const Archi_point& v) const {
  Archi_arc_edge e = *this;
  e -= v;
  return e;
}

Archi_arc_edge Archi_arc_edge::operator*(const Archi_matrix& m) const {
  Archi_arc_edge e = *this;
  e *= m;
  return e;
}

bool Archi_arc_edge::operator==(const Archi_arc_edge& other) const {
  return r6(angle_ - other.angle_) == 0.0 && Archi_segment::operator==(other);
}

}  // namespace Archi_frame
