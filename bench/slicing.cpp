// The cut of a loaded model by a plane whose cut meets a number of edges proportional to the
// model's F faces: a comb cut along its length (every side edge crosses the plane) and a lying
// faceted cylinder cut through its axis (rows of vertices on the plane, where edges touch it).
// The model is read once, outside the timing. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_slicing
// Every time(2F) / time(F) should stay at most 2.2: screening, chaining, bridges and the
// polygon's refusal of repeated points all go through indexes instead of scans of the list.

#include <benchmark/benchmark.h>

#include <utility>

#include "bench/model_host.h"
#include "framework/elements/model_3d.h"
#include "tests/kit/model3d_shapes.h"

namespace {

using namespace Archi_frame;

// The model of the body, read once.
class loaded_model {
 public:
  explicit loaded_model(hostsim::model3d::body body) : host_(std::move(body)) {
    loaded_ = model_.load(host_.index(), 6);
  }
  bool loaded() const { return loaded_; }
  const Archi_3d_description& model() const { return model_; }

 private:
  model_host host_;
  Archi_3d_description model_;
  bool loaded_ = false;
};

// F = 250 to 8,000, doubling.
void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t f = 250; f <= 8000; f *= 2) b->Arg(f);
  b->Unit(benchmark::kMillisecond);
}

void cut(benchmark::State& state, const loaded_model& h) {
  if (!h.loaded()) state.SkipWithError("the load failed");
  const Archi_plane plane(Archi_point(-1, 0, 0), Archi_point(1, 0, 0), 2);
  for (auto _ : state) {
    Archi_poly_collection out;
    if (!h.model().add_section_polygons(plane, out, 0) || out.count() != 1)
      state.SkipWithError("the cut did not close into one polygon");
    benchmark::DoNotOptimize(out.count());
  }
}

// 4t + 2 faces.
void comb_cut_along(benchmark::State& state) {
  const loaded_model h(testkit::comb(int32_t((state.range(0) - 2) / 4)));
  cut(state, h);
}
BENCHMARK(comb_cut_along)->Apply(doubling);

// 16 facets around, m segments along: 16 m + 2 faces.
void cylinder_cut_through_axis(benchmark::State& state) {
  const loaded_model h(testkit::lying_cylinder(16, int32_t((state.range(0) - 2) / 16)));
  cut(state, h);
}
BENCHMARK(cylinder_cut_through_axis)->Apply(doubling);

}  // namespace
