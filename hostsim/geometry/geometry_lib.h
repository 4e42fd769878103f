// The simulated geometry library's start and release, as a test reads them.
#pragma once
#include <cstdint>

namespace hostsim::geometry {

// Starts since the last release (0: released, or never started).
int32_t starts();
// A fresh host: no start.
void reset();

}  // namespace hostsim::geometry
