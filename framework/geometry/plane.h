#pragma once
// Archi_plane: a vertical working plane through a line, given by an origin on the line
// and a unit axis across it. Carries plan geometry into the frame where the line runs
// along +x from the origin, and back:
//   local  = local_rotation() * (p + local_offset())
//   global = global_rotation() * q - local_offset()

#include "framework/geometry/axis.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

class Archi_segment;

class Archi_plane {
 public:
  // Both stored unchanged.
  Archi_plane(const Archi_point& origin, const Archi_point& axis) : origin_(origin), axis_(axis) {}
  Archi_plane(const Archi_point& p1, const Archi_point& p2, Archi_axis selector);
  Archi_plane(const Archi_segment& s, Archi_axis selector);
  Archi_plane(const Archi_plane&) = default;
  Archi_plane& operator=(const Archi_plane&) = default;
  virtual ~Archi_plane() = default;

  // origin = p1 with the selected coordinate 0; axis = p1 -> p2 turned a quarter turn
  // about the selected axis, scaled to unit length. Coincident points give a NaN axis.
  void set_frame(const Archi_point& p1, const Archi_point& p2, Archi_axis selector);

  Archi_point origin() const { return origin_; }
  Archi_point axis() const { return axis_; }

  // Turns the axis to polar angle pi/2, so the line runs along +x.
  Archi_matrix local_rotation() const;
  Archi_matrix global_rotation() const;
  Archi_point local_offset() const;
  // The plan unit direction along the line (the axis turned back counterclockwise).
  Archi_point vector() const;

 private:
  Archi_point origin_;
  Archi_point axis_;
};

}  // namespace Archi_frame
