// The polygon memo's read and write of one contour of V vertices, in host handles of the
// simulated host. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_polygon_memo
// Every time(2V) / time(V) should stay at most 2.2: the duplicate refusal of the read goes
// through the index of rounded points, so both are linear in V.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "framework/elements/polygon_memo.h"
#include "lines_host.h"

namespace {

using namespace Archi_frame;

class held_outline : public Archi_polygon_memo {
 public:
  bool memo_load() override { return true; }
  bool memo_reload() override { return true; }
  bool memo_read() override { return true; }
  bool memo_fill(host::element_memo_record&) override { return false; }
};

// V vertices on a circle, every tenth edge an arc.
Archi_polygon circle(int64_t v) {
  Archi_polygon p;
  for (int64_t i = 0; i < v; ++i) {
    const double a = 2 * std::numbers::pi * double(i) / double(v);
    p.add_path_point(
        Archi_path_point(Archi_point(100 * std::cos(a), 100 * std::sin(a)), i % 10 ? 0 : 0.01));
  }
  return p;
}

// V = 500 to 16,000, doubling.
void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t v = 500; v <= 16000; v *= 2) b->Arg(v);
  b->Unit(benchmark::kMillisecond);
}

void read_polygon(benchmark::State& state) {
  bench_support::lines_host h(0);
  held_outline source;
  source.set_polygon(circle(state.range(0)));
  host::polygon_counts_record counts;
  host::element_memo_record memo;
  if (!source.write_polygon(counts, memo, false, false)) state.SkipWithError("no memo");
  for (auto _ : state) {
    held_outline read;
    if (!read.read_polygon(counts, memo)) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(read.held_polygon().vertex_count());
  }
  host_dispose_element_memo(memo.data());
}
BENCHMARK(read_polygon)->Apply(doubling);

void write_polygon(benchmark::State& state) {
  bench_support::lines_host h(0);
  held_outline source;
  source.set_polygon(circle(state.range(0)));
  for (auto _ : state) {
    host::polygon_counts_record counts;
    host::element_memo_record memo;
    if (!source.write_polygon(counts, memo, false, false)) state.SkipWithError("the write failed");
    host_dispose_element_memo(memo.data());
  }
}
BENCHMARK(write_polygon)->Apply(doubling);

}  // namespace
