// "Wall Coverings..." through the simulated host, run by the benchmark's own copy of the covering
// code, on a generated grid of square rooms (L joins at the grid's corners, T joins along its
// edges, X joins inside), each wall with K windows: the command over N walls (K = 2), the command
// over a fixed N with K = 4 ... 32, an edit batch moving all N covered walls and one editing every
// other wall, and the command over 100 walls of projects of 1,000 and 10,000 walls. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_wall_coverings
// Every time(2N) / time(N) should stay at most 2.2, the host calls per covering the same at every
// N, calls(2K) / calls(K) at most 2.2, the 100-wall command as fast (within 1.2 x) in both
// projects, and "rebuilds" equal to "expected_rebuilds": each wall of the batch once, and each
// covered neighbour outside the batch once for every list of a batch wall that names it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/host_accessory.h"
#include "Src/settings/covering_settings.h"
#include "framework/app/event.h"
#include "framework/base/guid_set.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/library_records.h"
#include "host/records.h"
#include "host/wall_records.h"
#include "hostsim/core/host.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/elements/user_actions.h"
#include "hostsim/elements/wall_joins.h"
#include "hostsim/elements/walls.h"

namespace {

namespace eh = host::element_header;
namespace hp = host::parameter;
namespace wl = host::wall;
namespace ua = hostsim::user_actions;

host_accessory& shell() {
  static host_accessory task;
  return task;
}
int32_t shell_handler(const void* notification) {
  Archi_frame::Archi_element_event event(notification);
  shell().on_element_event(event);
  return 0;
}

// The settings of a wall covering: an object with the wall part's parameters.
int32_t wall_settings(int32_t, host::element_record& record, host::element_memo_record& memo) {
  const char* singles[] = {"ac_accessory_debug", "ac_refside",   "ac_wall_radius", "ac_wall_resol",
                           "ac_wall_length",     "BEGA",         "ENDA",           "ac_wall_height",
                           "ac_wall_thk1",       "ac_wall_thk2", "ac_left_mat",    "ac_right_mat",
                           "ac_edge_mat",        "ac_wall_pen",  "ac_cont_pen",    "ac_back_pen",
                           "ac_fill_pen",        "ac_fill_type", "ac_line_type"};
  const char* arrays[] = {"ac_angles", "ac_side_poly", "ac_wd_poly", "ac_bot_poly", "ac_top_poly"};
  const std::size_t n = std::size(singles) + std::size(arrays);
  HostHandle list = BMAllocateHandle(int32_t(hp::size * n), 2, 0);
  for (std::size_t i = 0; i < n; ++i) {
    char* r = *list + i * hp::size;
    host::write<hp::type_code>(r, 4);
    const bool single = i < std::size(singles);
    const char* name = single ? singles[i] : arrays[i - std::size(singles)];
    std::memcpy(r + hp::name_offset, name, std::strlen(name));
    if (single) continue;
    host::write<hp::type_modifier>(r, hp::array_modifier);
    host::write<hp::rows>(r, 1);
    host::write<hp::columns>(r, 2);
    host::write<hp::array>(r, BMAllocateHandle(16, 2, 0));
  }
  record.clear();
  record.set<eh::type>(6);
  record.set<eh::variation>('VWCV');
  record.set<eh::layer>(1);
  record.set<host::field<uint32_t, 264>>(1);
  memo.clear();
  memo.set<host::element_memo::parameters>(list);
  return 1;
}

// A host holding a grid of `walls` walls of 4 m rooms, each wall with k windows, the first
// `selected` of them selected, the add-on loaded.
class wall_project {
 public:
  wall_project(int64_t walls, int64_t selected, int64_t k, bool call_log) {
    host_.emplace(hostsim::options{.call_log = call_log});
    hostsim::element_store& store = host_->elements();
    // Nodes w x w: rows of horizontal walls, then columns of vertical ones, until enough.
    const int64_t w = int64_t(std::ceil(std::sqrt(double(walls) / 2.0))) + 1;
    for (int64_t j = 0; j < w && int64_t(walls_.size()) < walls; ++j)
      for (int64_t i = 0; i + 1 < w && int64_t(walls_.size()) < walls; ++i) {
        add_wall(store, 4.0 * double(i), 4.0 * double(j), 4.0 * double(i + 1), 4.0 * double(j), k);
        if (int64_t(walls_.size()) < walls)
          add_wall(store, 4.0 * double(j), 4.0 * double(i), 4.0 * double(j), 4.0 * double(i + 1),
                   k);
      }
    for (int64_t i = 0; i < selected && i < int64_t(walls_.size()); ++i) {
      host::neig_record neig;
      neig.set<host::neig::type>(1);
      neig.set<host::neig::guid>(walls_[std::size_t(i)]);
      neig.set<host::neig::point>(uint16_t(1));
      store.select(neig, true);
      selected_.push_back(walls_[std::size_t(i)]);
    }
    ok_ = host_->load(ARCHI_ADDON_MODULE);
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    coverings::covering_settings_chooser() = &wall_settings;
    ok_ = ok_ && host_install_element_event_handler(&shell_handler) == host::no_error;
    input_.emplace(*host_);
  }
  ~wall_project() {
    input_.reset();
    coverings::covering_settings_chooser() = &choose_covering_settings;
    if (host_->loaded()) host_->unload();
    host::reset_table();
  }
  wall_project(const wall_project&) = delete;
  wall_project& operator=(const wall_project&) = delete;

  bool ok() const { return ok_; }
  bool command() {
    input_->point(-1, -1);
    host::menu_params_record params;
    params.set<host::menu_params::menu_list>(int16_t(32500));
    params.set<host::menu_params::item_index>(int16_t(4));
    Archi_frame::Archi_menu_event event(params.data());
    return shell().on_menu_command(event) &&
           host_->elements().count(6) >= int32_t(selected_.size());
  }
  // All selected walls moved by 1 m, or every other one edited in place.
  bool edit(bool every_other) {
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    if (!every_other) {
      drag.set<host::edit_params::second_x>(1);
      return ua::edit(*host_, selected_, drag);
    }
    std::vector<host::guid> half;
    for (std::size_t i = 0; i < selected_.size(); i += 2) half.push_back(selected_[i]);
    return ua::edit(*host_, half, drag);
  }
  // The rebuilds the rules give for a batch of these walls, all of them covered.
  int64_t expected_rebuilds(bool every_other) {
    guid_set batch;
    for (std::size_t i = 0; i < selected_.size(); i += every_other ? 2 : 1)
      batch.insert(selected_[i]);
    const guid_set covered(selected_.begin(), selected_.end());
    int64_t n = int64_t(batch.size());
    for (const host::guid& g : batch) {
      const auto r =
          hostsim::wall_joins::relations_of(host_->elements(), *host_->elements().find(g));
      for (const auto* list : {&r.at_begin, &r.at_end, &r.stands_on, &r.standing, &r.crossing})
        for (const auto& j : *list) n += !batch.count(j.wall) && covered.count(j.wall) ? 1 : 0;
    }
    return n;
  }
  int64_t coverings_made() { return host_->elements().count(6); }
  std::size_t calls() const { return host_->calls().size(); }

 private:
  void add_wall(hostsim::element_store& store, double x1, double y1, double x2, double y2,
                int64_t k) {
    host::element_record r;
    r.set<eh::type>(wl::type);
    r.set<eh::layer>(1);
    hostsim::wall_defaults(r);
    r.set<wl::begin_x>(x1);
    r.set<wl::begin_y>(y1);
    r.set<wl::end_x>(x2);
    r.set<wl::end_y>(y2);
    hostsim::stored_element& wall = store.add(r, {});
    hostsim::wall_stored(store, wall);
    const host::guid g = wall.guid();
    walls_.push_back(g);
    const double spacing = 4.0 / double(k + 1);
    for (int64_t i = 1; i <= k; ++i) {
      host::element_record o;
      o.set<eh::type>(host::opening::window_type);
      o.set<eh::layer>(1);
      hostsim::wall_defaults(o);
      o.set<host::opening::owner>(g);
      o.set<host::opening::location>(spacing * double(i));
      o.set<host::opening::width>(spacing / 2);
      hostsim::stored_element& e = store.add(o, {});
      hostsim::wall_stored(store, e);
    }
  }

  std::optional<hostsim::Host> host_;
  std::optional<hostsim::input_script> input_;
  std::vector<host::guid> walls_, selected_;
  bool ok_ = false;
};

// range(0) walls in the project, range(1) selected, range(2) windows per wall.
void command(benchmark::State& state) {
  const int64_t walls = state.range(0), n = state.range(1), k = state.range(2);
  double calls_per_covering = 0;
  {
    wall_project logged(walls, n, k, true);
    const std::size_t before = logged.calls();
    if (!logged.ok() || !logged.command()) state.SkipWithError("the logged command failed");
    calls_per_covering = double(logged.calls() - before) / double(n);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<wall_project> project;
    project.emplace(walls, n, k, false);
    if (!project->ok()) state.SkipWithError("the project was not made");
    state.ResumeTiming();
    if (!project->command()) state.SkipWithError("the run failed");
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
  state.counters["host_calls_per_covering"] = calls_per_covering;
}

// range(0) walls, all covered; range(1) 1: every other wall edited in place, 0: all moved.
void edit_batch(benchmark::State& state) {
  const int64_t n = state.range(0);
  const bool every_other = state.range(1) != 0;
  double rebuilds = 0, expected = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<wall_project> project;
    project.emplace(n, n, 2, false);
    if (!project->ok() || !project->command()) state.SkipWithError("the walls were not covered");
    expected = double(project->expected_rebuilds(every_other));
    const int64_t before = project->coverings_made();
    state.ResumeTiming();
    if (!project->edit(every_other)) state.SkipWithError("the run failed");
    state.PauseTiming();
    rebuilds = double(project->coverings_made() - before);
    project.reset();
    state.ResumeTiming();
  }
  state.counters["rebuilds"] = rebuilds;
  state.counters["expected_rebuilds"] = expected;
}

void walls_n(benchmark::internal::Benchmark* b) {
  for (int64_t n = 625; n <= 10000; n *= 2) b->Args({n, n, 2});
  b->Unit(benchmark::kMillisecond);
}
void windows_k(benchmark::internal::Benchmark* b) {
  for (int64_t k = 4; k <= 32; k *= 2) b->Args({625, 625, k});
  b->Unit(benchmark::kMillisecond);
}
void projects(benchmark::internal::Benchmark* b) {
  for (int64_t walls : {1000, 10000}) b->Args({walls, 100, 2});
  b->Unit(benchmark::kMillisecond);
}
void batches(benchmark::internal::Benchmark* b) {
  for (int64_t every_other : {0, 1})
    for (int64_t n = 625; n <= 10000; n *= 2) b->Args({n, every_other});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(command)->Name("command_n")->Apply(walls_n);
BENCHMARK(command)->Name("command_k")->Apply(windows_k);
BENCHMARK(command)->Name("command_100_walls")->Apply(projects);
BENCHMARK(edit_batch)->Name("edit_batch")->Apply(batches);

}  // namespace
