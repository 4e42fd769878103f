/*
 * Checks the frame a plane builds from a line, or from a point and an axis. Two helpers carry
 * points into the frame and back by its offset and rotations; the tests compare them with
 * hand-worked results, then send points there and back for lines in several directions.
 */
#include <gtest/gtest.h>

#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/segment.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;

namespace {
Archi_point to_local(const Archi_plane& f, const Archi_point& p) {
  return (p + f.local_offset()) * f.local_rotation();
}
// Undoes to_local in reverse order: rotate back first, then take off the offset, which is held in
// global axes.
Archi_point to_global(const Archi_plane& f, const Archi_point& q) {
  return q * f.global_rotation() - f.local_offset();
}
}  // namespace

TEST(Plane, FrameOfAnEastwardLine) {
  Archi_plane f(Archi_point(0, 0, 0), Archi_point(10, 0, 0), 2);
  EXPECT_TRUE(near_point(f.origin(), Archi_point(0, 0, 0)));
  EXPECT_TRUE(near_point(f.axis(), Archi_point(0, -1, 0)));
  Archi_matrix r = f.local_rotation();
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_NEAR(r.get(i), identity[i], 1e-12) << i;
  EXPECT_TRUE(near_point(f.vector(), Archi_point(1, 0, 0)));
}

// The line runs at height 5 but the origin has z 0, so local points keep their height. (3, 5, 0)
// lies 2 along the line and 1 to its right; right is negative local y, hence (2, -1, 0).
TEST(Plane, FrameOfANorthwardLine) {
  Archi_plane f(Archi_segment({2, 3, 5}, {2, 7, 5}), 2);
  EXPECT_TRUE(near_point(f.origin(), Archi_point(2, 3, 0)));
  EXPECT_TRUE(near_point(f.axis(), Archi_point(1, 0, 0)));
  EXPECT_TRUE(near_point(to_local(f, Archi_point(2, 7, 5)), Archi_point(4, 0, 5)));
  EXPECT_TRUE(near_point(to_local(f, Archi_point(2, 3, 5)), Archi_point(0, 0, 5)));
  EXPECT_TRUE(near_point(to_local(f, Archi_point(3, 5, 0)), Archi_point(2, -1, 0)));
  EXPECT_TRUE(near_point(f.vector(), Archi_point(0, 1, 0)));
}

// The selector picks the coordinate zeroed in the origin: 0 for x, 1 for y, 2 for z.
TEST(Plane, OtherSelectors) {
  Archi_plane fx(Archi_point(4, 1, 2), Archi_point(4, 1, 5), 0);
  EXPECT_TRUE(near_point(fx.origin(), Archi_point(0, 1, 2)));
  EXPECT_TRUE(near_point(fx.axis(), Archi_point(0, 1, 0)));
  Archi_plane fy(Archi_point(4, 1, 2), Archi_point(4, 1, 5), 1);
  EXPECT_TRUE(near_point(fy.origin(), Archi_point(4, 0, 2)));
  EXPECT_TRUE(near_point(fy.axis(), Archi_point(1, 0, 0)));
  // An axis passed in keeps its length, 5 here.
  Archi_plane given(Archi_point(1, 2, 3), Archi_point(0, 5, 0));
  EXPECT_EQ(given.axis(), Archi_point(0, 5, 0));
}

TEST(Plane, LocalAndGlobalRoundTrip) {
  // All lie at height 0, so length() equals the plan length: 5 for the first.
  const Archi_segment lines[] = {
      {{1, 2, 0}, {4, 6, 0}}, {{-3, 5, 0}, {-8, -1, 0}}, {{0, 0, 0}, {0, -2, 0}}};
  const Archi_point points[] = {{0, 0, 0}, {7, -3, 2}, {-1.5, 4.25, -6}};
  for (const Archi_segment& s : lines) {
    Archi_plane f(s, 2);
    Archi_matrix both = f.global_rotation() * f.local_rotation();
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (uint32_t i = 0; i < 9; ++i) EXPECT_NEAR(both.get(i), identity[i], 1e-12);
    // The line's far end lands on +x at its plan length.
    EXPECT_TRUE(near_point(to_local(f, s.end()), Archi_point(s.length(), 0, 0)));
    for (const Archi_point& p : points) EXPECT_TRUE(near_point(to_global(f, to_local(f, p)), p));
  }
}
