// Fault sweeps over a scenario file played by a loaded module: the n-th host call, or the n-th
// host-memory allocation, fails, for n = 1, 2, ... (1, 5, 9, ... under the sanitizers,
// kit/sweep_stride.h) until a run in which none did. A run may go otherwise than the scenario
// says; it must still end cleanly.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/codes.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/scenario/scenario.h"
#include "kit/forked_sweep.h"
#include "kit/sweep_stride.h"

namespace testkit {

// The steps of scenarios/<name>; empty (and the error in `error`) when it cannot be read.
inline std::vector<hostsim::scenario::step> scenario_steps(const std::string& name,
                                                           std::string& error) {
  std::ifstream in(std::string(ARCHI_SOURCE_DIR) + "/scenarios/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<hostsim::scenario::step> steps;
  if (!in || !hostsim::scenario::parse(text.str(), steps, error)) steps.clear();
  if (!in) error = "cannot read scenarios/" + name;
  return steps;
}

// What a run's failure may leave that the add-on cannot help: a refused close leaves the undo
// step open (the host then closes it itself); a command that failed before its settings dialog
// leaves that answer to the next command, so the last one finds none; a library that could not
// be registered gives the dialog defaults without the part's parameters.
inline void forgive_what_the_failure_explains(const hostsim::scenario::swept_run& run,
                                              std::vector<std::string>& problems) {
  std::erase_if(problems, [&](const std::string& p) {
    return (run.faulted_op == "undo_close" && p.find("with the undo step") != std::string::npos) ||
           p.find("opened without a scripted answer") != std::string::npos ||
           p.rfind("settings dialog: the defaults have no parameter", 0) == 0;
  });
}

struct sweep_outcome {
  uint64_t runs = 0;                  // runs made, the last one without a failure
  std::vector<std::string> failures;  // "n: problem", for every run with a problem
};

// Each host call failing in turn, answering `code`; each run apart (kit/forked_sweep.h).
inline sweep_outcome sweep_host_calls(const std::string& module,
                                      const std::vector<hostsim::scenario::step>& steps,
                                      uint64_t most_runs, int32_t code = host::err_generic,
                                      const hostsim::scenario::swept_check& after = {}) {
  sweep_outcome out;
  for (uint64_t n = 1; n <= most_runs; n += sweep_stride) {
    out.runs = n;
    const child_run run = run_apart([&] {
      auto played = hostsim::scenario::play_swept(
          module, steps,
          [n, code](hostsim::Host& h) {
            h.inject({"", std::nullopt, n, code});
          },
          after);
      forgive_what_the_failure_explains(played, played.problems);
      return child_run{played.fired, played.faulted_op, played.problems};
    });
    for (const auto& p : run.problems)
      out.failures.push_back(std::to_string(n) + " (" + run.faulted + "): " + p);
    if (!run.fired) break;
  }
  return out;
}

// Each host-memory allocation failing in turn; each run apart (kit/forked_sweep.h).
inline sweep_outcome sweep_allocations(const std::string& module,
                                       const std::vector<hostsim::scenario::step>& steps,
                                       uint64_t most_runs,
                                       const hostsim::scenario::swept_check& after = {}) {
  sweep_outcome out;
  for (uint64_t n = 1; n <= most_runs; n += sweep_stride) {
    out.runs = n;
    const child_run run = run_apart([&] {
      uint64_t before = 0;
      auto played = hostsim::scenario::play_swept(
          module, steps,
          [n, &before](hostsim::Host&) {
            before = hostsim::memory::allocation_count();
            hostsim::memory::fail_allocation(n);
          },
          after);
      forgive_what_the_failure_explains(played, played.problems);
      return child_run{played.allocations - before >= n, "allocation", played.problems};
    });
    for (const auto& p : run.problems) out.failures.push_back(std::to_string(n) + ": " + p);
    if (!run.fired) break;
  }
  return out;
}

}  // namespace testkit
