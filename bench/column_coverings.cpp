// "Column Coverings..." through the simulated host: N selected columns covered in one command,
// in a project with no other observed element and with 20,000 observed; then one batch moving
// the N columns, alone and with their coverings selected too. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_column_coverings
// Every time(2N) / time(N) should stay at most 2.2, the host calls per covering the same at
// every N, and the command with 20,000 observed elements within 1.2 times the one without.

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "host/column_records.h"
#include "host/construction_records.h"
#include "host/drafting_records.h"
#include "host/element_records.h"
#include "host/records.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "hostsim/elements/user_actions.h"

namespace {

namespace eh = host::element_header;
namespace co = host::column;
namespace ua = hostsim::user_actions;

// A host holding n selected columns and `observed` observed lines, the add-on loaded.
class column_project {
 public:
  // Fills the store in a fixed order: observed lines first, then the columns, each put in the
  // selection, and the add-on loaded last onto the finished project. The call log is switched on
  // only for the projects whose calls() are read.
  column_project(int64_t n, int64_t observed, bool call_log) {
    host_.emplace(hostsim::options{.call_log = call_log});
    hostsim::element_store& store = host_->elements();
    for (int64_t i = 0; i < observed; ++i) {
      host::element_record r;
      r.set<eh::type>(host::line::type);
      r.set<eh::layer>(1);
      store.observe(store.add(r, {}).guid());
    }
    for (int64_t i = 0; i < n; ++i) {
      host::element_record r;
      r.set<eh::type>(co::type);
      r.set<eh::layer>(1);
      // Columns stand 2 apart along x, so no two share an origin: column 0 is at x = 0, column 3
      // at x = 6.
      r.set<co::origin_x>(2.0 * double(i));
      hostsim::stored_element& e = store.add(r, {});
      columns_.push_back(e.guid());
      host::neig_record neig;
      neig.set<host::neig::type>(hostsim::neig_type_of_element(co::type));
      neig.set<host::neig::guid>(e.guid());
      neig.set<host::neig::point>(1);
      store.select(neig, true);
    }
    loaded_ = host_->load(ARCHI_ADDON_MODULE);
  }
  // Unloads while the host is still alive; host_ itself goes after this body, with the other
  // members.
  ~column_project() {
    if (host_->loaded()) host_->unload();
  }
  column_project(const column_project&) = delete;
  column_project& operator=(const column_project&) = delete;

  // Runs the menu command on the selection, then follows the links from each column to collect
  // what was made. It succeeds only when as many links as columns turn up, 500 for 500. Call it
  // once per project, since coverings_ is appended to and not cleared.
  bool place() {
    hostsim::settings_dialog::script({});
    if (!loaded_ || !host_->menu_command(32500, 1).has_value()) return false;
    for (const host::guid& c : columns_)
      for (const auto& l : hostsim::element_links::from(c)) coverings_.push_back(l.to);
    return coverings_.size() == columns_.size();
  }
  // Drags the columns in one edit. With coverings, place() has to have run, as it fills
  // coverings_: 500 columns then give a list of 1,000 GUIDs, columns first.
  bool move(bool with_coverings) {
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    drag.set<host::edit_params::second_x>(1);
    std::vector<host::guid> moved = columns_;
    if (with_coverings) moved.insert(moved.end(), coverings_.begin(), coverings_.end());
    return ua::edit(*host_, moved, drag);
  }
  std::size_t calls() const { return host_->calls().size(); }

 private:
  std::optional<hostsim::Host> host_;
  std::vector<host::guid> columns_, coverings_;
  bool loaded_ = false;
};

void counted(benchmark::State& state, double calls, double bytes, int64_t n) {
  state.counters["host_calls_per_covering"] = calls / double(n);
  state.counters["bytes_listed_per_covering"] = bytes / double(n);
}

// One logged project gives the counters, then fresh projects without the log give the times, so
// that logging does not weigh on them.
void placed(benchmark::State& state, int64_t observed) {
  const int64_t n = state.range(0);
  {
    column_project logged(n, observed, true);
    // Both baselines are read after the project is built, which leaves its setup out of the
    // counts.
    const std::size_t before = logged.calls();
    const uint64_t listed = hostsim::handed_out_bytes();
    if (!logged.place()) state.SkipWithError("the logged run failed");
    counted(state, double(logged.calls() - before), double(hostsim::handed_out_bytes() - listed),
            n);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<column_project> project;
    project.emplace(n, observed, false);
    state.ResumeTiming();
    if (!project->place()) state.SkipWithError("the command failed");
    state.PauseTiming();
    // Destroyed by hand while the clock stands; left to the end of the scope, the unload and
    // teardown would run after ResumeTiming and be timed.
    project.reset();
    state.ResumeTiming();
  }
}

void moved(benchmark::State& state, bool with_coverings) {
  const int64_t n = state.range(0);
  {
    column_project logged(n, 0, true);
    if (!logged.place()) state.SkipWithError("the logged run failed");
    // Read after place(), so the counters hold the batch alone; they are divided by the n columns
    // whether or not coverings are dragged along.
    const std::size_t before = logged.calls();
    const uint64_t listed = hostsim::handed_out_bytes();
    if (!logged.move(with_coverings)) state.SkipWithError("the logged batch failed");
    counted(state, double(logged.calls() - before), double(hostsim::handed_out_bytes() - listed),
            n);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<column_project> project;
    project.emplace(n, 0, false);
    if (!project->place()) state.SkipWithError("the command failed");
    state.ResumeTiming();
    if (!project->move(with_coverings)) state.SkipWithError("the batch failed");
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}

void Column_coverings(benchmark::State& state) { placed(state, 0); }
void Column_coverings_observed(benchmark::State& state) { placed(state, 20000); }
void Columns_moved(benchmark::State& state) { moved(state, false); }
void Columns_moved_with_coverings(benchmark::State& state) { moved(state, true); }

}  // namespace

// Range keeps both ends and puts the powers of two between them: 500, 512, 1,024, 2,048, 4,096 and
// 8,000.
BENCHMARK(Column_coverings)->RangeMultiplier(2)->Range(500, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(Column_coverings_observed)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Columns_moved)->RangeMultiplier(2)->Range(500, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(Columns_moved_with_coverings)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Unit(benchmark::kMillisecond);
