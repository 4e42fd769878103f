// The fault sweep whose runs each play in a child process: a run that ends its process (a
// std::terminate, a crash, a hang) is seen as such by the sweep instead of ending it, and each
// run's host goes with its process, so the sweep holds no more memory than one run needs.
//
// A session is played once without a fault (the reference run); its call log tells which calls
// each kind of answer can meet. Each chosen call is then faulted in a run of its own, which must
// end with no exception reaching the host, no process death, the undo step closed (or reported
// by the host when the close itself was faulted), nothing left at unload and no element lost:
// after the step in which the fault fired, every element type holds at least as many elements
// as it held before that step or as the reference run holds after it, whichever is fewer (a
// covering deleted for a rebuild that never came is missing from both).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hostsim/core/faults.h"
#include "hostsim/core/host.h"
#include "hostsim/scenario/scenario.h"

namespace testkit {

// One kind of answer of the fault registry, as the sweep arms it.
struct fault_kind {
  const char* label;
  hostsim::fault_answer kind;
  int32_t answer;
  // Each host-memory allocation fails in turn instead of each call, those the host makes in the
  // add-on's name (inside a call that hands out memory) among them.
  bool each_allocation = false;
};
void PrintTo(const fault_kind& k, std::ostream* out);

// Every kind the registry has.
extern const fault_kind fault_kinds[4];
// An allocation failing, out of memory, wherever it is made.
extern const fault_kind allocation_failure;
// What the sweep runs: every kind of the registry, then the allocations.
std::vector<fault_kind> swept_kinds();

// Told before (after false) and after (after true) each step of a session.
using session_watch = std::function<void(hostsim::Host&, const std::string& step, bool after)>;

// A session the sweep plays: `play` arms the fault in a fresh host that logs its calls, plays
// the whole session telling the watch around each step, and answers what the host found
// wrong, as a swept scenario does.
struct swept_session {
  std::string name;
  std::function<hostsim::scenario::swept_run(const std::function<void(hostsim::Host&)>& arm,
                                             const session_watch& watch)>
      play;
};
void PrintTo(const swept_session& s, std::ostream* out);

// A scenario file of scenarios/ played by its module (the test modules' scenarios by theirs).
swept_session scenario_session(const std::string& file);
// The scenario files of scenarios/, by name.
std::vector<std::string> scenario_files();

// Which calls a sweep faults.
struct sweep_plan {
  // At most this many runs per kind, unless the operations reached need more: the first call
  // of every operation (each code of a family counted as its own operation) is always faulted,
  // and every k-th call with the smallest k that keeps within the bound. 0: every call.
  std::size_t most_runs = 0;
};

struct sweep_result {
  std::size_t calls = 0;              // the calls (or allocations) of the reference run the kind
                                      // can meet
  std::size_t runs = 0;               // runs made
  std::size_t operations = 0;         // operations (and family codes) faulted at least once
  std::vector<std::string> failures;  // "call n (op): problem", for every run with a problem
};

// One run of a sweep that plays its runs one by one, inside a process of its own so that the
// test's process keeps nothing of it.
struct child_run {
  bool fired = false;   // the run's fault fired
  std::string faulted;  // what was faulted, for the report
  std::vector<std::string> problems;
};
// Plays `run` in a child process. A child that ends otherwise (a std::terminate, a crash, a hang)
// or whose own checks failed answers so among the problems.
child_run run_in_child(const std::function<child_run()>& run);
// Plays `run` as the sweeps inside the test's process play theirs: in a child process under the
// sanitizers, where every run that loads the module would leave memory behind in the test's
// process (gigabytes by a sweep's end), in the test's process otherwise.
child_run run_apart(const std::function<child_run()>& run);

// Sweeps the session with one kind of answer.
sweep_result sweep_session(const swept_session& session, const fault_kind& kind,
                           const sweep_plan& plan);

// The plan the suite runs: a bound per kind that keeps the suite fast (400 runs, 100 under the
// sanitizers), lifted (every call) when ARCHI_FULL_SWEEP is set in the environment, as
// tools/sweep.sh does.
sweep_plan suite_plan();

}  // namespace testkit
