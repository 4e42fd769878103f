/*
 * Checks decimal rounding, the comparisons built on it, and the small helpers for signs, axes and
 * sides. Rounding is slightly biased upwards, and values are rounded before they are compared, so
 * two numbers count as equal when they round to the same decimal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/geometry/axis.h"
#include "framework/geometry/rounding.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::pi;

struct Rounding_case {
  double value;
  uint32_t digits;
  double expected;
};

class Rounding_table : public ::testing::TestWithParam<Rounding_case> {};

TEST_P(Rounding_table, RoundsWithTheLopsidedAddend) {
  const Rounding_case& c = GetParam();
  EXPECT_DOUBLE_EQ(rounded_to_digits(c.value, c.digits), c.expected)
      << c.value << " at " << c.digits << " digits";
}

// The results fit adding 0.500001 to the scaled value and taking the floor. 0.49999901 reaches
// 1.00000001 and gives 1, while 0.4999989 stops at 0.9999999 and gives 0. -2.5 becomes -1.999999,
// whose floor is -2.
INSTANTIATE_TEST_SUITE_P(
    Values, Rounding_table,
    ::testing::Values(Rounding_case{2.0000004, 6, 2.0}, Rounding_case{2.000001, 6, 2.000001},
                      Rounding_case{2.4999995, 6, 2.5}, Rounding_case{-0.0000004, 6, 0.0},
                      Rounding_case{-0.0000006, 6, -0.000001}, Rounding_case{pi, 3, 3.142},
                      Rounding_case{pi, 4, 3.1416},
                      // 0.499999 of a unit already rounds up ...
                      Rounding_case{0.49999901, 0, 1.0}, Rounding_case{0.4999989, 0, 0.0},
                      // ... and negative ties go toward +infinity.
                      Rounding_case{-2.5, 0, -2.0}, Rounding_case{-2.4, 0, -2.0},
                      Rounding_case{-2.6, 0, -3.0}, Rounding_case{12345.678, 0, 12346.0},
                      Rounding_case{1.23456789, 8, 1.23456789}));

TEST(Rounding, ComparisonsRoundBothSidesFirst) {
  EXPECT_TRUE(equal_to_digits(2.0000004, 2.0, 6));
  EXPECT_FALSE(equal_to_digits(2.000001, 2.0, 6));
  // At 5 digits the difference of 0.000001 is a tenth of a unit and rounds away.
  EXPECT_TRUE(equal_to_digits(2.000001, 2.0, 5));
  EXPECT_FALSE(greater_to_digits(2.0000004, 2.0, 6));
  EXPECT_TRUE(greater_to_digits(2.000001, 2.0, 6));
  EXPECT_FALSE(less_to_digits(2.0, 2.0000004, 6));
  EXPECT_TRUE(less_to_digits(-0.0000006, 0.0, 6));
  double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN stays unequal even to itself, so rounding must not turn it into an ordinary number.
  EXPECT_FALSE(equal_to_digits(nan, nan, 6));
  EXPECT_FALSE(equal_to_digits(nan, 1.0, 6));
}

TEST(Rounding, SignOfTreatsTinyValuesAsPositive) {
  EXPECT_EQ(sign_of(0.000000001), 1);
  // There is no result of 0: zero and negative values close to it answer 1, so only clearly
  // negative numbers give -1.
  EXPECT_EQ(sign_of(-0.000000001), 1);
  EXPECT_EQ(sign_of(0.0), 1);
  EXPECT_EQ(sign_of(-3.0), -1);
  EXPECT_EQ(sign_of(7.5), 1);
}

TEST(Axis, StepsWrapAtTheEnds) {
  // The start value 3 is one past the last axis; the first decrement brings it to 2.
  Archi_axis a = 3;
  std::vector<uint32_t> seen;
  for (int i = 0; i < 3; ++i) seen.push_back(--a);
  EXPECT_EQ(seen, (std::vector<uint32_t>{2, 1, 0}));
  // The postfix form returns the old 0 while the axis itself wraps to 2. Going up, 2 wraps to 0.
  Archi_axis before = a--;
  EXPECT_EQ(uint32_t(before), 0u);
  EXPECT_EQ(uint32_t(a), 2u);

  Archi_axis b = 2;
  EXPECT_EQ(uint32_t(b++), 2u);
  EXPECT_EQ(uint32_t(b), 0u);
  EXPECT_EQ(uint32_t(++b), 1u);
}

TEST(Axis, OppositeSideSwapsOneAndTwo) {
  // Side 0 has no opposite and maps to itself; the out-of-range 7 gives 2, as 1 does.
  EXPECT_EQ(opposite_side(0), 0u);
  EXPECT_EQ(opposite_side(1), 2u);
  EXPECT_EQ(opposite_side(2), 1u);
  EXPECT_EQ(opposite_side(7), 2u);
}
