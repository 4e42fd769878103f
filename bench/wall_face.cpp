// The face outline of one curved wall whose face has S vertices, traced from its 3D model.
// Run by hand:
//   tools/bench-ratio.sh build/bench/bench_wall_face
// trace_preread: the model's components already in the rebuild's cache, so the host is not
// asked; time(2S) / time(S) should stay at most 2.2, the next edge being found through the
// vertex index. trace_with_host: every component asked of the simulated host once; the counter
// host_calls should grow linearly with S.
// collect_junctions: one wall with J walls standing on its face, their junctions collected;
// time(2J) / time(J) at most 2.2, host_calls (two reads per joining wall) linear in J.

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <vector>

#include "Src/coverings/wall/face_ends.h"
#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/walls.h"
#include "tests/kit/face_bodies.h"
#include "tests/kit/joined_walls.h"

namespace {

using namespace coverings;

constexpr double radius = 8;

// A fresh host holding one wall whose model is a curved slab with S face vertices.
class curved_wall_host {
 public:
  explicit curved_wall_host(int64_t vertices) {
    host::reset_table();
    host_.emplace();
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    host::element_record r;
    r.set<host::element_header::type>(host::wall::type);
    const auto& e = host_->elements().add(r, {});
    index_ = e.index();
    const int64_t half = vertices / 2;
    const double length = 0.9 * 2 * 3.141592653589793 * radius;
    std::vector<testkit::outline_corner> outline;
    for (int64_t i = 0; i < half; ++i)
      outline.push_back({length * double(i) / double(half - 1), 0});
    for (int64_t i = half - 1; i >= 0; --i)
      outline.push_back({length * double(i) / double(half - 1), 3});
    hostsim::model3d::seed(e.guid(),
                           {testkit::extruded_face(outline, testkit::curved_place(radius))});
    face_ = {{radius, 0, 0},
             {radius * std::cos(length / radius), radius * std::sin(length / radius), 0},
             {0, 0, 0},
             radius};
  }
  ~curved_wall_host() {
    rebuild_model_cache().clear();
    host_.reset();
    host::reset_table();
  }
  curved_wall_host(const curved_wall_host&) = delete;
  curved_wall_host& operator=(const curved_wall_host&) = delete;

  int32_t trace() {
    face_outline out;
    out.create();
    host::info_3d_record info;
    const int32_t code = trace_face_outline(index_, face_, 3, 0, true, info.data(), out);
    out.release();
    return code;
  }

 private:
  std::optional<hostsim::Host> host_;
  int32_t index_ = 0;
  face_line face_;
};

// S = 36 to 1,440 face vertices (2 x 18 to 2 x 720).
void vertex_counts(benchmark::internal::Benchmark* b) {
  for (int64_t s = 36; s <= 1440; s *= 2) b->Arg(s);
  b->Arg(1440);
  b->Unit(benchmark::kMicrosecond);
}

void trace_preread(benchmark::State& state) {
  curved_wall_host h(state.range(0));
  rebuild_model_cache().clear();
  if (h.trace() != 0) state.SkipWithError("the trace failed");
  const uint64_t before = rebuild_model_cache().host_reads();
  for (auto _ : state) benchmark::DoNotOptimize(h.trace());
  if (rebuild_model_cache().host_reads() != before) state.SkipWithError("the host was asked");
}
BENCHMARK(trace_preread)->Apply(vertex_counts);

void trace_with_host(benchmark::State& state) {
  curved_wall_host h(state.range(0));
  uint64_t calls = 0;
  for (auto _ : state) {
    rebuild_model_cache().clear();
    benchmark::DoNotOptimize(h.trace());
    calls = rebuild_model_cache().host_reads();
  }
  state.counters["host_calls"] = double(calls);
}
BENCHMARK(trace_with_host)->Apply(vertex_counts);

// A fresh host holding a wall along x with J walls standing on its face, 4 m apart.
class joined_wall_host {
 public:
  explicit joined_wall_host(int64_t joins) {
    host::reset_table();
    host_.emplace();
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    const double length = 4 * double(joins) + 4;
    const host::guid g = add(0, 0, length, 0);
    for (int64_t k = 0; k < joins; ++k) add(2 + 4 * double(k), -3, 2 + 4 * double(k), 0);
    open_wall_tables();
    host::element_record w;
    read_joined_wall(g, w, joins_);
    line_ = covering_side_line(true, w);
  }
  ~joined_wall_host() {
    close_wall_tables();
    host_.reset();
    host::reset_table();
  }
  joined_wall_host(const joined_wall_host&) = delete;
  joined_wall_host& operator=(const joined_wall_host&) = delete;

  int32_t collect() {
    wall_tables().junctions.count = 0;
    return collect_junctions(joins_, line_.begin, line_.end, line_.begin, line_.end, line_.centre,
                             line_.r1, line_.side != 0);
  }

 private:
  host::guid add(double x1, double y1, double x2, double y2) {
    return testkit::add_joined_wall(host_->elements(), {x1, y1, x2, y2});
  }
  std::optional<hostsim::Host> host_;
  wall_connections joins_;
  side_line line_;
};

void join_counts(benchmark::internal::Benchmark* b) {
  for (int64_t j = 1; j <= 32; j *= 2) b->Arg(j);
  b->Unit(benchmark::kMicrosecond);
}

void junctions(benchmark::State& state) {
  joined_wall_host h(state.range(0));
  hostsim::faults::set_call_log(true);
  const std::size_t before = hostsim::faults::calls().size();
  if (h.collect() != 0 || wall_tables().junctions.count != state.range(0))
    state.SkipWithError("the junctions were not all found");
  state.counters["host_calls"] = double(hostsim::faults::calls().size() - before);
  hostsim::faults::set_call_log(false);
  for (auto _ : state) benchmark::DoNotOptimize(h.collect());
}
BENCHMARK(junctions)->Apply(join_counts);

}  // namespace
