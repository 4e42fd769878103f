// Test controls of the simulated geometry library's polygon operations: call counts. (Faults
// of the operations are faults of the host's one registry, hostsim/core/faults.h: a faulted
// operation appends no result and answers the fault's code as its status when the code is one,
// else status 1.) A fresh host forgets the counts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hostsim::polygon2d {

// Calls of one library function since the last reset (empty name: all polygon operations).
uint64_t calls(std::string_view op = {});

void reset();

// Status answers of the operations.
constexpr int16_t done = 0;
constexpr int16_t no_result = 1;   // the operation could not make its polygon
constexpr int16_t bad_record = 2;  // an input record is malformed or its outline not simple

}  // namespace hostsim::polygon2d
