// The openings of one wall with K of them, collected and merged into its face outline through
// the simulated host, as one rebuild runs them. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_wall_openings
// straight: doors and windows by turns on a straight wall the host models; curved: windows in
// the face of a curved wall's model. Every time(2K) / time(K) should stay at most 2.2, and the
// counter host_calls_per_opening the same at every K. *_preread: the model's components already
// in the rebuild's cache, the host not asked for them; the same ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <vector>

#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/notches.h"
#include "Src/coverings/wall/wall_openings.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/core/host.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/elements/walls.h"

namespace {

namespace eh = host::element_header;
namespace wl = host::wall;
namespace op = host::opening;

constexpr double radius = 40;

// A host holding one wall with k openings, 2 apart along it.
class openings_host {
 public:
  openings_host(int64_t k, bool curved, bool call_log) : curved_(curved) {
    host::reset_table();
    host_.emplace(hostsim::options{.call_log = call_log});
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    hostsim::element_store& store = host_->elements();
    const double length = 2.0 * double(k) + 1;
    host::element_record w;
    w.set<eh::type>(wl::type);
    w.set<wl::height>(3.0);
    w.set<wl::thickness>(0.3);
    w.set<wl::end_thickness>(0.3);
    if (curved) {
      const double sweep = length / radius;
      w.set<wl::begin_x>(radius);
      w.set<wl::end_x>(radius * std::cos(sweep));
      w.set<wl::end_y>(radius * std::sin(sweep));
      w.set<wl::arc_angle>(sweep);
    } else {
      w.set<wl::end_x>(length);
    }
    hostsim::stored_element& e = store.add(w, {});
    hostsim::wall_stored(store, e);
    wall_ = e.record.full();
    for (int64_t i = 0; i < k; ++i) {
      host::element_record o;
      const bool door = !curved && i % 2;
      o.set<eh::type>(door ? op::door_type : op::window_type);
      o.set<op::owner>(e.guid());
      o.set<op::location>(1.5 + 2.0 * double(i));
      o.set<op::width>(1.0);
      o.set<op::sill>(door ? 0.0 : 1.0);
      o.set<op::height>(door ? 2.0 : 1.0);
      store.add(o, {});
    }
    if (curved) hostsim::model3d::seed(e.guid(), {curved_face(k, length)});
  }
  ~openings_host() { host::reset_table(); }
  openings_host(const openings_host&) = delete;
  openings_host& operator=(const openings_host&) = delete;

  // One rebuild's openings and notches; the number of opening polygons. With keep set the
  // model's answers stay in the rebuild's cache for the next run.
  int32_t run(bool keep) {
    coverings::model_cache& cache = coverings::rebuild_model_cache();
    if (!keep) cache.clear();
    if (!coverings::open_wall_tables()) return -1;
    const coverings::side_line sl = coverings::covering_side_line(true, wall_);
    host::info_3d_record info;
    host_element_get_3d_info(1, wall_.get<eh::index>(), info.data());
    coverings::collect_openings(wall_, true, sl.side, sl.end, sl.begin, sl.centre, sl.r1, 1.0, 0.0,
                                info.data());
    const coverings::face_line face{sl.begin, sl.end, sl.centre, sl.r1};
    coverings::face_outline& o = coverings::wall_tables().outline;
    if (coverings::trace_face_outline(wall_.get<eh::index>(), face, 3, 0, false, info.data(), o) ==
        0)
      coverings::merge_openings_into_outline(curved_, 0);
    const int32_t n = coverings::wall_tables().openings.count;
    coverings::close_wall_tables();
    return n;
  }
  std::size_t calls() const { return host_->calls().size(); }

 private:
  // The face of a curved wall on its reference circle: its outline faceted every 0.5 along the
  // arc and a square hole for each window.
  static hostsim::model3d::body curved_face(int64_t k, double length) {
    hostsim::model3d::mesh_builder b;
    auto v = [&](double s, double z) {
      const double a = s / radius;
      return b.add_vertex(radius * std::cos(a), radius * std::sin(a), z);
    };
    std::vector<std::vector<int32_t>> loops(1);
    const int64_t steps = int64_t(length / 0.5);
    for (int64_t i = 0; i <= steps; ++i) loops[0].push_back(v(double(i) * length / steps, 0));
    for (int64_t i = steps; i >= 0; --i) loops[0].push_back(v(double(i) * length / steps, 3));
    for (int64_t i = 0; i < k; ++i) {
      const double lo = 1.0 + 2.0 * double(i) + 0.01, hi = lo + 0.98;
      loops.push_back({v(lo, 1.01), v(hi, 1.01), v(hi, 1.99), v(lo, 1.99)});
    }
    b.add_face(loops, {1, 0, 0}, 1);
    return b.take();
  }

  bool curved_;
  host::element_record wall_;
  std::optional<hostsim::Host> host_;
};

void measure(benchmark::State& state, bool curved, bool preread) {
  const int64_t k = state.range(0);
  double calls_per_opening = 0;
  {
    openings_host logged(k, curved, true);
    const std::size_t before = logged.calls();
    if (logged.run(false) < k) state.SkipWithError("openings missing");
    calls_per_opening = double(logged.calls() - before) / double(k);
  }
  openings_host h(k, curved, false);
  if (preread) h.run(false);
  for (auto _ : state) benchmark::DoNotOptimize(h.run(preread));
  coverings::rebuild_model_cache().clear();
  state.counters["host_calls_per_opening"] = calls_per_opening;
  state.SetComplexityN(k);
}

void straight(benchmark::State& state) { measure(state, false, false); }
void straight_preread(benchmark::State& state) { measure(state, false, true); }
void curved(benchmark::State& state) { measure(state, true, false); }
void curved_preread(benchmark::State& state) { measure(state, true, true); }

BENCHMARK(straight)->RangeMultiplier(2)->Range(4, 64)->Unit(benchmark::kMicrosecond);
BENCHMARK(straight_preread)->RangeMultiplier(2)->Range(4, 64)->Unit(benchmark::kMicrosecond);
BENCHMARK(curved)->RangeMultiplier(2)->Range(4, 64)->Unit(benchmark::kMicrosecond);
BENCHMARK(curved_preread)->RangeMultiplier(2)->Range(4, 64)->Unit(benchmark::kMicrosecond);

}  // namespace
