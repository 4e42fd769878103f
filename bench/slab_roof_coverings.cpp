// "Slab Coverings..." through the simulated host, run by the benchmark's own copy of the covering
// code: N selected slabs (plain rectangles, or with an arc edge) each get a covering, then one
// edit batch moves every slab and rebuilds every covering. The project holds fixed other content
// (columns and objects), once and ten times as much. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_slab_roof_coverings
// Every time(2N) / time(N) should stay at most 2.2, the host calls per covering the same at every
// N, and the times of the larger project within 1.2 x of the smaller one's.

#include <benchmark/benchmark.h>

#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/host_accessory.h"
#include "Src/settings/covering_settings.h"
#include "framework/app/event.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/library_records.h"
#include "host/records.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/user_actions.h"

namespace {

namespace eh = host::element_header;
namespace hp = host::parameter;
namespace ua = hostsim::user_actions;

// One accessory serves the whole process, made on first use. The commands and the element events
// both go to it, so anything it remembers carries over from one project to the next.
host_accessory& shell() {
  static host_accessory task;
  return task;
}
// A plain function, since the host takes a function pointer and no object; it wraps the raw
// notification and passes it on to the shared accessory.
int32_t shell_handler(const void* notification) {
  Archi_frame::Archi_element_event event(notification);
  shell().on_element_event(event);
  return 0;
}

// The settings of a slab covering: an object with the slab part's parameters.
int32_t slab_settings(int32_t, host::element_record& record, host::element_memo_record& memo) {
  const char* singles[] = {"ac_accessory_debug", "ac_thickness", "ac_top_mat",  "ac_bottom_mat",
                           "ac_side_mat",        "ac_slab_pen",  "ac_cont_pen", "ac_back_pen",
                           "ac_fill_pen",        "ac_fill_type", "ac_line_type"};
  // The eleven single values come first and two array parameters follow, which makes 13 records:
  // index 11 is ac_coords and index 12 is ac_whole_poly.
  const std::size_t n = std::size(singles) + 2;
  HostHandle list = BMAllocateHandle(int32_t(hp::size * n), 2, 0);
  for (std::size_t i = 0; i < n; ++i) {
    char* r = *list + i * hp::size;
    host::write<hp::type_code>(r, 4);
    const char* name = i < std::size(singles) ? singles[i]
                       : i == n - 2           ? "ac_coords"
                                              : "ac_whole_poly";
    // The terminator is not copied, so the end of the name depends on the zero bytes already in
    // the record.
    std::memcpy(r + hp::name_offset, name, std::strlen(name));
    if (i < std::size(singles)) continue;
    const int32_t columns = i == n - 2 ? 3 : 8;
    host::write<hp::type_modifier>(r, hp::array_modifier);
    host::write<hp::rows>(r, 1);
    host::write<hp::columns>(r, columns);
    // Each array gets a handle of its own with one row of 8-byte cells, 24 bytes for the 3 columns
    // of ac_coords and 64 for the 8 of ac_whole_poly. The size must agree with the rows and
    // columns written above.
    host::write<hp::array>(r, BMAllocateHandle(8 * columns, 2, 0));
  }
  record.clear();
  record.set<eh::type>(6);
  record.set<eh::variation>('VSCV');
  record.set<eh::layer>(1);
  record.set<host::field<uint32_t, 264>>(1);
  memo.clear();
  // Nothing is freed here: the list and its two arrays leave with the memo and belong to the
  // caller.
  memo.set<host::element_memo::parameters>(list);
  return 1;
}

// A host holding n selected slabs and other content, the add-on loaded.
class slab_project {
 public:
  // The order matters: the elements are stored and selected first, then the add-on is loaded, and
  // the handler is installed only after the forwarders point at this host, because that call goes
  // through them.
  slab_project(int64_t n, bool arcs, int64_t others, bool call_log) {
    host_.emplace(hostsim::options{.call_log = call_log});
    hostsim::element_store& store = host_->elements();
    for (int64_t i = 0; i < others; ++i) {
      host::element_record r;
      r.set<eh::type>(i % 2 ? 2u : 6u);
      r.set<eh::layer>(1);
      store.add(r, {});
    }
    for (int64_t i = 0; i < n; ++i) {
      const double x = 10 * double(i);
      // Entry 0 is a placeholder, as the corners count from 1, and the last entry repeats the
      // first corner to close the outline. Slab 2 runs (20,0), (24,0), (24,3), (20,3), (20,0); the
      // step of 10 leaves a gap of 6 between neighbours.
      const double points[6][2] = {{0, 0}, {x, 0}, {x + 4, 0}, {x + 4, 3}, {x, 3}, {x, 0}};
      std::vector<unsigned char> coords(sizeof points);
      std::memcpy(coords.data(), points, sizeof points);
      // The contour ends at coordinate 5, the closing point; entry 0 is again a placeholder. Both
      // must match the counts of 5 coordinates and 1 contour written to the record below.
      const uint32_t ends[2] = {0, 5};
      std::vector<unsigned char> contour_ends(sizeof ends);
      std::memcpy(contour_ends.data(), ends, sizeof ends);
      std::vector<unsigned char> arc_records;
      if (arcs) {
        // The arc replaces the edge from corner 2 to corner 3, the side at x + 4, with a quarter
        // turn. Its record is two 4-byte corner numbers followed by the 8-byte angle, 16 bytes in
        // all.
        const int32_t edge[2] = {2, 3};
        const double sweep = std::numbers::pi / 2;
        arc_records.resize(16);
        std::memcpy(arc_records.data(), edge, 8);
        std::memcpy(arc_records.data() + 8, &sweep, 8);
      }
      host::element_record r;
      r.set<eh::type>(8);
      r.set<eh::layer>(1);
      const int32_t counts[3] = {5, 1, arcs ? 1 : 0};
      std::memcpy(r.data() + 208, counts, sizeof counts);
      hostsim::stored_element& slab =
          store.add(r, {{host::element_memo::coords::offset, coords},
                        {host::element_memo::contour_ends::offset, contour_ends},
                        {host::element_memo::arcs::offset, arc_records}});
      host::neig_record neig;
      neig.set<host::neig::type>(15);
      neig.set<host::neig::guid>(slab.guid());
      neig.set<host::neig::point>(uint16_t(1));
      store.select(slab, neig);
      slabs_.push_back(slab.guid());
    }
    ok_ = host_->load(ARCHI_ADDON_MODULE);
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    // This is a process-wide setting, so it must be put back when the project ends; until then the
    // command takes its settings from slab_settings.
    coverings::covering_settings_chooser() = &slab_settings;
    ok_ = ok_ && host_install_element_event_handler(&shell_handler) == host::no_error;
  }
  // The body runs before host_ is destroyed, so the add-on is unloaded while its host still
  // exists, and the forwarders are cleared before the table they point at goes away.
  ~slab_project() {
    coverings::covering_settings_chooser() = &choose_covering_settings;
    if (host_->loaded()) host_->unload();
    host::reset_table();
  }
  slab_project(const slab_project&) = delete;
  slab_project& operator=(const slab_project&) = delete;

  bool ok() const { return ok_; }
  // The menu event is built by hand and given straight to the shared accessory, so the benchmark's
  // own covering code runs and not the loaded module's.
  bool command() {
    host::menu_params_record params;
    params.set<host::menu_params::menu_list>(int16_t(32500));
    params.set<host::menu_params::item_index>(int16_t(3));
    Archi_frame::Archi_menu_event event(params.data());
    return shell().on_menu_command(event) && host_->elements().count(6) >= int32_t(slabs_.size());
  }
  // Only the slabs are named in the edit; the coverings follow through the notifications the host
  // sends for this one batch.
  bool edit_all() {
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    drag.set<host::edit_params::second_x>(1);
    return ua::edit(*host_, slabs_, drag);
  }
  std::size_t calls() const { return host_->calls().size(); }

 private:
  std::optional<hostsim::Host> host_;
  std::vector<host::guid> slabs_;
  bool ok_ = false;
};

// range(0) slabs, range(1) 1 with arc edges, range(2) the other elements.
template <bool Edit>
void slab_coverings(benchmark::State& state) {
  const int64_t n = state.range(0), others = state.range(2);
  const bool arcs = state.range(1) != 0;
  double calls_per_covering = 0;
  {
    // The logged project lives in its own scope because the forwarders and the settings chooser
    // are global: if it outlived the start of a timed project, its destructor would clear them
    // under that project.
    slab_project logged(n, arcs, others, true);
    const std::size_t before = logged.calls();
    if (!logged.ok() || !logged.command()) state.SkipWithError("the logged command failed");
    const std::size_t after_command = logged.calls();
    if (Edit && !logged.edit_all()) state.SkipWithError("the logged edit failed");
    // Calls made while building the project are left out, as the first count is taken after it.
    // With 500 slabs and counts of 100 before and 10,100 after the command, the command's figure
    // is 20; the edit's figure starts from the count after the command.
    calls_per_covering =
        double((Edit ? logged.calls() - after_command : after_command - before)) / double(n);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<slab_project> project;
    project.emplace(n, arcs, others, false);
    if (!project->ok()) state.SkipWithError("the project was not made");
    // For the edit benchmark the covering command is only preparation, so it runs while the timer
    // is stopped.
    if (Edit && !project->command()) state.SkipWithError("the slabs were not covered");
    state.ResumeTiming();
    if (!(Edit ? project->edit_all() : project->command())) state.SkipWithError("the run failed");
    state.PauseTiming();
    // Each pass needs a new project, since a run leaves its slabs covered or moved. It is
    // destroyed here, with the timer stopped, so that its global state is cleared before the next
    // one sets it.
    project.reset();
    state.ResumeTiming();
  }
  state.counters["host_calls_per_covering"] = calls_per_covering;
}
void sizes(benchmark::internal::Benchmark* b) {
  // N varies fastest, so neighbouring results differ by a doubling of N alone: 5 sizes for each of
  // the 4 pairs of arcs and others, 20 runs per benchmark.
  for (int64_t others : {2000, 20000})
    for (int64_t arcs : {0, 1})
      for (int64_t n = 500; n <= 8000; n *= 2) b->Args({n, arcs, others});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(slab_coverings<false>)->Name("command")->Apply(sizes);
BENCHMARK(slab_coverings<true>)->Name("edit_batch")->Apply(sizes);

}  // namespace
