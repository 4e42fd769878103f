// Test view of the simulated geometry library's start and release.
#pragma once
#include <cstdint>

namespace hostsim::geometry_library {

// Starts since the last release (0 once released).
int32_t starts();
// A fresh host: no start.
void reset();

}  // namespace hostsim::geometry_library
