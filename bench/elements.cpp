// The drawing's walk and its GUID lookups over N lines in the simulated host. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_elements
// Every time(2N) / time(N) should stay at most 2.2: both are linear in N.

#include <benchmark/benchmark.h>

#include "framework/elements/plan.h"
#include "lines_host.h"

namespace {

using namespace Archi_frame;
using bench_support::lines_host;

void walk(benchmark::State& state) {
  lines_host h(state.range(0));
  Archi_plan plan(nullptr, 0, true);
  for (auto _ : state) {
    int64_t seen = 0;
    for (bool on = plan.first(); on; on = plan.next())
      if (auto e = plan.get_current()) ++seen;
    if (seen != state.range(0)) state.SkipWithError("the walk missed lines");
  }
}
BENCHMARK(walk)->Apply(bench_support::doubling);

void guid_lookups(benchmark::State& state) {
  lines_host h(state.range(0));
  Archi_plan plan(nullptr, 0, true);
  for (auto _ : state) {
    int64_t found = 0;
    for (const host::guid& g : h.guids())
      if (auto e = plan.get_element(g, host::line::type)) ++found;
    if (found != state.range(0)) state.SkipWithError("a lookup failed");
  }
}
BENCHMARK(guid_lookups)->Apply(bench_support::doubling);

}  // namespace
