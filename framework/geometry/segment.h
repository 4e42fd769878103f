#pragma once
// Archi_segment: the straight piece between two points. Tests are made in the plan;
// heights ride along.

#include <cstdint>

#include "framework/geometry/axis.h"
#include "framework/geometry/point.h"
#include "host/geometry_records.h"

namespace Archi_frame {

class Archi_implicit_line;
class Archi_matrix;
struct line_meeting;

// Orders points along a line through ref: a point's signed distance is its plan distance
// from ref, negative when its clockwise polar angle lies in [pi, 2pi).
class signed_distance_order {
 public:
  explicit signed_distance_order(const Archi_point& ref) : ref_(ref) {}
  bool operator()(const Archi_point& p, const Archi_point& q) const;

 private:
  double signed_distance(const Archi_point& v) const;
  Archi_point ref_;
};

class Archi_segment {
 public:
  Archi_segment() = default;
  Archi_segment(const Archi_point& start, const Archi_point& end) : start_(start), end_(end) {}
  Archi_segment(const host_sector& s, double z) : start_(s.c1(), z), end_(s.c2(), z) {}
  Archi_segment(const Archi_segment&) = default;
  Archi_segment& operator=(const Archi_segment&) = default;

  Archi_point start() const { return start_; }
  Archi_point end() const { return end_; }
  Archi_point& start_ref() { return start_; }
  Archi_point& end_ref() { return end_; }
  const Archi_point& start_ref() const { return start_; }
  const Archi_point& end_ref() const { return end_; }

  // Plan length.
  double length() const;
  // (end - start) / plan length; z is divided too.
  Archi_point direction() const;
  Archi_point unit_2d() const { return (end_ - start_).unit_2d(); }
  // The direction turned a quarter turn clockwise: right of the direction of travel.
  Archi_point normal_vector() const;
  Archi_point midpoint() const { return (end_ - start_) / 2 + start_; }
  double min(Archi_axis a) const;
  double max(Archi_axis a) const;

  // Orientation tests compare clockwise polar angles at 3 digits.
  bool is_parallel(const Archi_segment& other) const;
  // Whether segments along the plan steps (ux, uy) and (vx, vy) (each its end - start) are
  // parallel, as is_parallel answers for them; told from the steps' cross and dot products where
  // the angle between them lies clearly inside or outside the band, from the polar angles
  // elsewhere.
  static bool parallel_steps(double ux, double uy, double vx, double vy);
  bool is_perpendicular(const Archi_segment& other) const;
  bool is_horizontal() const;
  bool is_vertical() const;
  bool is_oblique() const { return !is_horizontal() && !is_vertical(); }
  bool is_collinear(const Archi_segment& other) const;

  // A point equal to an end (plan, 6 digits) answers at_ends; otherwise the across
  // offset is tested at `digits` and the along position at 6 digits.
  bool contains(const Archi_point& p, bool at_ends, uint32_t digits) const;
  bool contains_polar(const Archi_point& p, bool at_ends) const;
  // Plan distance inside the span, 3D distance to the nearer end beyond it.
  // Throws Bad_line for a zero-length segment.
  double distance(const Archi_point& p) const;

  bool contains(const Archi_segment& other) const;
  bool equal_2d(const Archi_segment& other) const;
  bool operator==(const Archi_segment& other) const;
  // Collinear pieces that only touch end to end do not overlap.
  bool overlaps(const Archi_segment& other, uint32_t digits) const;
  bool overlap(const Archi_segment& other, Archi_segment& result) const;
  bool merge(const Archi_segment& other, Archi_segment& result) const;

  // The crossing point (z = 0); No_intersect_err when the lines are parallel or the
  // crossing lies outside either box, Bad_line for a zero-length other.
  Archi_point intersection(const Archi_segment& other) const;
  Archi_point intersection(const Archi_implicit_line& line) const;
  // The crossing point as intersection finds it, or why there is none, without throwing.
  line_meeting meet(const Archi_segment& other) const;
  // Never throws.
  bool intersects(const Archi_segment& other) const;

  void reverse();
  void extend(double d);
  void round(uint32_t digits);
  Archi_segment& operator+=(const Archi_point& v);
  Archi_segment& operator-=(const Archi_point& v);
  Archi_segment operator+(const Archi_point& v) const;
  Archi_segment operator-(const Archi_point& v) const;
  Archi_segment& operator*=(const Archi_matrix& m);
  Archi_segment operator*(const Archi_matrix& m) const;

 protected:
  Archi_point start_;
  Archi_point end_;
};

}  // namespace Archi_frame
