// Test controls of the simulated geometry library's polygon operations: faults and call counts.
// A fresh host forgets both.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hostsim::polygon2d {

// A faulted call appends no result and answers `status`. op is the library function's name
// ("UnifyPolygon2DData" ...), empty for every polygon operation; nth counts the matching calls
// from the injection on (0: every one).
struct fault {
  std::string op;
  uint64_t nth = 0;
  int16_t status = 1;
};
void inject(fault f);
void clear_faults();

// Calls of one library function since the last reset (empty name: all polygon operations).
uint64_t calls(std::string_view op = {});

void reset();

// Status answers of the operations.
constexpr int16_t done = 0;
constexpr int16_t no_result = 1;   // the operation could not make its polygon
constexpr int16_t bad_record = 2;  // an input record is malformed or its outline not simple

}  // namespace hostsim::polygon2d
