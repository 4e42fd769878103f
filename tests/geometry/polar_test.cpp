#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "framework/geometry/point.h"
#include "framework/geometry/polar.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

TEST(Polar, AnglesGrowClockwiseWithToleranceBands) {
  struct Case {
    double x, y, angle;
  };
  const Case cases[] = {
      {1, 0, 0},
      {0, -1, pi / 2},
      {-1, 0, pi},
      {0, 1, 3 * pi / 2},
      {1, -1, pi / 4},
      {1, 1, 7 * pi / 4},
      {-1, 1, 5 * pi / 4},
      // Both coordinates round to 0 at 5 digits.
      {0.000004, 0.000004, 0},
      // Between the zero band and the vertical band: vertical.
      {0.000006, 0, pi / 2},
      {-0.000009, 0, pi / 2},
      {0, 0.00001, 3 * pi / 2},
      // Just outside the vertical band the atan form applies.
      {0.00002, 0, 0},
  };
  for (const Case& c : cases) {
    Archi_polar p(Archi_point(c.x, c.y, 0));
    EXPECT_DOUBLE_EQ(p.angle, c.angle) << c.x << ", " << c.y;
  }
  EXPECT_NEAR(Archi_polar(Archi_point(0.000004, 0.000004, 0)).length, 0.0000056569, 1e-10);
}

TEST(Polar, OnTheXAxisAsTheArcTangentGivesIt) {
  // Either zero for y, either sign and size of x beyond the vertical band: the angle to the bit
  // of the arc tangent form (+0 or -0 along +x, pi along -x).
  for (double x : {1.0, -1.0, 0.00002, -0.00002, 1e-3, -7.5, 1e300, -1e300, 1e308})
    for (double y : {0.0, -0.0}) {
      double angle = std::atan(-y / x);
      if (x < 0.0) angle += pi;
      if (angle < 0.0) angle += 2 * pi;
      const Archi_polar p(Archi_point(x, y, 0));
      EXPECT_EQ(std::bit_cast<uint64_t>(p.angle), std::bit_cast<uint64_t>(angle)) << x << ", " << y;
    }
}

TEST(Polar, HostCoordHasNoHeight) {
  Archi_polar p(host_coord(3, 4));
  EXPECT_DOUBLE_EQ(p.length, 5);
  EXPECT_EQ(p.z, 0.0);
  Archi_polar q(1, 1, 9);
  q = host_coord(1, 0);
  EXPECT_EQ(q.z, 0.0);
  EXPECT_EQ(Archi_polar(host_coord3d(0, 0, 7)).z, 7.0);
}

TEST(Polar, ScalingKeepsTheAngle) {
  Archi_polar p(2, pi / 3, 4);
  EXPECT_EQ(p * 3, Archi_polar(6, pi / 3, 12));
  p *= 3;
  EXPECT_EQ(p, Archi_polar(6, pi / 3, 12));
  EXPECT_EQ(p[0], 6.0);
  EXPECT_EQ(p[1], pi / 3);
  EXPECT_EQ(p[5], 12.0);
}

TEST(Polar, AngleBetweenWithoutAndWithWrap) {
  struct Case {
    double first, second, t;
    bool expected;
  };
  const Case cases[] = {
      {1.0, 2.0, 1.0, true},
      {1.0, 2.0, 1.5, true},
      {1.0, 2.0, 2.0, true},
      {1.0, 2.0, 2.5, false},
      {1.0, 2.0, 0.5, false},
      // Within half a unit of the fifth decimal the end counts.
      {1.0, 2.0, 0.999996, true},
      {1.0, 2.0, 0.99999, false},
      // The ends are rounded the same way.
      {1.000004, 2.0, 1.0, true},
      {1.0, 1.999996, 2.0, true},
      {1.00001, 2.0, 1.0, false},
      // Wrapping through 0.
      {6.0, 0.5, 6.2, true},
      {6.0, 0.5, 0.0, true},
      {6.0, 0.5, 0.3, true},
      {6.0, 0.5, 3.0, false},
      {6.0, 0.5, 5.9, false},
      {6.0, 0.5, 0.500004, true},
  };
  for (const Case& c : cases) {
    Archi_polar t(1, c.t, 0), a(1, c.first, 0), b(1, c.second, 0);
    EXPECT_EQ(t.angle_between(a, b), c.expected) << c.first << ".." << c.second << " @ " << c.t;
  }
}

TEST(Polar, RoundTripExceptInsideTheBands) {
  const Archi_point vectors[] = {{3, 4, 5}, {-2, 7, 0}, {-1, -1, 1}, {5, -0.5, 0}};
  for (const Archi_point& v : vectors) EXPECT_TRUE(near_point(Archi_point(Archi_polar(v)), v));
  // The vertical band turns a tiny x into a tiny -y.
  EXPECT_TRUE(near_point(Archi_point(Archi_polar(Archi_point(0.000006, 0, 0))),
                         Archi_point(0, -0.000006, 0), 1e-15));
  EXPECT_TRUE(near_point(Archi_point(1, 1, 0) + Archi_polar(1, pi / 2, 2), Archi_point(1, 0, 2)));
}

TEST(Polar, IsZeroIsANearZeroTest) {
  EXPECT_TRUE(Archi_polar(0.000001, 0, -0.000001).is_zero());
  EXPECT_FALSE(Archi_polar(0, 0, -4).is_zero());
  EXPECT_FALSE(Archi_polar(0, 0.1, 0).is_zero());
}
