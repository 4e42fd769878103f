/*
 * Does the arithmetic, comparison and angle work of a three-coordinate value. Plain operators act
 * coordinate by coordinate, while questions of direction are handed to Archi_polar,
 * Archi_implicit_line, Archi_segment or Archi_corner. Two angle senses meet here: angle_to grows
 * counterclockwise, polar angles clockwise. The tolerances differ from method to method, so a
 * point can pass one test for zero and fail another.
 */
#include "framework/geometry/point.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "framework/geometry/corner.h"
#include "framework/base/errors.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
}

Archi_point::Archi_point(const Archi_polar& p) { set_from_polar(p); }

Archi_point& Archi_point::operator=(const host_coord& c) {
  x_ = c.x();
  y_ = c.y();
  z_ = 0.0;
  return *this;
}

Archi_point& Archi_point::operator=(const host_coord3d& c) {
  x_ = c.x();
  y_ = c.y();
  z_ = c.z();
  return *this;
}

Archi_point& Archi_point::operator=(const host_component3d& r) {
  x_ = r.x();
  y_ = r.y();
  z_ = r.z();
  return *this;
}

Archi_point& Archi_point::operator=(const Archi_polar& p) {
  set_from_polar(p);
  return *this;
}

double& Archi_point::operator[](Archi_axis a) {
  if (a == 0u) return x_;
  if (a == 1u) return y_;
  return z_;
}

double Archi_point::operator[](Archi_axis a) const {
  if (a == 0u) return x_;
  if (a == 1u) return y_;
  return z_;
}

Archi_point& Archi_point::operator+=(const Archi_point& p) {
  x_ += p.x_;
  y_ += p.y_;
  z_ += p.z_;
  return *this;
}

Archi_point& Archi_point::operator-=(const Archi_point& p) {
  x_ -= p.x_;
  y_ -= p.y_;
  z_ -= p.z_;
  return *this;
}

Archi_point& Archi_point::operator*=(double s) {
  x_ *= s;
  y_ *= s;
  z_ *= s;
  return *this;
}

Archi_point& Archi_point::operator/=(double s) {
  x_ /= s;
  y_ /= s;
  z_ /= s;
  return *this;
}

Archi_point Archi_point::operator+(const Archi_polar& p) const { return *this + Archi_point(p); }

Archi_point Archi_point::operator*(const Archi_matrix& m) const {
  return {m.get(0) * x_ + m.get(1) * y_ + m.get(2) * z_,
          m.get(3) * x_ + m.get(4) * y_ + m.get(5) * z_,
          m.get(6) * x_ + m.get(7) * y_ + m.get(8) * z_};
}

// The product is complete before it is assigned, so all three results are computed from the old
// coordinates.
Archi_point& Archi_point::operator*=(const Archi_matrix& m) {
  *this = *this * m;
  return *this;
}

bool Archi_point::operator==(const Archi_point& p) const {
  return equal_to_digits(x_, p.x_, 6) && equal_to_digits(y_, p.y_, 6) &&
         equal_to_digits(z_, p.z_, 6);
}

bool Archi_point::equal_2d(const Archi_point& p, uint32_t digits) const {
  return equal_to_digits(x_, p.x_, digits) && equal_to_digits(y_, p.y_, digits);
}

// This band is wider than the 6-digit rounding of operator==: (0.000008, 0, 0) is zero here, yet
// differs from Archi_point().
bool Archi_point::is_zero() const {
  return std::fabs(x_) <= 1e-5 && std::fabs(y_) <= 1e-5 && std::fabs(z_) <= 1e-5;
}

double Archi_point::length() const { return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_); }

double Archi_point::length_2d() const { return std::sqrt(x_ * x_ + y_ * y_); }

Archi_point Archi_point::unit() const {
  double len = length();
  if (rounded_to_digits(len, 6) == 0.0) return {};
  return *this / len;
}

Archi_point Archi_point::unit_2d() const { return Archi_point(x_, y_, 0.0).unit(); }

namespace {
// The quarter turn clockwise, (x, y) -> (y, -x), with z dropped.
const Archi_matrix& quarter_turn() {
  static const Archi_matrix m(0, 1, 0, -1, 0, 0, 0, 0, 0);
  return m;
}
}  // namespace

// The division is by the full 3D length, so a sloping vector gives a normal shorter than 1: (3, 0,
// 4) has the unit (0.6, 0, 0.8) and the normal (0, -0.6, 0).
Archi_point Archi_point::normal_vector() const { return unit() * quarter_turn(); }

// Height is dropped before scaling, so (3, 0, 4) gives (0, -1, 0), of full length.
Archi_point Archi_point::normal_vector_2d() const { return unit_2d() * quarter_turn(); }

double Archi_point::angle_to(const Archi_point& p) const {
  if (*this == p) return 0.0;
  double dx = p.x_ - x_;
  double dy = p.y_ - y_;
  // A vertical direction is settled first, because the quotient below divides by dx.
  if (dx == 0.0) return dy > 0.0 ? pi / 2 : 3 * pi / 2;
  double t = std::atan(dy / dx);
  // The arc tangent covers only the right half plane. For dx = -1, dy = 1 it gives -pi/4, and
  // adding pi makes 3pi/4; for dx = 1, dy = -1 the same -pi/4 becomes 7pi/4 in the next step.
  if (dx < 0.0) return t + pi;
  if (t < 0.0) return t + 2 * pi;
  return t;
}

// Interpolates by the share of the plan distance from a; this point's own z plays no part. With a
// = (0, 0, 0) and b = (10, 0, 5), the position (4, 0) gives 5 * 4 / 10 = 2. Equal ends return
// early, as they have no distance to divide by.
double Archi_point::z_on_line(const Archi_point& a, const Archi_point& b) const {
  if (a == b) return a.z_;
  return a.z_ + (b.z_ - a.z_) * distance_2d(a) / a.distance_2d(b);
}

Archi_point& Archi_point::round(uint32_t digits) {
  x_ = rounded_to_digits(x_, digits);
  y_ = rounded_to_digits(y_, digits);
  z_ = rounded_to_digits(z_, digits);
  return *this;
}

void Archi_point::set_from_polar(const Archi_polar& p) {
  x_ = p.length * std::cos(p.angle);
  // The minus sign follows from the clockwise angle: length 2 at pi/2 is (0, -2).
  y_ = -p.length * std::sin(p.angle);
  z_ = p.z;
}

// Turning by -theta would lay other on +x, so the x of this vector after that turn is its signed
// share along other. For (3, 4, 0) on (2, 0, 1) the share is 3 and the result (3, 0, 1.5). other
// needs a nonzero plan length, since it is the divisor.
Archi_point Archi_point::projection(const Archi_point& other) const {
  double theta = Archi_polar(other).angle;
  double along = (*this * Archi_matrix::rotation(-theta)).x();
  return (other / other.length_2d()) * along;
}

bool Archi_point::in_angle(const Archi_point& arm1, const Archi_point& apex,
                           const Archi_point& arm2) const {
  // A line that cannot be built (a point on the apex at 8 digits) answers false.
  std::optional<Archi_implicit_line> l1 = Archi_implicit_line::through(apex, arm1);
  if (!l1) return false;
  std::optional<Archi_implicit_line> l2 = Archi_implicit_line::through(apex, arm2);
  if (!l2) return false;
  std::optional<Archi_implicit_line> l = Archi_implicit_line::through(apex, *this);
  if (!l) return false;
  double a1 = l1->angle(), a2 = l2->angle(), a = l->angle();
  // Here the sweep passes through angle 0, so either end's side will do: from 6 to 1, the angles
  // 6.2 and 0.5 are inside and 3 is outside.
  if (a1 > a2) return a >= a1 || a <= a2;
  return a1 <= a && a <= a2;
}

bool Archi_point::is_parallel(const Archi_point& other) const {
  Archi_point origin;
  return Archi_segment(origin, other).is_parallel(Archi_segment(origin, *this));
}

// The result is as long as it must be for its share along this vector to equal this vector's plan
// length: length 1 at 60 degrees gives 2. It grows without bound toward 90 degrees, and past that
// the negative cosine points it against other.
Archi_point Archi_point::mitre_vector(const Archi_point& other) const {
  double len = length_2d();
  if (len == 0.0) return {};
  double theta = Archi_corner(other, Archi_point(), *this).side_angle(1);
  return other.unit() * (len / std::cos(theta));
}

}  // namespace Archi_frame
