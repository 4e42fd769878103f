// The comparisons of rounded values answer as comparing the rounded values themselves
// (rounded_to_digits, the rule's division included) on values at and around the rounding steps'
// edges, on neighbouring steps, where the step counts reach 2^52 and beyond, and on zeros of
// both signs, infinities and values that are not numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/geometry/rounding.h"

using namespace Archi_frame;

namespace {

// Values around the edges of the steps of 10^-digits: k steps plus about half a step, nudged by a
// few units in the last place, and their neighbours.
std::vector<double> values_near_steps(std::mt19937_64& rng, uint32_t digits) {
  double p = std::pow(10.0, static_cast<double>(digits));
  std::uniform_int_distribution<int64_t> small(-3000, 3000);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> out;
  for (double k : {0.0, 1.0, -1.0, 2.0, 7.0, -12.0}) out.push_back(k / p);
  for (int i = 0; i < 60; ++i) {
    double k = static_cast<double>(small(rng));
    for (double half : {0.499999, 0.4999989, 0.4999991, 0.5, -0.500001, -0.4999991, 0.0}) {
      double v = (k + half) / p;
      out.push_back(v);
      out.push_back(std::nextafter(v, 1e300));
      out.push_back(std::nextafter(v, -1e300));
    }
    out.push_back((k + unit(rng)) / p);
  }
  // Where the step counts reach 2^52, and beyond, where neighbouring counts can meet in one
  // quotient: runs of neighbouring values.
  double edge = 4503599627370496.0 / p;
  for (double f : {1.0, -1.0, 0.999999999, 1.0000001, 1.5, 2.0, -3.0, 5.5, 11.0, 1e6})
    for (double v = edge * f, i = 0; i < 12; ++i, v = std::nextafter(v, 1e300)) out.push_back(v);
  return out;
}

TEST(identical_rounding, comparisons_answer_as_the_rounded_values_compare) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::mt19937_64 rng(16);
  for (uint32_t digits : {0u, 1u, 3u, 5u, 6u, 8u, 12u, 15u, 16u, 18u}) {
    SCOPED_TRACE("digits " + std::to_string(digits));
    std::vector<double> values = values_near_steps(rng, digits);
    for (double v : {0.0, -0.0, inf, -inf, nan, 5e-324, -5e-324, 1e300, -1e300})
      values.push_back(v);
    auto r = [digits](double v) { return rounded_to_digits(v, digits); };
    // Every value against its neighbours in the list and against a few drawn at random.
    std::uniform_int_distribution<size_t> any(0, values.size() - 1);
    for (size_t i = 0; i < values.size(); ++i) {
      double a = values[i];
      ASSERT_EQ(rounds_to_zero(a, digits), r(a) == 0.0) << a;
      for (size_t j : {i, i + 1, i + 2, i + 3, any(rng), any(rng)}) {
        if (j >= values.size()) continue;
        double b = values[j];
        ASSERT_EQ(equal_to_digits(a, b, digits), r(a) == r(b)) << a << " " << b;
        ASSERT_EQ(greater_to_digits(a, b, digits), r(a) > r(b)) << a << " " << b;
        ASSERT_EQ(less_to_digits(a, b, digits), r(a) < r(b)) << a << " " << b;
        ASSERT_EQ(at_least_to_digits(a, b, digits), r(a) >= r(b)) << a << " " << b;
        ASSERT_EQ(at_least_to_digits(b, a, digits), r(b) >= r(a)) << a << " " << b;
      }
    }
  }
}

}  // namespace
