/*
 * Near-zero values are answered first, so the division giving the sign never meets zero.
 */
#include "framework/geometry/rounding.h"

#include <cmath>

namespace Archi_frame {

int32_t sign_of(double value) {
  if (rounded_to_digits(value, 8) == 0.0) return 1;
  return static_cast<int32_t>(rounded_to_digits(std::fabs(value) / value, 0));
}

}  // namespace Archi_frame
