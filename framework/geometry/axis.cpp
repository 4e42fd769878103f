/*
 * Steps an axis index cyclically, the postfix forms built on the prefix ones, and swaps side
 * codes.
 */
#include "framework/geometry/axis.h"

namespace Archi_frame {

Archi_axis& Archi_axis::operator++() {
  value_ = (value_ == 2) ? 0 : value_ + 1;
  return *this;
}

Archi_axis Archi_axis::operator++(int) {
  Archi_axis before = *this;
  ++*this;
  return before;
}

Archi_axis& Archi_axis::operator--() {
  // Zero is tested before subtracting, as unsigned 0 - 1 would give 4294967295.
  value_ = (value_ == 0) ? 2 : value_ - 1;
  return *this;
}

Archi_axis Archi_axis::operator--(int) {
  Archi_axis before = *this;
  --*this;
  return before;
}

uint32_t opposite_side(uint32_t side) {
  if (side == 0) return 0;
  return side == 2 ? 1 : 2;
}

}  // namespace Archi_frame
