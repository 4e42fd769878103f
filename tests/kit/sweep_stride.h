// The step between the calls (or allocations) that a sweep inside the test's own process
// faults. The plain builds fault every one. Under the sanitizers a run that loads the module takes
// some ten times as long and keeps memory of its own: there these sweeps fault every fourth, the
// first among them, and the fault sweep's sample (kit/forked_sweep.h) faults every operation of
// each scenario at least once.
#pragma once
#include <cstdint>

namespace testkit {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr uint64_t sweep_stride = 4;
#else
inline constexpr uint64_t sweep_stride = 1;
#endif

}  // namespace testkit
