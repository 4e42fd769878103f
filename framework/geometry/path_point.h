#pragma once
// Archi_path_point: one vertex of a path, with the sweep of the edge that starts at it
// (stored reduced modulo 2pi, sign kept) and a tag carried along (the host's vertex id
// where the point was read from a host outline, else 0).

#include <cstdint>

#include "framework/geometry/point.h"
#include "host/geometry_records.h"

namespace Archi_frame {

class Archi_matrix;
class Archi_polar;

class Archi_path_point : public Archi_point {
 public:
  Archi_path_point() = default;
  explicit Archi_path_point(const Archi_point& p, double angle = 0.0, uint32_t tag = 0);
  Archi_path_point(double x, double y, double z, double angle);
  Archi_path_point(const Archi_path_point&) = default;
  ~Archi_path_point() override = default;

  double angle() const { return angle_; }
  void set_angle(double a);
  uint32_t tag() const { return tag_; }

  // Points equal at 6 digits and angles equal at 6 digits; tags are not compared.
  bool operator==(const Archi_path_point& other) const;
  // Comparing with a plain point compares positions only.
  using Archi_point::operator==;

  Archi_path_point& operator=(const Archi_path_point&) = default;
  // From a plain position: angle and tag become 0.
  Archi_path_point& operator=(const Archi_point& p);
  Archi_path_point& operator=(const host_coord& c);
  Archi_path_point& operator=(const host_coord3d& c);
  Archi_path_point& operator=(const host_component3d& r);
  Archi_path_point& operator=(const Archi_polar& p);

  // New points carry angle 0 and tag 0.
  Archi_path_point operator+(const Archi_point& v) const;
  Archi_path_point operator+(const Archi_polar& v) const;
  Archi_path_point operator-(const Archi_point& v) const;
  Archi_path_point operator*(const Archi_matrix& m) const;
  Archi_path_point operator*(double s) const;
  Archi_path_point operator/(double s) const;
  // In place: angle and tag stay.
  Archi_path_point& operator+=(const Archi_point& v);
  Archi_path_point& operator-=(const Archi_point& v);
  Archi_path_point& operator*=(const Archi_matrix& m);
  Archi_path_point& operator*=(double s);
  Archi_path_point& operator/=(double s);

 private:
  double angle_ = 0.0;
  uint32_t tag_ = 0;
};

}  // namespace Archi_frame
