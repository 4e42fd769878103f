#include "framework/geometry/ray_crossing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Archi_frame {

namespace {

constexpr double pi = std::numbers::pi;

// One straight piece u -> w, or the part of a circle's right (side +1) or left (side -1)
// half between u and w.
struct Piece_test {
  const Archi_point& p;
  int32_t count = 0;

  void straight(const Archi_point& u, const Archi_point& w) {
    if ((u.y() > p.y()) == (w.y() > p.y())) return;
    double x = u.x() + (p.y() - u.y()) * (w.x() - u.x()) / (w.y() - u.y());
    if (x > p.x()) ++count;
  }

  void half_circle(const Archi_point& u, const Archi_point& w, const Archi_point& c, double r,
                   double side) {
    if ((u.y() > p.y()) == (w.y() > p.y())) return;
    double dy = p.y() - c.y();
    double x = c.x() + side * std::sqrt(std::max(0.0, r * r - dy * dy));
    if (x > p.x()) ++count;
  }
};

}  // namespace

int32_t ray_crossings(const Archi_arc_edge& e, const Archi_point& p) {
  Piece_test test{p};
  const Archi_point& s = e.start_ref();
  const Archi_point& f = e.end_ref();
  if (e.is_straight()) {
    test.straight(s, f);
    return test.count;
  }
  Archi_point c = e.centre();
  double r = e.radius(true);
  Archi_point top(c.x(), c.y() + r, 0.0), bottom(c.x(), c.y() - r, 0.0);
  double sweep = e.angle();
  double theta = std::atan2(s.y() - c.y(), s.x() - c.x());
  Archi_point u = s;
  // Counterclockwise the pieces run up the right half (from -pi/2) and down the left half
  // (from pi/2); clockwise the other way round. theta is kept in the half-open range that
  // puts an extreme at the start of the piece leaving it.
  if (sweep > 0.0) {
    if (theta < -pi / 2) theta += 2 * pi;
    double rest = sweep;
    for (;;) {
      bool right = theta < pi / 2;
      double limit = right ? pi / 2 : 3 * pi / 2;
      double side = right ? 1.0 : -1.0;
      if (rest <= limit - theta) {
        test.half_circle(u, f, c, r, side);
        break;
      }
      const Archi_point& extreme = right ? top : bottom;
      test.half_circle(u, extreme, c, r, side);
      rest -= limit - theta;
      theta = right ? pi / 2 : -pi / 2;
      u = extreme;
    }
  } else {
    if (theta <= -pi / 2) theta += 2 * pi;
    double rest = -sweep;
    for (;;) {
      bool left = theta > pi / 2;
      double limit = left ? pi / 2 : -pi / 2;
      double side = left ? -1.0 : 1.0;
      if (rest <= theta - limit) {
        test.half_circle(u, f, c, r, side);
        break;
      }
      const Archi_point& extreme = left ? top : bottom;
      test.half_circle(u, extreme, c, r, side);
      rest -= theta - limit;
      theta = left ? pi / 2 : 3 * pi / 2;
      u = extreme;
    }
  }
  return test.count;
}

bool region_holds(const Archi_path& contour, const Archi_point& p) {
  int32_t crossings = 0;
  for (int32_t i = 0; i < contour.edge_count(); ++i)
    crossings += ray_crossings(contour.get_edge(i), p);
  return crossings % 2 == 1;
}

}  // namespace Archi_frame
