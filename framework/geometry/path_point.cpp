/*
 * Builds, assigns, compares and transforms path vertices by handing the coordinates to Archi_point
 * and settling here what becomes of the sweep and the tag. Both constructors pass the sweep
 * through set_angle, which keeps it strictly between minus and plus one full turn. Assigning a
 * plain position or using a binary operator resets sweep and tag to 0, while the compound
 * operators change the coordinates alone. Code that moves an arc's start and wants to keep the arc
 * therefore needs the compound form.
 */
#include "framework/geometry/path_point.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

Archi_path_point::Archi_path_point(const Archi_point& p, double angle, uint32_t tag)
    : Archi_point(p), tag_(tag) {
  set_angle(angle);
}

Archi_path_point::Archi_path_point(double x, double y, double z, double angle)
    : Archi_point(x, y, z) {
  set_angle(angle);
}

void Archi_path_point::set_angle(double a) {
  // Below a full turn the remainder is the sweep itself, sign and all: no division for it.
  constexpr double turn = 2 * std::numbers::pi;
  // fmod keeps the sign of its first argument, so the direction of the sweep survives: 7.0 becomes
  // about 0.717 and -7.0 about -0.717. Exactly one full turn becomes 0.
  angle_ = std::fabs(a) < turn ? a : std::fmod(a, turn);
}

bool Archi_path_point::operator==(const Archi_path_point& other) const {
  // Sweeps are compared as stored, not modulo a turn: 1 and 1 - 2pi end in the same direction but
  // differ here.
  return equal_to_digits(angle_, other.angle_, 6) && Archi_point::operator==(other);
}

Archi_path_point& Archi_path_point::operator=(const Archi_point& p) {
  Archi_point::operator=(p);
  // The old sweep belonged to the edge that left the old position; kept, it would bend the edge
  // from the new one.
  angle_ = 0.0;
  tag_ = 0;
  return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_coord& c) {
  Archi_point::operator=(c);
  angle_ = 0.0;
  tag_ = 0;
  return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_coord3d& c) {
  Archi_point::operator=(c);
  angle_ = 0.0;
  tag_ = 0;
  return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_component3d& r) {
  Archi_point::operator=(r);
  angle_ = 0.0;
  tag_ = 0;
  return *this;
}

Archi_path_point& Archi_path_point::operator=(const Archi_polar& p) {
  Archi_point::operator=(p);
  angle_ = 0.0;
  tag_ = 0;
  return *this;
}

Archi_path_point Archi_path_point::operator+(const Archi_point& v) const {
  // The one-argument constructor supplies sweep 0 and tag 0.
  return Archi_path_point(Archi_point::operator+(v));
}

Archi_path_point Archi_path_point::operator+(const Archi_polar& v) const {
  return Archi_path_point(Archi_point::operator+(v));
}

Archi_path_point Archi_path_point::operator-(const Archi_point& v) const {
  return Archi_path_point(Archi_point::operator-(v));
}

Archi_path_point Archi_path_point::operator*(const Archi_matrix& m) const {
  return Archi_path_point(Archi_point::operator*(m));
}

Archi_path_point Archi_path_point::operator*(double s) const {
  return Archi_path_point(Archi_point::operator*(s));
}

Archi_path_point Archi_path_point::operator/(double s) const {
  return Archi_path_point(Archi_point::operator/(s));
}

Archi_path_point& Archi_path_point::operator+=(const Archi_point& v) {
  Archi_point::operator+=(v);
  return *this;
}

Archi_path_point& Archi_path_point::operator-=(const Archi_point& v) {
  Archi_point::operator-=(v);
  return *this;
}

Archi_path_point& Archi_path_point::operator*=(const Archi_matrix& m) {
  // The matrix acts on the coordinates only; the stored sweep is not adapted to it.
  Archi_point::operator*=(m);
  return *this;
}

Archi_path_point& Archi_path_point::operator*=(double s) {
  Archi_point::operator*=(s);
  return *this;
}

Archi_path_point& Archi_path_point::operator/=(double s) {
  Archi_point::operator/=(s);
  return *this;
}

}  // namespace Archi_frame
