// Wall selection and side assignment through the simulated host: a chain of N walls joined end
// to begin, all selected, one side point. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_wall_select
// Every time(2N) / time(N) should stay at most 2.2, and the host calls per wall the same at
// every N.

#include <benchmark/benchmark.h>

#include <optional>

#include "Src/coverings/wall/wall_select.h"
#include "host/forwarders.h"
#include "host/wall_records.h"
#include "hostsim/core/host.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/elements/walls.h"

namespace {

namespace wl = host::wall;

// A host holding a selected zigzag chain of n walls, the test program's forwarders on it.
class wall_chain {
 public:
  wall_chain(int64_t n, bool call_log) {
    host_.emplace(hostsim::options{.call_log = call_log});
    script_.emplace(*host_);
    hostsim::element_store& store = host_->elements();
    for (int64_t i = 0; i < n; ++i) {
      host::element_record r;
      r.set<host::element_header::type>(wl::type);
      r.set<wl::begin_x>(1.5 * double(i));
      r.set<wl::begin_y>(i % 2 ? 1.0 : 0.0);
      r.set<wl::end_x>(1.5 * double(i + 1));
      r.set<wl::end_y>(i % 2 ? 0.0 : 1.0);
      r.set<wl::thickness>(0.2);
      r.set<wl::height>(3.0);
      hostsim::stored_element& e = store.add(r, {});
      hostsim::wall_stored(store, e);
      host::neig_record neig;
      neig.set<host::neig::type>(1);
      neig.set<host::neig::guid>(e.guid());
      neig.set<host::neig::point>(1);
      store.select(neig, true);
    }
    host::import_table(host_->table().data());
    host::set_token(host_->token());
  }
  ~wall_chain() { host::reset_table(); }
  wall_chain(const wall_chain&) = delete;
  wall_chain& operator=(const wall_chain&) = delete;

  // One command's selection and sides; the number of walls it chained.
  int32_t run() {
    script_->point(3.0, 2.0);
    int32_t count = 0;
    HostHandle entries = nullptr;
    if (!coverings::select_walls(count, entries)) return -1;
    int32_t linked = 0;
    for (int32_t i = 1; i <= count; ++i) linked += coverings::wall_entry_at(entries, i)->next != 0;
    BMKillHandle(&entries);
    return linked + 1;
  }
  std::size_t calls() const { return host_->calls().size(); }

 private:
  std::optional<hostsim::Host> host_;
  std::optional<hostsim::input_script> script_;
};

void selected_and_sided(benchmark::State& state) {
  const int64_t n = state.range(0);
  double calls_per_wall = 0;
  {
    wall_chain logged(n, true);
    const std::size_t before = logged.calls();
    if (logged.run() != n) state.SkipWithError("the chain did not link");
    calls_per_wall = double(logged.calls() - before) / double(n);
  }
  wall_chain chain(n, false);
  for (auto _ : state) benchmark::DoNotOptimize(chain.run());
  state.counters["host_calls_per_wall"] = calls_per_wall;
  state.SetComplexityN(n);
}
BENCHMARK(selected_and_sided)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
