// Faults and call counts of the simulated file library.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/files.h"
#include "hostsim/files_state.h"

namespace hostsim::files {
namespace {

struct armed {
  fault f;
  uint64_t seen = 0;
  bool spent = false;
};

struct registry {
  std::vector<armed> faults;
  std::map<std::string, uint64_t> calls;
  uint64_t all_calls = 0;
};

registry& reg() {
  static registry r;
  return r;
}

}  // namespace

void inject(fault f) { reg().faults.push_back({std::move(f)}); }
void clear_faults() { reg().faults.clear(); }

uint64_t calls(const std::string& function) {
  if (function.empty()) return reg().all_calls;
  auto it = reg().calls.find(function);
  return it == reg().calls.end() ? 0 : it->second;
}

namespace detail {

std::optional<int32_t> fault_on(const char* function) {
  auto& r = reg();
  ++r.calls[function];
  // A dispose is counted under its own name only: it neither adds to the total, nor advances a
  // fault's count, nor fails.
  if (std::string_view(function) == "IOFileDispose") return std::nullopt;
  ++r.all_calls;
  std::optional<int32_t> fired;
  // Each matching fault sees the call even after one has fired; the earliest injected supplies the
  // answer.
  for (auto& a : r.faults) {
    if (a.spent || (!a.f.function.empty() && a.f.function != function)) continue;
    ++a.seen;
    // With nth 3 the fault fires on its third matching call and is then spent; with nth 0 it fires
    // on every one.
    if (a.f.nth && a.seen != a.f.nth) continue;
    if (a.f.nth) a.spent = true;
    if (!fired) fired = a.f.answer;
  }
  return fired;
}

// Drops the call counts too, which clear_faults keeps.
void reset_faults() { reg() = registry{}; }

}  // namespace detail
}  // namespace hostsim::files
