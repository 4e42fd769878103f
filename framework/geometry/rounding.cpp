#include "framework/geometry/rounding.h"

#include <cmath>

namespace Archi_frame {

namespace {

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
constexpr powers ten = make_powers();

}  // namespace

double rounded_to_digits(double value, uint32_t digits) {
  // Integer powering keeps the scale exact for every digit count in use.
  double p;
  if (digits < 16) {
    p = ten.of[digits];
  } else {
    p = 1.0;
    for (uint32_t i = 0; i < digits; ++i) p *= 10.0;
  }
  return std::floor(value * p + 0.500001) / p;
}

bool equal_to_digits(double a, double b, uint32_t digits) {
  return rounded_to_digits(a, digits) == rounded_to_digits(b, digits);
}

bool greater_to_digits(double a, double b, uint32_t digits) {
  return rounded_to_digits(a, digits) > rounded_to_digits(b, digits);
}

bool less_to_digits(double a, double b, uint32_t digits) {
  return rounded_to_digits(a, digits) < rounded_to_digits(b, digits);
}

int32_t sign_of(double value) {
  if (rounded_to_digits(value, 8) == 0.0) return 1;
  return static_cast<int32_t>(rounded_to_digits(std::fabs(value) / value, 0));
}

}  // namespace Archi_frame
