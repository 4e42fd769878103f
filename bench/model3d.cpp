// Reading and copying one body of F faces, a faceted prism whose faces share their edges and
// vertices, through the simulated host. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_model3d
// Every time(2F) / time(F) should stay at most 2.2: edges and vertices already read are found
// through the body's index maps, and the clean-up finds a face's neighbour among its edge's
// faces, so both are linear in F.

#include <benchmark/benchmark.h>

#include "bench/model_host.h"
#include "framework/elements/model_3d.h"
#include "tests/kit/model3d_shapes.h"

namespace {

using namespace Archi_frame;

// A fresh host holding one object whose model is the prism of F faces.
model_host prism_host(int64_t faces) { return model_host(testkit::prism(int32_t(faces - 2))); }

// F = 250 to 8,000, doubling.
void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t f = 250; f <= 8000; f *= 2) b->Arg(f);
  b->Unit(benchmark::kMillisecond);
}

void load_body(benchmark::State& state) {
  const model_host h(prism_host(state.range(0)));
  for (auto _ : state) {
    Archi_3d_description d;
    if (!d.load(h.index(), 6)) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(d.bodies().size());
  }
}
BENCHMARK(load_body)->Apply(doubling);

void copy_body(benchmark::State& state) {
  const model_host h(prism_host(state.range(0)));
  Archi_3d_description d;
  if (!d.load(h.index(), 6) || d.bodies().size() != 1) state.SkipWithError("the load failed");
  for (auto _ : state) {
    Archi_3d_body copy(d.bodies()[0]);
    benchmark::DoNotOptimize(copy.edges().size());
  }
}
BENCHMARK(copy_body)->Apply(doubling);

}  // namespace
