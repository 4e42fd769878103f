#pragma once
// Archi_point: the value type of all geometry, used alike as position, displacement,
// direction and normal. Plan orientation: x right, y up, z height.

#include <cstdint>

#include "framework/geometry/axis.h"
#include "host/geometry_records.h"

namespace Archi_frame {

class Archi_polar;
class Archi_matrix;

class Archi_point {
 public:
  Archi_point() = default;
  Archi_point(double x, double y, double z = 0.0) : x_(x), y_(y), z_(z) {}
  Archi_point(const host_coord& c, double z) : x_(c.x()), y_(c.y()), z_(z) {}
  explicit Archi_point(const host_coord3d& c) : x_(c.x()), y_(c.y()), z_(c.z()) {}
  explicit Archi_point(const host_component3d& r) : x_(r.x()), y_(r.y()), z_(r.z()) {}
  explicit Archi_point(const Archi_polar& p);
  Archi_point(const Archi_point&) = default;
  // Derived points (path points) are destroyed through a base pointer.
  virtual ~Archi_point() = default;

  Archi_point& operator=(const Archi_point&) = default;
  // A host_coord has no height: z becomes 0.
  Archi_point& operator=(const host_coord& c);
  Archi_point& operator=(const host_coord3d& c);
  Archi_point& operator=(const host_component3d& r);
  Archi_point& operator=(const Archi_polar& p);

  host_coord to_coord() const { return host_coord(x_, y_); }
  host_coord3d to_coord3d() const { return host_coord3d(x_, y_, z_); }

  double x() const { return x_; }
  double y() const { return y_; }
  double z() const { return z_; }
  double& x() { return x_; }
  double& y() { return y_; }
  double& z() { return z_; }
  void set_x(double v) { x_ = v; }
  void set_y(double v) { y_ = v; }

  // 0 gives x, 1 gives y, anything else z.
  double& operator[](Archi_axis a);
  double operator[](Archi_axis a) const;

  Archi_point operator+(const Archi_point& p) const { return {x_ + p.x_, y_ + p.y_, z_ + p.z_}; }
  Archi_point operator-(const Archi_point& p) const { return {x_ - p.x_, y_ - p.y_, z_ - p.z_}; }
  Archi_point& operator+=(const Archi_point& p);
  Archi_point& operator-=(const Archi_point& p);
  Archi_point operator*(double s) const { return {x_ * s, y_ * s, z_ * s}; }
  Archi_point operator/(double s) const { return {x_ / s, y_ / s, z_ / s}; }
  Archi_point& operator*=(double s);
  Archi_point& operator/=(double s);
  // The polar form converted as by set_from_polar, then added.
  Archi_point operator+(const Archi_polar& p) const;
  // The matrix is applied from the left (M * p) although it is written on the right.
  Archi_point operator*(const Archi_matrix& m) const;
  Archi_point& operator*=(const Archi_matrix& m);

  // x, y and z each equal after rounding to 6 digits; != is its negation.
  bool operator==(const Archi_point& p) const;
  bool equal_2d(const Archi_point& p, uint32_t digits) const;
  // Each coordinate within 1e-5 of zero.
  bool is_zero() const;

  double length() const;
  double length_2d() const;
  double distance(const Archi_point& p) const { return (*this - p).length(); }
  double distance_2d(const Archi_point& p) const { return (*this - p).length_2d(); }
  bool is_near(const Archi_point& p, double tolerance) const { return distance(p) < tolerance; }
  bool is_near_2d(const Archi_point& p, double tolerance) const {
    return distance_2d(p) < tolerance;
  }

  // The zero vector when the length rounds to 0 at 6 digits.
  Archi_point unit() const;
  Archi_point unit_2d() const;
  // The unit vector turned a quarter turn clockwise: (u.y, -u.x, 0).
  Archi_point normal_vector() const;
  Archi_point normal_vector_2d() const;
  // Counterclockwise plan angle of the direction toward p, 0 .. 2pi; 0 when p equals this.
  double angle_to(const Archi_point& p) const;
  // Height of this plan position on the line a -> b.
  double z_on_line(const Archi_point& a, const Archi_point& b) const;
  Archi_point& round(uint32_t digits);

  void set_from_polar(const Archi_polar& p);
  // The part of this vector along the direction of other (other's z scales along).
  Archi_point projection(const Archi_point& other) const;
  // Whether the direction apex -> this lies in the counterclockwise sweep from
  // apex -> arm1 to apex -> arm2, ends included; false when a line cannot be built.
  bool in_angle(const Archi_point& arm1, const Archi_point& apex, const Archi_point& arm2) const;
  // Polar angles equal modulo pi at 3 digits.
  bool is_parallel(const Archi_point& other) const;
  // Along other, of length |this| / cos(theta), theta the counterclockwise angle from
  // other to this; the zero vector for a zero plan length.
  Archi_point mitre_vector(const Archi_point& other) const;

 private:
  double x_ = 0.0;
  double y_ = 0.0;
  double z_ = 0.0;
};

}  // namespace Archi_frame
