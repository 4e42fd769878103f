// The entry of every polygon operation of the simulated geometry library: the call is counted
// and the test's faults are matched.
#pragma once
#include <cstdint>
#include <optional>

namespace hostsim::polygon2d {

// Counts the call; the status of the first fault that fires, if any.
std::optional<int16_t> enter(const char* op);

}  // namespace hostsim::polygon2d
