// Dialog coordinates are the host's 16-bit integers; framework boxes hold doubles.
#pragma once
#include <cmath>
#include <cstdint>

namespace Archi_frame {

// Truncates toward zero and keeps the low 16 bits, as the host's integer conversion would; a
// value no integer holds (NaN, infinite, beyond 64 bits) gives 0.
inline int16_t to_dialog_units(double v) {
  if (!(std::fabs(v) < 9.2e18)) return 0;
  return static_cast<int16_t>(static_cast<int64_t>(v));
}

}  // namespace Archi_frame
