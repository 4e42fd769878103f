// scratch: not for commit
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <execinfo.h>
#include "hostsim/core/faults.h"
#include <iostream>
#include <chrono>
#include <map>
#include <sstream>
#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "kit/scenario_sweep.h"
#include "kit/hostsim_fixture.h"

namespace {
// Write end of the pipe to the parent. It is a global because a terminate handler takes no
// arguments; run_child sets it in the child before installing the handler.
int g_fd = -1;
// Reports an exception that escaped in the child as "D", the faulted call's name and a newline,
// then ends the process. The name stays "?" if no call was marked as faulted.
void on_terminate() {
  std::string op = "?";
  for (auto& c : hostsim::faults::calls()) if (c.faulted) op = c.op;
  std::string s = "D" + op + "\n";
  (void)!write(g_fd, s.data(), s.size());
  // Goes straight to descriptor 2, because _exit flushes no buffered output.
  if (getenv("BT")) { void* b[64]; int n = backtrace(b, 64); backtrace_symbols_fd(b, n, 2); }
  _exit(7);
}
// Plays the steps in a forked child with the n-th call failing, so a crash ends that child and not
// the sweep. The answer is "F" or "N" (fault fired or not) plus the call's name, then one line per
// problem; "D..." comes from on_terminate, and an empty answer means the child died without
// reporting.
std::string run_child(const std::string& module, const std::vector<hostsim::scenario::step>& steps,
                      uint64_t n, hostsim::fault_answer kind, int32_t answer, bool& fired, int& status) {
  int fds[2];
  if (pipe(fds) != 0) abort();
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    g_fd = fds[1];
    std::set_terminate(on_terminate);
    host::reset_table();
    auto run = hostsim::scenario::play_swept(module, steps, [&](hostsim::Host& h) {
      h.inject({"", std::nullopt, n, answer, kind});
    });
    std::ostringstream o;
    o << (run.fired ? "F" : "N") << run.faulted_op << "\n";
    for (auto& p : run.problems) o << p << "\n";
    std::string s = o.str();
    (void)!write(fds[1], s.data(), s.size());
    // Skips the exit handlers and static destructors inherited from the test program.
    _exit(0);
  }
  // The parent must drop its own write end, or the read loop would never see the end of the pipe.
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t k;
  while ((k = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, k);
  close(fds[0]);
  // Waits only after the pipe is drained: a child with more output than the pipe holds would block
  // in write and never exit.
  waitpid(pid, &status, 0);
  fired = !out.empty() && out[0] == 'F';
  return out;
}
}

TEST(explore, sweep) {
  const char* file = getenv("SC");
  const char* mod = getenv("MOD");
  const char* k = getenv("KIND");
  // Without SC an ordinary run of the tests skips this one.
  if (!file) GTEST_SKIP();
  std::string error;
  auto steps = testkit::scenario_steps(file, error);
  ASSERT_FALSE(steps.empty()) << error;
  hostsim::fault_answer kind = hostsim::fault_answer::processor_fault;
  // The value is above the largest int32_t, so it is stored as a negative number. An unset or
  // unknown KIND keeps this pair.
  int32_t answer = int32_t(0xC0000005);
  std::string ks = k ? k : "pf";
  if (ks == "code") { kind = hostsim::fault_answer::code; answer = host::err_generic; }
  if (ks == "oom") { kind = hostsim::fault_answer::out_of_memory; answer = 0; }
  if (ks == "absent") { kind = hostsim::fault_answer::absent; answer = 0; }
  // COUNT plays the steps once with nothing injected and tallies the recorded calls.
  if (getenv("COUNT")) {
    host::reset_table();
    std::map<std::string, int> ops;
    size_t pf = 0, code = 0, absent = 0, all = 0;
    auto t0 = std::chrono::steady_clock::now();
    auto run = hostsim::scenario::play_swept(mod ? mod : testkit::addon_module, steps, [&](hostsim::Host&) {}, [&](hostsim::Host& h, std::vector<std::string>&) {
      for (auto& c : h.calls()) { ++all; pf += c.in_callback; code += c.takes_failure; absent += c.slot != 0; ops[c.op + (c.code ? "/" + std::to_string(*c.code) : "")]++; }
    });
    auto t1 = std::chrono::steady_clock::now();
    std::cout << "calls " << all << " pf " << pf << " code " << code << " absent " << absent << " ops " << ops.size() << " ms " << std::chrono::duration<double, std::milli>(t1 - t0).count() << "\n";
    return;
  }
  // RUN replays one fault in this process, without a fork, and prints its problems in full.
  if (getenv("RUN")) {
    uint64_t n = std::stoull(getenv("RUN"));
    host::reset_table();
    auto run = hostsim::scenario::play_swept(mod ? mod : testkit::addon_module, steps, [&](hostsim::Host& h) {
      h.inject({"", std::nullopt, n, answer, kind});
    });
    std::cout << "faulted " << run.faulted_op << "\n";
    for (auto& p : run.problems) std::cout << p << "\n";
    return;
  }
  std::map<std::string, int> summary;
  uint64_t n = 1, bad = 0;
  uint64_t from = getenv("FROM") ? std::stoull(getenv("FROM")) : 1;
  // STEP must be at least 1, or the same call would be replayed forever. FROM=1 and STEP=4 fail
  // calls 1, 5, 9 and so on.
  uint64_t step = getenv("STEP") ? std::stoull(getenv("STEP")) : 1;
  for (n = from;; n += step) {
    bool fired = false; int status = 0;
    std::string out = run_child(mod ? mod : testkit::addon_module, steps, n, kind, answer, fired, status);
    // Both death checks come before the test of fired, which is false for a dead child too and
    // would end the sweep early.
    if (!out.empty() && out[0] == 'D') { std::cout << n << " DEATH in " << out.substr(1); summary["death in " + out.substr(1, out.size() - 2)]++; ++bad; continue; }
    std::string op = out.empty() ? std::string("?") : out.substr(1, out.find('\n') - 1);
    std::string rest = out.find('\n') == std::string::npos ? "" : out.substr(out.find('\n') + 1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) { std::cout << n << " " << op << " DEATH status " << status << "\n"; ++bad; summary["death@" + op]++; continue; }
    if (!fired) break;

    if (!rest.empty()) {
      ++bad;
      std::istringstream ls(rest); std::string line;
      while (std::getline(ls, line)) {
        if (getenv("V")) std::cout << n << " " << op << ": " << line << "\n";
        // Digits become '#', so problems that differ only in their numbers share one row of the
        // summary.
        std::string key = line.substr(0, 60); for (auto& ch : key) if (ch >= '0' && ch <= '9') ch = '#';
        summary[op + " | " + key]++;
      }
    }
  }
  std::cout << "runs " << n << " bad " << bad << "\n";
  for (auto& [key, c] : summary) std::cout << c << "  " << key << "\n";
}
