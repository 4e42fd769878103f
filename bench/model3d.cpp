// Reading and copying one body of F faces, a faceted prism whose faces share their edges and
// vertices, through the simulated host. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_model3d
// Every time(2F) / time(F) should stay at most 2.2: edges and vertices already read are found
// through the body's index maps, and the clean-up finds a face's neighbour among its edge's
// faces, so both are linear in F.

#include <benchmark/benchmark.h>

#include <optional>

#include "framework/elements/model_3d.h"
#include "host/forwarders.h"
#include "hostsim/elements.h"
#include "hostsim/host.h"
#include "tests/kit/model3d_shapes.h"

namespace {

using namespace Archi_frame;

// A fresh host holding one object whose model is the prism of F faces.
class prism_host {
 public:
  explicit prism_host(int64_t faces) {
    host::reset_table();
    host_.emplace();
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    host::element_record r;
    r.set<host::element_header::type>(6);
    const auto& e = host_->elements().add(r, {});
    index_ = e.index();
    hostsim::model3d::seed(e.guid(), {testkit::prism(int32_t(faces - 2))});
  }
  ~prism_host() {
    host_.reset();
    host::reset_table();
  }
  prism_host(const prism_host&) = delete;
  prism_host& operator=(const prism_host&) = delete;
  int32_t index() const { return index_; }

 private:
  std::optional<hostsim::Host> host_;
  int32_t index_ = 0;
};

// F = 250 to 8,000, doubling.
void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t f = 250; f <= 8000; f *= 2) b->Arg(f);
  b->Unit(benchmark::kMillisecond);
}

void load_body(benchmark::State& state) {
  prism_host h(state.range(0));
  for (auto _ : state) {
    Archi_3d_description d;
    if (!d.load(h.index(), 6)) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(d.bodies().size());
  }
}
BENCHMARK(load_body)->Apply(doubling);

void copy_body(benchmark::State& state) {
  prism_host h(state.range(0));
  Archi_3d_description d;
  if (!d.load(h.index(), 6) || d.bodies().size() != 1) state.SkipWithError("the load failed");
  for (auto _ : state) {
    Archi_3d_body copy(d.bodies()[0]);
    benchmark::DoNotOptimize(copy.edges().size());
  }
}
BENCHMARK(copy_body)->Apply(doubling);

}  // namespace
