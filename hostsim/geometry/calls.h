// The entry of every polygon operation of the simulated geometry library: the call is counted,
// and a faulted call's status is chosen.
#pragma once
#include <cstdint>

#include "hostsim/core/library_call.h"

namespace hostsim::polygon2d {

// Counts one call of an operation.
void count_call(const char* op);
// What a faulted operation answers: its own status for a code that is one (1 to 32767), else
// no result.
int16_t faulted_status(const library_call& call);

}  // namespace hostsim::polygon2d
