/*
 * Checks how matrices act on points, combine with each other and scale, using small hand-worked
 * values.
 */
#include <gtest/gtest.h>

#include "framework/geometry/matrix.h"
#include "framework/geometry/point.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

TEST(Matrix, RotationTurnsClockwise) {
  EXPECT_TRUE(
      near_point(Archi_point(1, 0, 0) * Archi_matrix::rotation(pi / 2), Archi_point(0, -1, 0)));
  EXPECT_TRUE(near_point(Archi_point(1, 0, 5) * Archi_matrix(pi / 2), Archi_point(0, -1, 5)));
}

TEST(Matrix, ProductsComposeRotations) {
  const double pairs[][2] = {{0.3, 1.1}, {-2.0, 0.5}, {pi, pi / 2}};
  for (const auto& ab : pairs) {
    Archi_matrix m = Archi_matrix::rotation(ab[0]) * Archi_matrix::rotation(ab[1]);
    Archi_matrix r = Archi_matrix::rotation(ab[0] + ab[1]);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_NEAR(m.get(i), r.get(i), 1e-12) << i;
  }
}

TEST(Matrix, ProductAppliesTheRightFactorFirst) {
  Archi_matrix flatten_z(1, 0, 0, 0, 1, 0, 0, 0, 0);
  Archi_matrix shear(1, 1, 0, 0, 1, 0, 0, 0, 1);
  Archi_point p(1, 2, 3);
  EXPECT_EQ(p * (shear * flatten_z), (p * flatten_z) * shear);
  // Each coordinate is a row of three constructor values times the point: x is 1*1 + 1*2 + 0*3 =
  // 3, y stays 2 and z is zeroed. Working by columns would give (1, 3, 0).
  EXPECT_EQ(p * (shear * flatten_z), Archi_point(3, 2, 0));
}

TEST(Matrix, GetAndScale) {
  Archi_matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
  // Valid indices run from 0 to 8; the one just past them answers 0 instead of failing.
  EXPECT_EQ(m.get(9), 0.0);
  Archi_matrix d = m * 2;
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(d.get(i), 2.0 * (i + 1));
  // A default matrix is all zeros, not the identity.
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(Archi_matrix().get(i), 0.0);
}
