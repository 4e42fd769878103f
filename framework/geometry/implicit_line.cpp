/*
 * Builds plan lines from two points and answers questions of direction, side and intersection
 * about them. through does the construction and reports coincident points as an empty result,
 * which define turns into an exception. In the same way the meet functions return a line_meeting,
 * and the intersection functions pass it through point_or_throw. Comparisons round to 5 or 8
 * digits, so nearly equal values count as equal.
 */
#include "framework/geometry/implicit_line.h"

#include <cmath>
#include <numbers>

#include "framework/base/errors.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
double r5(double v) { return rounded_to_digits(v, 5); }
double r8(double v) { return rounded_to_digits(v, 8); }
}  // namespace

Archi_implicit_line::Archi_implicit_line(const Archi_segment& s) { define(s.start(), s.end()); }

Archi_point line_meeting::point_or_throw() const {
  if (result == outcome::bad_line) throw Bad_line();
  if (result == outcome::apart) throw No_intersect_err();
  return point;
}

std::optional<Archi_implicit_line> Archi_implicit_line::through(const Archi_point& p1,
                                                                const Archi_point& p2) {
  double dx = r8(p2.x() - p1.x());
  double dy = r8(p1.y() - p2.y());
  double na;
  double nb;
  // The signs of a and b record the sense. From (0, 0) to (2, 4), dx = 2 and dy = -4 give a = 0.5
  // and b = -0.25. An axis-parallel line would divide by zero here, so it gets a coefficient of 1
  // or -1 whose sign still tells the direction.
  if (dx != 0.0 && dy != 0.0) {
    na = 1.0 / dx;
    nb = 1.0 / dy;
  } else if (dy == 0.0 && dx != 0.0) {
    na = 0.0;
    nb = -dx / std::fabs(dx);
  } else if (dx == 0.0 && dy != 0.0) {
    na = -dy / std::fabs(dy);
    nb = 0.0;
  } else {
    return std::nullopt;
  }
  return Archi_implicit_line(na, nb, -p1.x() * na - p1.y() * nb);
}

void Archi_implicit_line::define(const Archi_point& p1, const Archi_point& p2) {
  std::optional<Archi_implicit_line> line = through(p1, p2);
  if (!line) throw Bad_line();
  *this = *line;
}

// The new c is solved so that p satisfies the equation; para does the same with a and b kept, and
// so keeps the sense.
Archi_implicit_line Archi_implicit_line::perp(const Archi_point& p) const {
  return {b, -a, -b * p.x() + a * p.y()};
}

Archi_implicit_line Archi_implicit_line::para(const Archi_point& p) const {
  return {a, b, -a * p.x() - b * p.y()};
}

Archi_point Archi_implicit_line::any_point() const {
  if (b == 0.0) return {-c / a, 0.0, 0.0};
  return {0.0, -c / b, 0.0};
}

Archi_point Archi_implicit_line::offset_point(const Archi_point& p, double d) const {
  double theta = angle();
  return {p.x() - d * std::cos(theta), p.y() - d * std::sin(theta), 0.0};
}

// atan covers only half a turn. A negative a means the line heads toward -x, or straight down when
// b is 0, so pi is added: (0, 0) to (-1, 1) has a = b = -1, and -pi/4 becomes 3pi/4.
double Archi_implicit_line::angle() const {
  double t = (b != 0.0) ? std::atan(a / -b) : pi / 2;
  if (a < 0.0) return t + pi;
  if (a == 0.0 && b > 0.0) return t + pi;
  if (t < 0.0) return t + 2 * pi;
  return t;
}

bool Archi_implicit_line::is_parallel(const Archi_implicit_line& other) const {
  double a1 = a, b1 = b, a2 = other.a, b2 = other.b;
  // k brings the first line to the scale of the second. Magnitudes alone would also match mirrored
  // slopes such as (1, 1) and (1, -1), so the signed ratios b / a are compared last.
  double k = (a1 != 0.0 && a2 != 0.0) ? std::fabs(a2 / a1) : 1.0;
  if (!equal_to_digits(std::fabs(k * a1), std::fabs(a2), 5)) return false;
  if (!equal_to_digits(std::fabs(k * b1), std::fabs(b2), 5)) return false;
  if (a1 == 0.0) return true;
  return equal_to_digits(b1 / a1, b2 / a2, 5);
}

bool Archi_implicit_line::is_perpendicular(const Archi_implicit_line& other) const {
  return r5(std::fabs(other.a) - std::fabs(b)) == 0.0 &&
         r5(std::fabs(other.b) - std::fabs(a)) == 0.0;
}

bool Archi_implicit_line::contains(const Archi_point& p) const {
  double xl = (a != 0.0) ? (-b * p.y() - c) / a : p.x();
  double yl = (b != 0.0) ? (-a * p.x() - c) / b : p.y();
  return r5(p.x()) == r5(xl) && r5(p.y()) == r5(yl);
}

uint32_t Archi_implicit_line::side(const Archi_point& p) const {
  double q;
  double s;
  // s is the line's x at the height of p. For the line x = 3 and a point at x = 1, s = 3 exceeds q
  // = 1 and the answer is 1.
  if (a != 0.0) {
    q = p.x();
    s = (-b * p.y() - c) / a;
  } else if (b == 0.0) {
    throw Bad_line();
  } else {
    q = p.y();
    s = -c / b;
  }
  if (equal_to_digits(q, s, 8)) return 0;
  return s > q ? 1 : 2;
}

line_meeting Archi_implicit_line::meet(const Archi_implicit_line& other) const {
  // Tested first because the divisor below vanishes for parallel lines. x then comes from a line
  // whose a is not zero, since a horizontal line does not determine x.
  if (is_parallel(other)) return line_meeting::apart();
  double a1 = a, b1 = b, c1 = c, a2 = other.a, b2 = other.b, c2 = other.c;
  double y = (a1 * c2 - c1 * a2) / (b1 * a2 - a1 * b2);
  double x = (a1 != 0.0) ? (-b1 * y - c1) / a1 : (-b2 * y - c2) / a2;
  return line_meeting::at({x, y, 0.0});
}

line_meeting Archi_implicit_line::meet(const Archi_point& p1, const Archi_point& p2) const {
  std::optional<Archi_implicit_line> segment_line = through(p1, p2);
  if (!segment_line) return line_meeting::bad_line();
  line_meeting m = meet(*segment_line);
  // The point already lies on the segment's line, so being inside the box of its ends is enough to
  // place it on the segment.
  if (m.met() && !Archi_rect(p1, p2).contains(m.point)) return line_meeting::apart();
  return m;
}

Archi_point Archi_implicit_line::intersection(const Archi_implicit_line& other) const {
  return meet(other).point_or_throw();
}

Archi_point Archi_implicit_line::intersection(const Archi_point& p1, const Archi_point& p2) const {
  return meet(p1, p2).point_or_throw();
}

}  // namespace Archi_frame
