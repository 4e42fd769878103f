/*
 * Pins down what a point that also carries a sweep angle and a tag does with those two extras.
 * Construction takes whole turns off the angle, and equality rounds it and leaves the tag out.
 * In-place operators keep both values, while the binary operators and assignment from a plain
 * position start them again from zero.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/geometry/matrix.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polar.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::pi;

TEST(Path_point, AngleIsReducedModuloTwoPi) {
  EXPECT_DOUBLE_EQ(Archi_path_point(Archi_point(1, 2, 3), 7).angle(), 7 - 2 * pi);
  // The sign survives the reduction: 7 leaves about 0.717 and -7 about -0.717.
  EXPECT_DOUBLE_EQ(Archi_path_point(1, 2, 3, -7).angle(), -(7 - 2 * pi));
  EXPECT_EQ(Archi_path_point(Archi_point(), -2 * pi).angle(), 0.0);
  EXPECT_EQ(Archi_path_point(Archi_point(), 2 * pi).angle(), 0.0);
}

// The sweep kept is the remainder of the one given by a full turn, to the bit, whether the
// remainder is worked out or the sweep is already below a turn.
TEST(Path_point, AngleIsTheRemainderToTheBit) {
  const double turn = 2 * pi, inf = std::numeric_limits<double>::infinity();
  for (double a : {0.0, -0.0, 1e-300, -1e-300, 0.5, -3.0, pi, -pi, std::nextafter(turn, 0.0),
                   -std::nextafter(turn, 0.0), turn, -turn, std::nextafter(turn, 7.0), 7.0, -7.0,
                   100.0, -1e300, inf, -inf}) {
    SCOPED_TRACE(a);
    double kept = Archi_path_point(Archi_point(), a).angle(), want = std::fmod(a, turn);
    // An infinite sweep has no remainder, so fmod gives NaN, whose bits are not fixed; only its
    // being NaN is compared.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(kept));
      continue;
    }
    // Bits tell -0.0 from 0.0, which == does not: a sweep of exactly -turn must leave -0.0.
    EXPECT_EQ(std::bit_cast<uint64_t>(kept), std::bit_cast<uint64_t>(want));
  }
  EXPECT_TRUE(std::isnan(Archi_path_point(Archi_point(), std::nan("")).angle()));
}

TEST(Path_point, EqualityRoundsAnglesAndIgnoresTags) {
  Archi_point p(1, 2, 3);
  // Both angles round to 0.123456 at six digits.
  EXPECT_EQ(Archi_path_point(p, 0.1234564), Archi_path_point(p, 0.1234559));
  EXPECT_NE(Archi_path_point(p, 0.1), Archi_path_point(p, 0.2));
  EXPECT_EQ(Archi_path_point(p, 0.5, 1), Archi_path_point(p, 0.5, 9));
  EXPECT_NE(Archi_path_point(p, 0.5), Archi_path_point(Archi_point(1, 2, 3.1), 0.5));
  // Against a plain point only the position counts.
  EXPECT_TRUE(Archi_path_point(p, 0.5) == p);
}

TEST(Path_point, AssignmentAndArithmetic) {
  Archi_path_point pp(Archi_point(1, 1, 1), 1.0, 5);
  Archi_path_point moved = pp;
  moved += Archi_point(1, 0, 0);
  EXPECT_EQ(moved.angle(), 1.0);
  EXPECT_EQ(moved.tag(), 5u);
  EXPECT_EQ(static_cast<const Archi_point&>(moved), Archi_point(2, 1, 1));
  Archi_path_point sum = pp + Archi_point(1, 0, 0);
  EXPECT_EQ(sum.angle(), 0.0);
  EXPECT_EQ(sum.tag(), 0u);
  Archi_path_point scaled = pp;
  scaled *= 2.0;
  scaled *= Archi_matrix(0, 1, 0, -1, 0, 0, 0, 0, 1);
  EXPECT_EQ(scaled.tag(), 5u);
  // Doubling gives (2, 2, 2); the matrix then sends (x, y) to (y, -x), a quarter turn clockwise.
  EXPECT_EQ(static_cast<const Archi_point&>(scaled), Archi_point(2, -2, 2));
  EXPECT_EQ((pp * 3.0).tag(), 0u);
  EXPECT_EQ((pp / 2.0).angle(), 0.0);
  EXPECT_EQ((pp - Archi_point(1, 1, 1)).tag(), 0u);

  Archi_path_point assigned = pp;
  assigned = Archi_point(4, 4, 4);
  EXPECT_EQ(assigned.angle(), 0.0);
  EXPECT_EQ(assigned.tag(), 0u);
  assigned = host_coord(1, 2);
  // z was 4 before this assignment, so a two-coordinate source must reset it and not leave it
  // alone.
  EXPECT_EQ(assigned.z(), 0.0);
  assigned = Archi_polar(2, pi / 2, 1);
  // Polar angles run clockwise, as matrix rotations do: a quarter turn at radius 2 lands on y =
  // -2.
  EXPECT_NEAR(assigned.y(), -2, 1e-12);
  Archi_path_point copied;
  copied = pp;
  EXPECT_EQ(copied.tag(), 5u);
  EXPECT_EQ(copied.angle(), 1.0);
}
