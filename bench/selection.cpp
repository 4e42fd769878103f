// A set of N picks selected in the host in one call, then read back as the drawing's list.
// Run by hand:
//   tools/bench-ratio.sh build/bench/bench_selection
// Every time(2N) / time(N) should stay at most 2.2.

#include <benchmark/benchmark.h>

#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "lines_host.h"

namespace {

using namespace Archi_frame;
using bench_support::lines_host;

void select_and_list(benchmark::State& state) {
  const int64_t n = state.range(0);
  lines_host h(n);
  Archi_plan plan(nullptr, 0, true);
  Archi_select set(&plan, int32_t(n));
  for (int64_t i = 1; i <= n; ++i)
    if (auto e = plan.get_element_at(int32_t(i), host::line::type)) set.add(e.release(), false);
  for (auto _ : state) {
    plan.leave_list();
    plan.clear_selection();
    if (!set.select_all() || !plan.use_selection() || plan.list_count() != uint32_t(n))
      state.SkipWithError("the selection did not come back whole");
  }
}
BENCHMARK(select_and_list)->Apply(bench_support::doubling);

}  // namespace
