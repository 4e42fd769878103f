#pragma once
// The one rounding rule of the geometry. Every comparison brings both sides to a number
// of decimal digits with rounded_to_digits and then compares exactly.

#include <cmath>
#include <cstdint>

namespace Archi_frame {

namespace rounding_detail {

// 10^d by repeated multiplication, as the rule powers it, for the digit counts in use (every one
// exact, so worked out before the program runs).
struct powers {
  double of[16];
};
constexpr powers make_powers() {
  powers t{};
  double p = 1.0;
  for (double& v : t.of) {
    v = p;
    p *= 10.0;
  }
  return t;
}
inline constexpr powers ten = make_powers();

// Integer powering keeps the scale exact for every digit count in use.
inline double power_of_ten(uint32_t digits) {
  if (digits < 16) return ten.of[digits];
  double p = 1.0;
  for (uint32_t i = 0; i < digits; ++i) p *= 10.0;
  return p;
}

// The whole number of steps of 10^-digits that rounded_to_digits divides by the power.
inline double steps(double value, double power) { return std::floor(value * power + 0.500001); }

// Below 2^52 steps the division keeps step counts apart and in order: counts a and b < a give
// quotients at least 1/10^d apart, and each quotient's rounding error is under half of that (its
// unit in the last place is below 1/10^d), so comparing the counts answers as comparing the
// rounded values. Beyond, and for values that are not numbers, the quotients are compared.
inline constexpr double exact_steps = 4503599627370496.0;
inline bool both_exact(double a, double b) {
  return std::fabs(a) < exact_steps && std::fabs(b) < exact_steps;
}

}  // namespace rounding_detail

// floor(value * 10^digits + 0.500001) / 10^digits. The addend is not 0.5: a scaled
// fraction of 0.499999 already rounds up, and ties go toward +infinity for negatives too.
inline double rounded_to_digits(double value, uint32_t digits) {
  double p = rounding_detail::power_of_ten(digits);
  return rounding_detail::steps(value, p) / p;
}

// The comparisons of rounded values; on the hot paths they skip the division where it cannot
// change the answer.
inline bool equal_to_digits(double a, double b, uint32_t digits) {
  double p = rounding_detail::power_of_ten(digits);
  double sa = rounding_detail::steps(a, p), sb = rounding_detail::steps(b, p);
  if (rounding_detail::both_exact(sa, sb)) return sa == sb;
  return sa / p == sb / p;
}
inline bool greater_to_digits(double a, double b, uint32_t digits) {
  double p = rounding_detail::power_of_ten(digits);
  double sa = rounding_detail::steps(a, p), sb = rounding_detail::steps(b, p);
  if (rounding_detail::both_exact(sa, sb)) return sa > sb;
  return sa / p > sb / p;
}
inline bool less_to_digits(double a, double b, uint32_t digits) {
  return greater_to_digits(b, a, digits);
}
// rounded a >= rounded b; false when either is not a number.
inline bool at_least_to_digits(double a, double b, uint32_t digits) {
  double p = rounding_detail::power_of_ten(digits);
  double sa = rounding_detail::steps(a, p), sb = rounding_detail::steps(b, p);
  if (rounding_detail::both_exact(sa, sb)) return sa >= sb;
  return sa / p >= sb / p;
}
// rounded_to_digits(value, digits) == 0: no step is 0 after the division, and 0 steps stay 0.
inline bool rounds_to_zero(double value, uint32_t digits) {
  return rounding_detail::steps(value, rounding_detail::power_of_ten(digits)) == 0.0;
}

// 1 for values that round to 0 at 8 digits and for positive values, -1 for negative ones.
int32_t sign_of(double value);

}  // namespace Archi_frame
