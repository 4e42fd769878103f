#pragma once
// Axis selector and side codes.

#include <cstdint>

namespace Archi_frame {

// 0 selects x, 1 y, 2 z; indexing a point with any other value gives z.
class Archi_axis {
 public:
  Archi_axis(uint32_t value = 0) : value_(value) {}
  operator uint32_t() const { return value_; }

  // Stepping wraps 2 -> 0 upward and 0 -> 2 downward; other values move by one.
  Archi_axis& operator++();
  Archi_axis operator++(int);
  Archi_axis& operator--();
  Archi_axis operator--(int);

 private:
  uint32_t value_;
};

// Side codes: 0 on the line, 1 right of the direction of travel (y up), 2 left.
// 0 stays 0, 2 gives 1 and every other non-zero code gives 2.
uint32_t opposite_side(uint32_t side);

}  // namespace Archi_frame
