#pragma once
// The one rounding rule of the geometry. Every comparison brings both sides to a number
// of decimal digits with rounded_to_digits and then compares exactly.

#include <cstdint>

namespace Archi_frame {

// floor(value * 10^digits + 0.500001) / 10^digits. The addend is not 0.5: a scaled
// fraction of 0.499999 already rounds up, and ties go toward +infinity for negatives too.
double rounded_to_digits(double value, uint32_t digits);

bool equal_to_digits(double a, double b, uint32_t digits);
bool greater_to_digits(double a, double b, uint32_t digits);
bool less_to_digits(double a, double b, uint32_t digits);

// 1 for values that round to 0 at 8 digits and for positive values, -1 for negative ones.
int32_t sign_of(double value);

}  // namespace Archi_frame
