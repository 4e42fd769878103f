#pragma once
// Archi_rect: axis-aligned box of two points. The corners are stored as given: only the
// containment test (on an ordered copy), inclusion of a point and the union order them.

#include "framework/geometry/axis.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

class Archi_matrix;

class Archi_rect {
 public:
  Archi_rect() = default;
  Archi_rect(const Archi_point& first, const Archi_point& second) : min_(first), max_(second) {}
  Archi_rect(const Archi_rect&) = default;
  Archi_rect& operator=(const Archi_rect&) = default;

  Archi_point min_corner() const { return min_; }
  Archi_point max_corner() const { return max_; }
  void set_min_corner(const Archi_point& p) { min_ = p; }
  void set_max_corner(const Archi_point& p) { max_ = p; }
  // The other two plan corners of an ordered box, at height 0.
  Archi_point top_left() const { return {min_.x(), max_.y(), 0.0}; }
  Archi_point bottom_right() const { return {max_.x(), min_.y(), 0.0}; }

  // Measures work on the stored corners, ordered or not; 0 for an axis beyond z.
  double min(Archi_axis a) const;
  double max(Archi_axis a) const;
  double extent(Archi_axis a) const;
  double area() const { return extent(0) * extent(1); }
  double volume() const { return extent(0) * extent(1) * extent(2); }
  Archi_point centre() const { return (max_ - min_) / 2 + min_; }

  // Plan test at 6 digits against an ordered copy, borders included; z ignored.
  bool contains(const Archi_point& p) const;
  bool contains(const Archi_rect& other) const;

  void normalise();
  void include(const Archi_point& p);
  void include(const Archi_rect& other);
  // Union; the result is ordered whatever the order of the inputs.
  Archi_rect& operator+=(const Archi_rect& other);
  Archi_rect operator+(const Archi_rect& other) const;
  Archi_rect& operator+=(const Archi_point& v);
  Archi_rect operator+(const Archi_point& v) const;
  // Transforms the two stored corners only.
  Archi_rect& operator*=(const Archi_matrix& m);
  // Bounds of this ordered box rotated by a about its centre.
  void expand_for_rotation(double a);

 private:
  Archi_point min_;
  Archi_point max_;
};

}  // namespace Archi_frame
