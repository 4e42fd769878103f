/*
 * Turns two points and a coordinate selector into an origin and a unit axis, and derives from that
 * pair the rotations and the offset between the plan and the line's own frame. set_frame does the
 * work for both constructors defined here, and the later methods read only the stored pair. Polar
 * angles grow clockwise, which fixes the signs in the rotations.
 */
#include "framework/geometry/plane.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/polar.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
}

Archi_plane::Archi_plane(const Archi_point& p1, const Archi_point& p2, Archi_axis selector) {
  set_frame(p1, p2, selector);
}

Archi_plane::Archi_plane(const Archi_segment& s, Archi_axis selector) {
  set_frame(s.start(), s.end(), selector);
}

void Archi_plane::set_frame(const Archi_point& p1, const Archi_point& p2, Archi_axis selector) {
  // flatten holds the quarter turn, rotate clears the selected coordinate. With selector 2, p1 =
  // (1, 2, 5) and p2 = (4, 6, 5), the origin is (1, 2, 0) and the difference (3, 4, 0) turns to
  // (4, -3, 0), scaled by 1/5 to (0.8, -0.6, 0).
  Archi_matrix flatten;
  Archi_matrix rotate;
  switch (uint32_t(selector)) {
    case 0:
      flatten = Archi_matrix(1, 0, 0, 0, 0, 1, 0, -1, 0);
      rotate = Archi_matrix(0, 0, 0, 0, 1, 0, 0, 0, 1);
      break;
    case 1:
      flatten = Archi_matrix(0, 0, 1, 0, 1, 0, -1, 0, 0);
      rotate = Archi_matrix(1, 0, 0, 0, 0, 0, 0, 0, 1);
      break;
    case 2:
      flatten = Archi_matrix(0, 1, 0, -1, 0, 0, 0, 0, 1);
      rotate = Archi_matrix(1, 0, 0, 0, 1, 0, 0, 0, 0);
      break;
    default:
      break;
  }
  origin_ = p1 * rotate;
  axis_ = (p2 - p1) * flatten;
  double s =
      std::sqrt(1.0 / (axis_.x() * axis_.x() + axis_.y() * axis_.y() + axis_.z() * axis_.z()));
  axis_ *= Archi_matrix(s, 0, 0, 0, s, 0, 0, 0, s);
}

Archi_matrix Archi_plane::local_rotation() const {
  double theta = Archi_polar(axis_).angle;
  return Archi_matrix::rotation(-(theta - pi / 2));
}

Archi_matrix Archi_plane::global_rotation() const {
  double theta = Archi_polar(axis_).angle;
  return Archi_matrix::rotation(theta - pi / 2);
}

Archi_point Archi_plane::local_offset() const {
  return origin_ * Archi_matrix(-1, 0, 0, 0, -1, 0, 0, 0, -1);
}

Archi_point Archi_plane::vector() const {
  Archi_point v = axis_ * Archi_matrix::rotation(-pi / 2);
  // A sloping line can leave height in the axis; it is cleared so that it does not count in the
  // length of the plan direction.
  v.z() = 0.0;
  return Archi_segment(Archi_point(), v).direction();
}

}  // namespace Archi_frame
