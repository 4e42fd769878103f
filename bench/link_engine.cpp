// The link engine through the simulated host, with the tests' covering kind on slabs (the
// module of tests/kit/link_engine_module): N slabs with one covering each, all copied in one
// notification batch, then all edited in one batch (every covering rebuilt as a new object).
// And the row writers of the parameter lists, R rows into one array. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_link_engine
// Every time(2N) / time(N) and time(2R) / time(R) should stay at most 2.2, and the host calls
// per slab the same at every N.

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/library_records.h"
#include "hostsim/elements/links.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/user_actions.h"

namespace {

namespace eh = host::element_header;
namespace ua = hostsim::user_actions;

// A host holding n slabs, each covered on its first side by the test module.
class covered_slabs {
 public:
  covered_slabs(int64_t n, bool call_log) {
    host_.emplace(hostsim::options{.call_log = call_log});
    for (int64_t i = 0; i < n; ++i) {
      host::element_record r;
      r.set<eh::type>(8);
      r.set<eh::layer>(1);
      std::vector<unsigned char> coords(16 * 5, 0);
      const double x = 10 * double(i);
      const double points[4][2] = {{x, 0}, {x + 4, 0}, {x + 4, 3}, {x, 0}};
      for (int k = 0; k < 4; ++k) std::memcpy(coords.data() + 16 * (k + 1), points[k], 16);
      slabs_.push_back(
          host_->elements().add(r, {{host::element_memo::coords::offset, coords}}).guid());
    }
    ok_ = host_->load(ARCHI_LINK_ENGINE_MODULE) && host_->menu_command(32500, 3).has_value();
    for (const host::guid& s : slabs_) {
      everything_.push_back(s);
      for (const auto& l : hostsim::element_links::from(s)) everything_.push_back(l.to);
    }
  }
  ~covered_slabs() {
    if (host_->loaded()) host_->unload();
  }
  covered_slabs(const covered_slabs&) = delete;
  covered_slabs& operator=(const covered_slabs&) = delete;

  bool ok() const { return ok_ && everything_.size() == 2 * slabs_.size(); }
  // The copy of every slab with its covering in one batch, then an edit of every slab in one.
  bool copy_then_change() {
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    drag.set<host::edit_params::second_x>(1);
    return ua::copy(*host_, everything_) && ua::edit(*host_, slabs_, drag);
  }
  std::size_t calls() const { return host_->calls().size(); }

 private:
  std::optional<hostsim::Host> host_;
  std::vector<host::guid> slabs_, everything_;
  bool ok_ = false;
};

void copied_then_changed(benchmark::State& state) {
  const int64_t n = state.range(0);
  // One logged run outside the timing counts the add-on's host calls.
  double calls_per_slab = 0;
  {
    covered_slabs logged(n, true);
    const std::size_t before = logged.calls();
    if (!logged.ok() || !logged.copy_then_change()) state.SkipWithError("the logged run failed");
    calls_per_slab = double(logged.calls() - before) / double(n);
  }
  uint64_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<covered_slabs> project;
    project.emplace(n, false);
    if (!project->ok()) state.SkipWithError("the slabs were not covered");
    const uint64_t before = hostsim::memory::bytes_moved();
    state.ResumeTiming();
    if (!project->copy_then_change()) state.SkipWithError("a batch was not delivered");
    state.PauseTiming();
    moved += hostsim::memory::bytes_moved() - before;
    project.reset();
    state.ResumeTiming();
  }
  state.counters["host_calls_per_slab"] = calls_per_slab;
  state.counters["bytes_moved"] =
      benchmark::Counter(double(moved), benchmark::Counter::kAvgIterations);
}
void slabs(benchmark::internal::Benchmark* b) {
  for (int64_t n = 500; n <= 8000; n *= 2) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(copied_then_changed)->Apply(slabs);

// One 1 x 2 array parameter among a few others, as a covering's list holds its outline.
class outline_list {
 public:
  outline_list() {
    host_.emplace(hostsim::options{});
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    list_ = BMAllocateHandle(int32_t(4 * host::parameter::size), 2, 0);
    const char* names[] = {"ac_thickness", "ac_material", "ac_level", "ac_coords"};
    for (int i = 0; i < 4; ++i) {
      char* r = *list_ + i * host::parameter::size;
      host::write<host::parameter::type_code>(r, 4);
      std::memcpy(r + host::parameter::name_offset, names[i], std::strlen(names[i]));
    }
    char* coords = *list_ + 3 * host::parameter::size;
    host::write<host::parameter::type_modifier>(coords, host::parameter::array_modifier);
    host::write<host::parameter::rows>(coords, 1);
    host::write<host::parameter::columns>(coords, 2);
    host::write<host::parameter::array>(coords, BMAllocateHandle(16, 2, 0));
    memo_.set<host::element_memo::parameters>(list_);
  }
  ~outline_list() {
    coverings::release_parameter_list(list_);
    host_.reset();
    host::reset_table();
  }
  outline_list(const outline_list&) = delete;
  outline_list& operator=(const outline_list&) = delete;
  HostHandle list() { return list_; }
  void* memo() { return memo_.data(); }

 private:
  std::optional<hostsim::Host> host_;
  HostHandle list_ = nullptr;
  host::element_memo_record memo_;
};

void rows(benchmark::internal::Benchmark* b) {
  for (int64_t r = 10; r <= 1440; r *= 2) b->Arg(r);
  b->Unit(benchmark::kMicrosecond);
}

void outline_rows(benchmark::State& state) {
  const int32_t r = int32_t(state.range(0));
  uint64_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<outline_list> list;
    list.emplace();
    const uint64_t before = hostsim::memory::bytes_moved();
    state.ResumeTiming();
    int32_t cache = -1;
    for (int32_t row = 0; row < r; ++row)
      if (coverings::set_array_row2(list->list(), cache, "ac_coords", row, row, -row) != 0)
        state.SkipWithError("a row was refused");
    state.PauseTiming();
    moved += hostsim::memory::bytes_moved() - before;
    list.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_moved"] =
      benchmark::Counter(double(moved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(outline_rows)->Apply(rows);

void outline_cells(benchmark::State& state) {
  const int32_t r = int32_t(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<outline_list> list;
    list.emplace();
    state.ResumeTiming();
    for (int32_t row = 1; row <= r; ++row) {
      coverings::set_memo_array_cell(list->memo(), "ac_coords", row, 1, row);
      coverings::set_memo_array_cell(list->memo(), "ac_coords", row, 2, -row);
    }
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(outline_cells)->Apply(rows);

}  // namespace
