// The root library's plain blocks (HostRoot_malloc, HostRoot_realloc, HostRoot_free) over the
// accounted memory library, and their faults: a test makes a chosen call of one function answer
// null.
#pragma once
#include <cstdint>
#include <string_view>

namespace hostsim::root_memory {

// The n-th call of the function from now ("HostRoot_malloc" or "HostRoot_realloc"; 1 = the next)
// answers null; 0 makes every call of it fail. A later request for the same function replaces it.
// These are faults of the host's one registry (hostsim/core/faults.h).
void fail_call(std::string_view function, uint64_t nth);
void clear_faults();
// Calls of the function since the fresh host.
uint64_t calls(std::string_view function);
// Forgets the faults and the counts (a fresh host).
void reset();

}  // namespace hostsim::root_memory
