/*
 * Plays a session once without a fault, then again in a child process for each chosen fault, and
 * collects what went wrong. The reference run logs the host calls, the allocations made before
 * them and the element counts after each step; that log gives the numbers of the calls to fault,
 * thinned out when the plan sets a bound. Children report through a pipe in lines tagged by one
 * letter, so the code that writes a line and the code that parses it must change together. A
 * crash, hang or std::terminate in a child costs one run, not the test program.
 */
#include "kit/forked_sweep.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "host/element_records.h"
#include "host/forwarders.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/elements.h"
#include "kit/hostsim_fixture.h"
#include "kit/scenario_sweep.h"

namespace testkit {

// The label names the kind in test output; the other two values go to the host's inject as they
// stand. The cast on the processor fault is needed because the constant does not fit int32_t and
// braces forbid narrowing.
const fault_kind fault_kinds[4] = {
    {"error_code", hostsim::fault_answer::code, host::err_generic},
    {"out_of_memory", hostsim::fault_answer::out_of_memory, 0},
    {"processor_fault", hostsim::fault_answer::processor_fault, int32_t(0xC0000005)},
    {"absent_slot", hostsim::fault_answer::absent, 0},
};

// The last field makes the sweep count host-memory allocations instead of host calls, and arm the
// fault through fail_allocation.
const fault_kind allocation_failure = {"allocation", hostsim::fault_answer::out_of_memory,
                                       host::err_memory_full, true};

std::vector<fault_kind> swept_kinds() {
  std::vector<fault_kind> kinds(std::begin(fault_kinds), std::end(fault_kinds));
  kinds.push_back(allocation_failure);
  return kinds;
}

// GoogleTest finds these overloads through the namespace of the argument and prints the label or
// name instead of the raw bytes of the struct.
void PrintTo(const fault_kind& k, std::ostream* out) { *out << k.label; }
void PrintTo(const swept_session& s, std::ostream* out) { *out << s.name; }

namespace {

namespace sc = hostsim::scenario;

// A run that neither ends nor faults in this time is taken for a hang.
constexpr unsigned run_seconds = 120;

// The module a scenario file is played by, as tools/hostrun's tests choose it.
std::string module_of(const std::string& file) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // None of the prefixes begins another, so their order does not matter.
  const auto starts = [&](const char* prefix) { return file.rfind(prefix, 0) == 0; };
  if (starts("link_engine")) return ARCHI_LINK_ENGINE_MODULE;
  if (starts("free_wall")) return ARCHI_FREE_WALL_MODULE;
  if (starts("wall_face")) return ARCHI_WALL_FACE_MODULE;
  if (starts("wall_openings")) return ARCHI_WALL_OPENINGS_MODULE;
  return addon_module;
}

// The live elements of each element type (the store counts the indices it gave out).
using census = std::vector<int32_t>;
census count_elements(hostsim::Host& host) {
  // One slot more than the last type lets a type index its own count; slot 0 stays zero. Deleted
  // elements keep their index in the store, hence the null test on each find.
  census counts(host::element::last_type + 1, 0);
  hostsim::element_store& store = host.elements();
  for (uint32_t type = 1; type <= host::element::last_type; ++type)
    for (int32_t i = 1; i <= store.count(type); ++i) counts[type] += store.find(type, i) != nullptr;
  return counts;
}

// ---- The child's report, one line each: "C op code slot callback failure allocations" for each
// call of the reference run, "A step counts" after each step, "M n" for the allocations made by
// the end of the session, "F op" for the faulted call, "P problem", "L problem" for an element
// lost.

std::string census_text(const census& c) {
  std::string out;
  for (int32_t n : c) out += " " + std::to_string(n);
  return out;
}

// Reads numbers until the stream runs out, so the step index must have been taken from the line
// before this is called.
census census_of(std::istringstream& in) {
  census c;
  int32_t n;
  while (in >> n) c.push_back(n);
  return c;
}

// A pipe may accept only part of the text or be interrupted by a signal, so the loop goes on from
// what was written. On any other error it gives up and the report stays cut short.
void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += std::size_t(n);
  }
}

// The write end of the pipe, set only in a child. It is global because a terminate handler takes
// no arguments.
int g_report = -1;

// A run that ends in std::terminate says which call was faulted before its process goes.
[[noreturn]] void on_terminate() {
  // The last faulted call in the log wins. The normal report is sent only after the body returns,
  // so this line is all the parent gets, and exit status 3 marks the run as not ended properly.
  std::string op = "?";
  for (const hostsim::call_entry& c : hostsim::faults::calls())
    if (c.faulted) op = c.op;
  write_all(g_report, "T " + op + "\n");
  _exit(3);
}

struct child_result {
  bool ended = false;  // the child ended by itself, with status 0
  std::string how;     // how it ended otherwise
  std::vector<std::string> lines;
};

// Runs `body` in a child process that writes its report to the pipe.
child_result in_child(const std::function<std::string()>& body) {
  int fds[2];
  child_result r;
  if (pipe(fds) != 0) {
    r.how = "no pipe";
    return r;
  }
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = fork();
  if (pid < 0) {
    r.how = "no fork";
    return r;
  }
  if (pid == 0) {
    ::close(fds[0]);
    g_report = fds[1];
    std::set_terminate(on_terminate);
    // The default action of SIGALRM kills the process, which the parent then reports as a hang.
    alarm(run_seconds);
    std::string report;
    // An exception that leaves the body becomes a problem line, and the child still exits with
    // status 0. Only a death the handlers here cannot catch shows in the exit status.
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("P the sweep's run threw: ") + e.what() + "\n";
    } catch (...) {
      report = "P the sweep's run threw\n";
    }
    write_all(fds[1], report);
    ::close(fds[1]);
    // Nothing of the test program runs after the run: no exit handlers, no leak check.
    _exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[1 << 14];
  // Reads to the end before waiting for the child: a report larger than the pipe holds would block
  // the child's write while the parent waited for its exit. The end comes only because the parent
  // has closed its own copy of the write end.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, std::size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    r.ended = true;
  } else if (WIFSIGNALED(status)) {
    r.how = WTERMSIG(status) == SIGALRM ? "a hang" : "signal " + std::to_string(WTERMSIG(status));
  } else {
    r.how = "exit " + std::to_string(WEXITSTATUS(status));
  }
  return r;
}

// ---- The reference run.

struct reference_call {
  std::string op;
  // Empty when the call has no code; the report line carries -1 for that, and the parser turns
  // negative numbers back into empty.
  std::optional<host::fourcc> code;
  int32_t slot = 0;
  bool in_callback = false;
  bool takes_failure = true;
  uint64_t allocations = 0;  // made before the call
};

struct reference {
  std::vector<reference_call> calls;
  uint64_t allocations = 0;             // made by the end of the session
  std::map<std::size_t, census> after;  // by step index
  // Any text here stops the sweep before its first fault, as there is nothing sound to compare
  // with.
  std::string error;
};

reference reference_run(const swept_session& session) {
  const child_result child = in_child([&] {
    std::ostringstream out;
    std::size_t step = 0;
    // The base is taken when the session arms, so allocations made while setting up are not
    // counted. The faulted runs take theirs at the same point, which keeps the numbers comparable.
    uint64_t base = 0, made = 0;
    const sc::swept_run run =
        session.play([&](hostsim::Host&) { base = hostsim::memory::allocation_count(); },
                     [&](hostsim::Host& host, const std::string&, bool after) {
                       if (!after) return;
                       out << "A " << step++ << census_text(count_elements(host)) << '\n';
                       made = hostsim::memory::allocation_count() - base;
                     });
    for (const std::string& p : run.problems) out << "P " << p << '\n';
    for (const hostsim::call_entry& c : run.calls)
      out << "C " << c.op << ' ' << (c.code ? int64_t(*c.code) : -1) << ' ' << c.slot << ' '
          << c.in_callback << ' ' << c.takes_failure << ' '
          << (c.allocations > base ? c.allocations - base : 0) << '\n';
    // The unload that ends a scenario comes after its last step.
    out << "M " << std::max(made, run.allocations > base ? run.allocations - base : 0) << '\n';
    return out.str();
  });
  reference r;
  if (!child.ended) r.error = "the reference run ended in " + child.how;
  for (const std::string& line : child.lines) {
    // Drops the tag and its space; the minimum keeps substr in range for a line shorter than two
    // characters.
    std::istringstream in(line.substr(std::min<std::size_t>(2, line.size())));
    if (line.rfind("A ", 0) == 0) {
      std::size_t step;
      in >> step;
      r.after[step] = census_of(in);
    } else if (line.rfind("C ", 0) == 0) {
      reference_call c;
      int64_t code;
      in >> c.op >> code >> c.slot >> c.in_callback >> c.takes_failure >> c.allocations;
      if (code >= 0) c.code = host::fourcc(code);
      r.calls.push_back(c);
    } else if (line.rfind("M ", 0) == 0) {
      in >> r.allocations;
    } else if (line.rfind("P ", 0) == 0) {
      r.error += (r.error.empty() ? "" : "; ") + line.substr(2);
    }
  }
  return r;
}

// The call each allocation of the reference run is made in: the add-on's own allocating call, or
// the host's call that hands out memory.
std::vector<const reference_call*> allocating_calls(const reference& ref) {
  // Walks calls and allocations together; the counts before each call never fall, so the position
  // only moves forward. With three calls that had 0, 0 and 2 allocations before them and 3 in
  // total, allocations 1 and 2 belong to the second call and 3 to the third. The pointers refer
  // into ref, which must outlive the result.
  std::vector<const reference_call*> out;
  std::size_t at = 0;
  for (uint64_t k = 1; k <= ref.allocations; ++k) {
    while (at + 1 < ref.calls.size() && ref.calls[at + 1].allocations < k) ++at;
    if (at < ref.calls.size() && ref.calls[at].allocations < k) out.push_back(&ref.calls[at]);
  }
  return out;
}

bool meets(const reference_call& c, hostsim::fault_answer kind) {
  // Rebuilds a log entry from the reported fields and lets the simulator decide. The sweep's
  // numbers count only calls accepted here, so they must agree with what inject counts.
  hostsim::call_entry e{c.slot, c.op, {}, nullptr, false, c.code, c.in_callback, c.takes_failure};
  return hostsim::faults::can_fault(e, kind);
}

// The same operation with two different codes counts as two, so each gets a first call of its own
// in the sweep.
std::string operation_of(const reference_call& c) {
  return c.code ? c.op + "/" + std::to_string(*c.code) : c.op;
}

// The numbers (1 for the first) among the calls the kind meets that the plan faults.
std::vector<uint64_t> chosen_calls(const std::vector<const reference_call*>& met,
                                   const sweep_plan& plan, std::size_t& operations) {
  std::vector<uint64_t> chosen;
  std::set<std::string> seen;
  std::vector<uint64_t> firsts;
  for (std::size_t i = 0; i < met.size(); ++i)
    if (seen.insert(operation_of(*met[i])).second) firsts.push_back(i + 1);
  operations = seen.size();
  // A bound of 0 means no bound: each call is faulted.
  if (plan.most_runs == 0 || met.size() <= plan.most_runs) {
    for (std::size_t i = 1; i <= met.size(); ++i) chosen.push_back(i);
    return chosen;
  }
  // The set drops a call picked both as a first and by the stride, and keeps the numbers in order.
  std::set<uint64_t> picked(firsts.begin(), firsts.end());
  // The stride fills what the firsts leave of the bound.
  const std::size_t room = plan.most_runs > picked.size() ? plan.most_runs - picked.size() : 1;
  // Rounds up so the stride cannot pick more than the room left. With 1000 calls, a bound of 400
  // and 50 firsts, the room is 350 and the stride 3, giving 334 picks. When the firsts alone fill
  // the bound, the room is 1 and the stride adds only call 1, itself a first; the result may then
  // exceed the bound.
  const std::size_t stride = (met.size() + room - 1) / room;
  for (std::size_t i = 1; i <= met.size(); i += stride) picked.insert(i);
  chosen.assign(picked.begin(), picked.end());
  return chosen;
}

}  // namespace

child_run run_in_child(const std::function<child_run()>& run) {
  // The report is split at line ends, so a line break inside a problem would cut it and lose the
  // untagged rest.
  const auto one_line = [](std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  };
  const child_result child = in_child([&] {
    const child_run r = run();
    std::string out = (r.fired ? "F " : "N ") + one_line(r.faulted) + '\n';
    for (const std::string& p : r.problems) out += "P " + one_line(p) + '\n';
    // A failed expectation is recorded in the child's memory only, so it has to be sent to the
    // parent as a problem.
    if (::testing::Test::HasFailure()) out += "P a check of the run failed (above)\n";
    return out;
  });
  child_run r;
  for (const std::string& line : child.lines) {
    if (line.rfind("F ", 0) == 0 || line.rfind("N ", 0) == 0) {
      r.fired = line[0] == 'F';
      r.faulted = line.substr(2);
    } else if (line.rfind("T ", 0) == 0) {
      r.fired = true;
      r.faulted = line.substr(2);
      r.problems.push_back("the process died in std::terminate");
    } else if (line.rfind("P ", 0) == 0) {
      r.problems.push_back(line.substr(2));
    }
  }
  // A death by signal leaves no line to parse. It is put down to the fault, and the way the child
  // ended becomes the problem; after std::terminate the problem is already there.
  if (!child.ended && r.problems.empty()) {
    r.fired = true;
    r.problems.push_back("the process died: " + child.how);
  }
  return r;
}

// Under the address sanitizer the run gets its own process. Otherwise it shares this one, where a
// crash or std::terminate ends the whole test program.
child_run run_apart(const std::function<child_run()>& run) {
#if defined(__SANITIZE_ADDRESS__)
  return run_in_child(run);
#else
  return run();
#endif
}

std::vector<std::string> scenario_files() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ARCHI_SOURCE_DIR) + "/scenarios"))
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      files.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order; sorting gives the same list on each machine.
  std::sort(files.begin(), files.end());
  return files;
}

swept_session scenario_session(const std::string& file) {
  swept_session s;
  s.name = file.substr(0, file.find('.'));
  // The file name is captured by value because the session outlives this call.
  s.play = [file](const std::function<void(hostsim::Host&)>& arm, const session_watch& watch) {
    // Scenarios name their part files from the source folder, as hostrun plays them.
    std::filesystem::current_path(ARCHI_SOURCE_DIR);
    std::string error;
    const auto steps = scenario_steps(file, error);
    // A scenario without steps returns before arm is called, so the reference run reports the
    // error and no fault is tried.
    if (steps.empty()) {
      sc::swept_run r;
      r.problems.push_back("scenario: " + error);
      return r;
    }
    host::reset_table();
    // Whichever step runs short of memory tells it in the report window with its flag.
    const sc::swept_check memory_line = [](hostsim::Host& host,
                                           std::vector<std::string>& problems) {
      for (const auto& e : host.transcript())
        if (e.kind == "report" && e.text.find("not enough memory") != std::string::npos &&
            e.text.rfind("[flag 1] ", 0) != 0)
          problems.push_back("memory line without its flag: " + e.text);
    };
    return sc::play_swept(
        module_of(file), steps, arm, memory_line,
        [&](hostsim::Host& host, const sc::step& step, bool after) {
          watch(host, "line " + std::to_string(step.line) + " <" + step.name + ">", after);
        });
  };
  return s;
}

sweep_result sweep_session(const swept_session& session, const fault_kind& kind,
                           const sweep_plan& plan) {
  sweep_result result;
  const reference ref = reference_run(session);
  if (!ref.error.empty()) {
    result.failures.push_back("reference run: " + ref.error);
    return result;
  }
  std::vector<const reference_call*> met;
  // The index in this list plus one is the number handed to the fault, so its order must stay that
  // of the reference run.
  if (kind.each_allocation) {
    met = allocating_calls(ref);
  } else {
    for (const reference_call& c : ref.calls)
      if (meets(c, kind.kind)) met.push_back(&c);
  }
  result.calls = met.size();
  const std::vector<uint64_t> chosen = chosen_calls(met, plan, result.operations);

  // A number means the same call as in the reference run only while the session plays alike up to
  // the fault. A fresh child for each number keeps damage from one fault out of the next run.
  for (const uint64_t n : chosen) {
    const child_result child = in_child([&] {
      std::ostringstream out;
      census before;
      std::size_t step = 0, calls_before = 0;
      uint64_t base = 0, made_before = 0;
      const auto made = [&] { return hostsim::memory::allocation_count() - base; };
      bool allocation_failed = false;
      const sc::swept_run run = session.play(
          [&](hostsim::Host& host) {
            base = hostsim::memory::allocation_count();
            if (kind.each_allocation)
              hostsim::memory::fail_allocation(n);
            else
              host.inject({"", std::nullopt, n, kind.answer, kind.kind});
          },
          [&](hostsim::Host& host, const std::string& name, bool after) {
            if (!after) {
              before = count_elements(host);
              calls_before = host.calls().size();
              made_before = made();
              return;
            }
            const auto& calls = host.calls();
            // Tells whether the fault fell within this step. For allocations the count must cross
            // n: with n = 7, going from 5 to 9 says yes. For calls only the log entries added
            // since the step began are searched.
            const bool failed_here =
                kind.each_allocation
                    ? made_before < n && made() >= n
                    : std::any_of(
                          calls.begin() + std::ptrdiff_t(std::min(calls_before, calls.size())),
                          calls.end(), [](const hostsim::call_entry& c) { return c.faulted; });
            // The index advances before the early return, or later steps would be compared with
            // the wrong reference counts.
            const auto expected = ref.after.find(step++);
            if (!failed_here || expected == ref.after.end()) return;
            const census now = count_elements(host);
            for (std::size_t type = 1; type < now.size() && type < expected->second.size();
                 ++type) {
              // A step may delete elements by design, and a failed one may create none, so the
              // smaller count is the floor. With 5 before and 3 in the reference, 4 now passes and
              // 2 is a loss; with 5 and 8, 5 passes and 4 is a loss.
              const int32_t least = std::min(before[type], expected->second[type]);
              if (now[type] < least)
                out << "L " << name << ": elements of type " << type << " lost: " << before[type]
                    << " before, " << now[type] << " after, " << expected->second[type]
                    << " without the fault\n";
            }
          });
      // The run's count is absolute, so the base is added. This also catches an allocation after
      // the last step, during the unload.
      allocation_failed = allocation_failed || run.allocations >= base + n;
      if (kind.each_allocation)
        out << (allocation_failed ? "F allocation" : "N") << '\n';
      else
        out << (run.fired ? "F " + run.faulted_op : std::string("N")) << '\n';
      // The session may fault calls of its own besides the sweep's: a refused close among them
      // explains the step left open as well.
      sc::swept_run judged = run;
      // Only the copy used for judging is changed; the report line above keeps the operation the
      // run itself named.
      for (const hostsim::call_entry& c : run.calls)
        if (c.faulted && c.op == "undo_close") judged.faulted_op = c.op;
      std::vector<std::string> problems = run.problems;
      forgive_what_the_failure_explains(judged, problems);
      for (const std::string& p : problems) out << "P " << p << '\n';
      return out.str();
    });
    ++result.runs;
    std::string op = met[n - 1]->op;
    std::vector<std::string> problems;
    bool fired = false;
    for (const std::string& line : child.lines) {
      if (line.rfind("F ", 0) == 0) {
        fired = true;
      } else if (line.rfind("T ", 0) == 0) {
        problems.push_back("the process died in std::terminate");
      } else if (line.rfind("P ", 0) == 0 || line.rfind("L ", 0) == 0) {
        problems.push_back(line.substr(2));
      }
    }
    if (!child.ended && problems.empty()) problems.push_back("the process died: " + child.how);
    // A clean end without the fault means the run never reached call n, so it tested nothing and
    // counts as a failure.
    if (child.ended && !fired) problems.push_back("the fault did not fire");
    for (const std::string& p : problems)
      result.failures.push_back("call " + std::to_string(n) + " (" + op + "): " + p);
  }
  return result;
}

sweep_plan suite_plan() {
  sweep_plan plan;
  const char* full = std::getenv("ARCHI_FULL_SWEEP");
  // Unset, empty and "0" all mean the bounded sample; any other value returns the plan with its
  // defaults.
  if (full && *full && std::string(full) != "0") return plan;
    // A run under the sanitizers takes some ten times as long: they check a smaller sample, the
    // first call of every operation still among it.
#if defined(__SANITIZE_ADDRESS__)
  plan.most_runs = 100;
#else
  plan.most_runs = 400;
#endif
  return plan;
}

}  // namespace testkit
