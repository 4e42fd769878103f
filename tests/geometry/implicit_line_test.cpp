/*
 * Checks lines held as a*x + b*y + c = 0 against literal expected values, from building them out
 * of two points to meeting, shifting and testing them. A table drives the construction test, while
 * the later tests build their own lines and feed derived ones back in, so a perpendicular is also
 * checked against its source. Failures arrive as exceptions: Bad_line when the points give no
 * direction, No_intersect_err for parallels or a crossing outside a segment's box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/base/errors.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/segment.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

// The coefficients carry the direction, so swapping the points flips their signs. From (1,1) to
// (3,5), a = 1/2, b = -1/4 and c = -0.25, which gives 0 at both points; axis-parallel rows have 0
// and 1 or -1 whatever the length.
struct Line_case {
  const char* name;
  Archi_point p1, p2;
  double a, b, c, angle;
};

class Line_construction : public ::testing::TestWithParam<Line_case> {};

// Adding 2 pi before fmod keeps its argument positive: for west the reverse has angle 0, and 0 -
// pi + 2 pi gives pi rather than -pi.
TEST_P(Line_construction, CoefficientsAndAngle) {
  const Line_case& t = GetParam();
  Archi_implicit_line line(t.p1, t.p2);
  EXPECT_DOUBLE_EQ(line.a, t.a);
  EXPECT_DOUBLE_EQ(line.b, t.b);
  EXPECT_DOUBLE_EQ(line.c, t.c);
  EXPECT_DOUBLE_EQ(line.angle(), t.angle);
  // The opposite sense differs by pi.
  EXPECT_NEAR(std::fmod((-line).angle() - line.angle() + 2 * pi, 2 * pi), pi, 1e-12);
}

// The row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Line_construction,
    ::testing::Values(
        Line_case{"east", {0, 0, 0}, {2, 0, 0}, 0, -1, 0, 0},
        Line_case{"west", {2, 0, 0}, {0, 0, 0}, 0, 1, 0, pi},
        Line_case{"north", {0, 0, 0}, {0, 3, 0}, 1, 0, 0, pi / 2},
        Line_case{"south", {0, 3, 0}, {0, 0, 0}, -1, 0, 0, 3 * pi / 2},
        Line_case{"oblique", {1, 1, 0}, {3, 5, 0}, 0.5, -0.25, -0.25, std::atan(2.0)},
        Line_case{"southwest", {3, 5, 0}, {1, 1, 0}, -0.5, 0.25, 0.25, std::atan(2.0) + pi}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Implicit_line, CoincidentPointsAtEightDigitsAreABadLine) {
  // 4e-9 rounds to 0 at 8 digits, while 1e-8 is one whole step and still defines a line.
  EXPECT_THROW(Archi_implicit_line(Archi_point(0, 0, 0), Archi_point(0.000000004, 0, 0)), Bad_line);
  EXPECT_NO_THROW(Archi_implicit_line(Archi_point(0, 0, 0), Archi_point(0.00000001, 0, 0)));
  // Caught through the bases as well.
  EXPECT_THROW(Archi_implicit_line(Archi_point(1, 1, 0), Archi_point(1, 1, 5)), Geometry_err);
  // With a and b both 0 there is no direction to take a side of.
  EXPECT_THROW(Archi_implicit_line(0, 0, 1).side(Archi_point(1, 1, 0)), ::Archi_err);
}

TEST(Implicit_line, SideIsTheSameForALineAndItsReverse) {
  struct Case {
    Archi_point p1, p2, p;
    uint32_t side;
  };
  // Side 1 is where the equation is negative once its first nonzero coefficient is made positive,
  // 2 the opposite, 0 on the line. For the upward line x = 0, the point at x = -1 gives 1 in
  // either sense.
  const Case cases[] = {
      {{0, 0, 0}, {0, 3, 0}, {-1, 1, 0}, 1},          {{0, 0, 0}, {0, 3, 0}, {1, 1, 0}, 2},
      {{0, 0, 0}, {0, 3, 0}, {0.000000001, 2, 0}, 0}, {{0, 0, 0}, {2, 0, 0}, {5, -1, 0}, 1},
      {{0, 0, 0}, {2, 0, 0}, {5, 1, 0}, 2},           {{1, 1, 0}, {3, 5, 0}, {3, 1, 0}, 2},
      {{1, 1, 0}, {3, 5, 0}, {1, 3, 0}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Archi_implicit_line(c.p1, c.p2).side(c.p), c.side) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(Archi_implicit_line(c.p2, c.p1).side(c.p), c.side) << "reversed";
  }
}

TEST(Implicit_line, IntersectionOfLines) {
  Archi_implicit_line oblique({1, 1, 0}, {3, 5, 0});
  Archi_implicit_line axis({0, 0, 0}, {2, 0, 0});
  EXPECT_TRUE(near_point(oblique.intersection(axis), Archi_point(0.5, 0, 0)));
  EXPECT_TRUE(near_point(axis.intersection(oblique), Archi_point(0.5, 0, 0)));
  Archi_implicit_line parallel({0, 1, 0}, {7, 1, 0});
  EXPECT_THROW(axis.intersection(parallel), No_intersect_err);
  EXPECT_THROW(axis.intersection(-parallel), No_intersect_err);
  EXPECT_THROW(oblique.intersection(Archi_implicit_line({0, 0, 0}, {-1, -2, 0})), No_intersect_err);
}

TEST(Implicit_line, IntersectionWithASegmentChecksItsBox) {
  Archi_implicit_line axis({0, 0, 0}, {2, 0, 0});
  EXPECT_TRUE(near_point(axis.intersection(Archi_point(1, -1, 3), Archi_point(1, 1, 3)),
                         Archi_point(1, 0, 0)));
  // The carrying line x = 1 does cross the axis at (1,0), but the box spans y from 1 to 2.
  EXPECT_THROW(axis.intersection(Archi_point(1, 1, 0), Archi_point(1, 2, 0)), No_intersect_err);
  EXPECT_THROW(axis.intersection(Archi_point(1, 1, 0), Archi_point(1, 1, 0)), Bad_line);
  // The box border counts.
  EXPECT_NO_THROW(axis.intersection(Archi_point(1, 0, 0), Archi_point(1, 2, 0)));
}

TEST(Implicit_line, DerivedLinesAndPoints) {
  Archi_implicit_line axis(0, -1, 0);
  Archi_implicit_line perp = axis.perp(Archi_point(3, 4, 0));
  EXPECT_DOUBLE_EQ(perp.a, -1);
  EXPECT_DOUBLE_EQ(perp.b, 0);
  EXPECT_DOUBLE_EQ(perp.c, 3);
  Archi_implicit_line para = perp.para(Archi_point(3, 4, 0));
  EXPECT_DOUBLE_EQ(para.a, -1);
  EXPECT_DOUBLE_EQ(para.b, 0);
  EXPECT_DOUBLE_EQ(para.c, 3);
  Archi_implicit_line para_axis = axis.para(Archi_point(3, 4, 0));
  EXPECT_DOUBLE_EQ(para_axis.c, 4);
  EXPECT_TRUE(axis.is_perpendicular(perp));
  EXPECT_TRUE(axis.is_parallel(para_axis));
  // At x = 0 the equation leaves y = -c/b = -1; the vertical line below has b = 0, so its point
  // comes from x = -c/a = 3.
  EXPECT_TRUE(
      near_point(Archi_implicit_line(0.5, -0.25, -0.25).any_point(), Archi_point(0, -1, 0)));
  EXPECT_TRUE(near_point(perp.any_point(), Archi_point(3, 0, 0)));
  Archi_implicit_line east({0, 0, 0}, {2, 0, 0});
  // The point moves parallel to the line, not away from it: x drops from 3 to 1 and y stays 4.
  EXPECT_TRUE(near_point(east.offset_point(Archi_point(3, 4, 0), 2), Archi_point(1, 4, 0)));
  EXPECT_TRUE(east < Archi_implicit_line({0, 0, 0}, {0, 1, 0}));
}

TEST(Implicit_line, ContainsAtFiveDigits) {
  Archi_implicit_line east({0, 0, 0}, {2, 0, 0});
  EXPECT_TRUE(east.contains(Archi_point(7, 0.000004, 0)));
  EXPECT_FALSE(east.contains(Archi_point(7, 0.00001, 0)));
  Archi_implicit_line oblique({1, 1, 0}, {3, 5, 0});
  EXPECT_TRUE(oblique.contains(Archi_point(2, 3, 0)));
  EXPECT_FALSE(oblique.contains(Archi_point(2, 3.001, 0)));
}
