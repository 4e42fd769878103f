/*
 * Pins down the arithmetic of points: rounded equality, unit and normal vectors, angles,
 * projection, conversions and matrix products, with the degenerate inputs of each. EXPECT_EQ on
 * two points goes through their own rounding equality, so it cannot see differences that vanish at
 * six digits; near_point compares within a tolerance instead.
 */
#include <gtest/gtest.h>

#include "framework/geometry/matrix.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polar.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

TEST(Point, EqualityRoundsEachCoordinateToSixDigits) {
  EXPECT_EQ(Archi_point(2.0000004, 0, 0), Archi_point(2, 0, 0));
  EXPECT_NE(Archi_point(2.000001, 0, 0), Archi_point(2, 0, 0));
  EXPECT_NE(Archi_point(0, 0, 0.000001), Archi_point(0, 0, 0));
  EXPECT_TRUE(Archi_point(1, 2, 3).equal_2d(Archi_point(1, 2, 99), 6));
  EXPECT_FALSE(Archi_point(1, 2.00001, 3).equal_2d(Archi_point(1, 2, 3), 6));
  EXPECT_TRUE(Archi_point(1, 2.00001, 3).equal_2d(Archi_point(1, 2, 3), 4));
}

// A length of 0.0000004 rounds to 0, so the result is the zero vector, not (1, 0, 0). unit_2d
// measures in plan only: (3, 4, 12) is divided by 5, not 13, and loses its z.
TEST(Point, UnitGuardsZeroLengthAtSixDigits) {
  EXPECT_EQ(Archi_point(0.0000004, 0, 0).unit(), Archi_point(0, 0, 0));
  EXPECT_EQ(Archi_point(0, 0, 5).unit_2d(), Archi_point(0, 0, 0));
  EXPECT_TRUE(near_point(Archi_point(3, 4, 12).unit(), Archi_point(3 / 13.0, 4 / 13.0, 12 / 13.0)));
  EXPECT_TRUE(near_point(Archi_point(3, 4, 12).unit_2d(), Archi_point(0.6, 0.8, 0)));
}

TEST(Point, NormalIsTheQuarterTurnClockwise) {
  EXPECT_TRUE(near_point(Archi_point(2, 0, 0).normal_vector(), Archi_point(0, -1, 0)));
  EXPECT_TRUE(near_point(Archi_point(0, 3, 0).normal_vector(), Archi_point(1, 0, 0)));
  // normal_vector keeps z in the unit vector before dropping it; the 2D form does not.
  EXPECT_TRUE(near_point(Archi_point(3, 0, 4).normal_vector(), Archi_point(0, -0.6, 0)));
  // In plan (3, 0, 4) has length 3, not 5, so the normal comes out at full unit length.
  EXPECT_TRUE(near_point(Archi_point(3, 0, 4).normal_vector_2d(), Archi_point(0, -1, 0)));
}

TEST(Point, AngleToIsCounterclockwise) {
  struct Case {
    Archi_point to;
    double expected;
  };
  // Results run from 0 up to, but not including, 2 pi. The last two cases fix the order of the
  // checks: equality at six digits gives 0 before the rule for a zero dx can answer 3 pi / 2.
  const Case cases[] = {
      {{1, 0, 0}, 0},
      {{0, 1, 0}, pi / 2},
      {{0, -1, 0}, 3 * pi / 2},
      {{-1, 0, 0}, pi},
      {{1, 1, 0}, pi / 4},
      {{1, -1, 0}, 7 * pi / 4},
      {{-1, -1, 0}, 5 * pi / 4},
      // Same plan position at another height: dx is exactly 0 and dy is not positive.
      {{0, 0, 5}, 3 * pi / 2},
      // Equal at 6 digits.
      {{0, 0, 0.0000001}, 0},
  };
  Archi_point origin;
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(origin.angle_to(c.to), c.expected) << c.to.x();
}

TEST(Point, HostCoordAssignmentDropsHeight) {
  Archi_point p(1, 2, 3);
  p = host_coord(4, 5);
  EXPECT_EQ(p.z(), 0.0);
  EXPECT_EQ(p.x(), 4.0);
  Archi_point q(host_coord(4, 5), 7);
  EXPECT_EQ(q.z(), 7.0);
  host_coord3d c3 = Archi_point(1, 2, 3).to_coord3d();
  EXPECT_EQ(Archi_point(c3), Archi_point(1, 2, 3));
  host_component3d comp;
  comp.set_x(1);
  comp.set_y(2);
  comp.set_z(3);
  EXPECT_EQ(Archi_point(comp), Archi_point(1, 2, 3));
}

// An index other than 0 or 1 reads z, so 7 is not an error.
TEST(Point, AxisIndexingFallsBackToZ) {
  Archi_point p(1, 2, 3);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(p[1], 2.0);
  EXPECT_EQ(p[2], 3.0);
  EXPECT_EQ(p[7], 3.0);
  p[1] = 9;
  EXPECT_EQ(p.y(), 9.0);
}

TEST(Point, ZOnLineInterpolatesByPlanDistance) {
  Archi_point a(0, 0, 0), b(10, 0, 10);
  EXPECT_DOUBLE_EQ(Archi_point(2, 0, 0).z_on_line(a, b), 2.0);
  EXPECT_DOUBLE_EQ(Archi_point(10, 0, 0).z_on_line(a, b), 10.0);
  // A line without plan length has nothing to interpolate over; its own height is returned.
  Archi_point same(3, 3, 4);
  EXPECT_DOUBLE_EQ(Archi_point(8, 8, 0).z_on_line(same, same), 4.0);
}

TEST(Point, ProjectionScalesOthersHeightToo) {
  EXPECT_TRUE(
      near_point(Archi_point(1, 1, 0).projection(Archi_point(2, 0, 0)), Archi_point(1, 0, 0)));
  // The factor comes from plan lengths alone: dot product 2 over squared length 4 gives 0.5, which
  // then scales z from 4 to 2. Counting z in the length would give 2 / 20.
  EXPECT_TRUE(
      near_point(Archi_point(1, 1, 0).projection(Archi_point(0, 2, 4)), Archi_point(0, 1, 2)));
}

TEST(Point, MatrixActsFromTheLeft) {
  // Although written point * matrix, each result is a row times the point: x = 1 * 2 = 2, y = -1 *
  // 1 = -1.
  Archi_matrix m(0, 1, 0, -1, 0, 0, 0, 0, 1);
  EXPECT_EQ(Archi_point(1, 2, 3) * m, Archi_point(2, -1, 3));
  Archi_point p(1, 2, 3);
  p *= m;
  EXPECT_EQ(p, Archi_point(2, -1, 3));
}

// The sweep runs from arm1 to arm2 and includes the arms, so swapping them selects the other 270
// degrees: 45 degrees drops out and 225 comes in. The apex has no direction and is never inside.
TEST(Point, InAngleSweepsCounterclockwise) {
  Archi_point apex(0, 0, 0), arm1(1, 0, 0), arm2(0, 1, 0);
  EXPECT_TRUE(Archi_point(1, 1, 0).in_angle(arm1, apex, arm2));
  EXPECT_FALSE(Archi_point(1, -1, 0).in_angle(arm1, apex, arm2));
  EXPECT_TRUE(Archi_point(1, 0, 0).in_angle(arm1, apex, arm2));
  EXPECT_FALSE(Archi_point(1, 1, 0).in_angle(arm2, apex, arm1));
  EXPECT_TRUE(Archi_point(-1, -1, 0).in_angle(arm2, apex, arm1));
  EXPECT_FALSE(apex.in_angle(arm1, apex, arm2));
}

TEST(Point, ParallelVectorsIncludeOppositeOnes) {
  EXPECT_TRUE(Archi_point(1, 0, 0).is_parallel(Archi_point(-3, 0, 0)));
  EXPECT_TRUE(Archi_point(1, 1, 0).is_parallel(Archi_point(2, 2, 0)));
  EXPECT_FALSE(Archi_point(1, 0, 0).is_parallel(Archi_point(1, 1, 0)));
}

TEST(Point, RoundAndIsZero) {
  Archi_point p(1.23456789, -2.5, 0.0000004);
  p.round(2);
  // EXPECT_EQ would pass even if z stayed at 0.0000004, hence the tight tolerance.
  EXPECT_TRUE(near_point(p, Archi_point(1.23, -2.5, 0), 1e-15));
  // is_zero is looser than equality, which tells 0.000001 from 0.
  EXPECT_TRUE(Archi_point(0.000001, -0.000001, 0).is_zero());
  // A near-zero test: large negative values are not zero.
  EXPECT_FALSE(Archi_point(-5, 0, 0).is_zero());
}
