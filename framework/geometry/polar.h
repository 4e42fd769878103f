#pragma once
// Archi_polar: a vector as plan length, plan angle and height. The angle grows clockwise
// from +x (toward -y), so it is the turn that Archi_matrix::rotation takes back to bring
// the vector onto +x.

#include <cstdint>

#include "framework/geometry/point.h"
#include "host/geometry_records.h"

namespace Archi_frame {

class Archi_segment;

class Archi_polar {
 public:
  double length = 0.0;
  double angle = 0.0;
  double z = 0.0;

  Archi_polar() = default;
  Archi_polar(double length_, double angle_, double z_) : length(length_), angle(angle_), z(z_) {}
  explicit Archi_polar(const Archi_point& p) { set_from_point(p); }
  explicit Archi_polar(const host_coord& c) { set_from_point(Archi_point(c, 0.0)); }
  explicit Archi_polar(const host_coord3d& c) { set_from_point(Archi_point(c)); }
  explicit Archi_polar(const host_component3d& r) { set_from_point(Archi_point(r)); }
  // The polar form of s.end - s.start.
  explicit Archi_polar(const Archi_segment& s);
  Archi_polar(const Archi_polar&) = default;

  Archi_polar& operator=(const Archi_polar&) = default;
  Archi_polar& operator=(const Archi_point& p);
  Archi_polar& operator=(const host_coord& c);
  Archi_polar& operator=(const host_coord3d& c);
  Archi_polar& operator=(const host_component3d& r);

  // Length, angle and z, with fixed tolerance bands for the zero and vertical cases.
  void set_from_point(const Archi_point& p);

  // 0 length, 1 angle, anything else z.
  double& operator[](uint32_t i);
  double operator[](uint32_t i) const;

  // Exact, no rounding.
  bool operator==(const Archi_polar& p) const;
  Archi_polar operator*(double s) const { return {length * s, angle, z * s}; }
  Archi_polar& operator*=(double s);

  // Whether this angle lies on the clockwise sweep from first's angle to second's,
  // both ends included, compared at 5 digits.
  bool angle_between(const Archi_polar& first, const Archi_polar& second) const;
  // Length and z within 1e-5 of zero, angle within 1e-10.
  bool is_zero() const;
};

}  // namespace Archi_frame
