#include "framework/geometry/polar.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
}

Archi_polar::Archi_polar(const Archi_segment& s) { set_from_point(s.end() - s.start()); }

Archi_polar& Archi_polar::operator=(const Archi_point& p) {
  set_from_point(p);
  return *this;
}

Archi_polar& Archi_polar::operator=(const host_coord& c) {
  set_from_point(Archi_point(c, 0.0));
  return *this;
}

Archi_polar& Archi_polar::operator=(const host_coord3d& c) {
  set_from_point(Archi_point(c));
  return *this;
}

Archi_polar& Archi_polar::operator=(const host_component3d& r) {
  set_from_point(Archi_point(r));
  return *this;
}

void Archi_polar::set_from_point(const Archi_point& p) {
  double x = p.x();
  double y = p.y();
  length = std::sqrt(x * x + y * y);
  z = p.z();
  // The zero band (5-digit rounding, |v| < ~0.000005) is narrower than the vertical
  // band (|x| < 0.00001): a vector between the two with y = 0 counts as vertical.
  if (rounded_to_digits(x, 5) == 0.0 && rounded_to_digits(y, 5) == 0.0) {
    angle = 0.0;
  } else if (std::fabs(x) < 1e-5 && y <= 0.0) {
    angle = pi / 2;
  } else if (std::fabs(x) < 1e-5) {
    angle = 3 * pi / 2;
  } else if (y == 0.0 && std::isfinite(x)) {
    // On the x axis: the arc tangent of a zero is that zero, sign and all, without the call.
    angle = -y / x;
    if (x < 0.0) angle += pi;
  } else {
    angle = std::atan(-y / x);
    if (x < 0.0) angle += pi;
    if (angle < 0.0) angle += 2 * pi;
  }
}

double& Archi_polar::operator[](uint32_t i) {
  if (i == 0) return length;
  if (i == 1) return angle;
  return z;
}

double Archi_polar::operator[](uint32_t i) const {
  if (i == 0) return length;
  if (i == 1) return angle;
  return z;
}

bool Archi_polar::operator==(const Archi_polar& p) const {
  return length == p.length && angle == p.angle && z == p.z;
}

Archi_polar& Archi_polar::operator*=(double s) {
  length *= s;
  z *= s;
  return *this;
}

bool Archi_polar::angle_between(const Archi_polar& first, const Archi_polar& second) const {
  double t = rounded_to_digits(angle, 5);
  double a1 = rounded_to_digits(first.angle, 5);
  double a2 = rounded_to_digits(second.angle, 5);
  if (first.angle > second.angle) {
    // The sweep wraps through 0.
    if (t > a2) return t >= a1;
    return true;
  }
  return t >= a1 && a2 >= t;
}

bool Archi_polar::is_zero() const {
  return std::fabs(length) <= 1e-5 && std::fabs(angle) <= 1e-10 && std::fabs(z) <= 1e-5;
}

}  // namespace Archi_frame
