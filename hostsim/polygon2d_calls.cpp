/*
 * Keeps one process-wide record of call counts and armed faults, which the entry updates and the
 * test controls fill, read or clear.
 */
#include "hostsim/polygon2d_calls.h"

#include <map>
#include <string>
#include <vector>

#include "hostsim/polygon2d.h"

namespace hostsim::polygon2d {
namespace {

struct armed {
  fault f;
  uint64_t seen = 0;
  bool spent = false;
};

struct controls {
  std::vector<armed> faults;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, uint64_t, std::less<>> calls;
  uint64_t all_calls = 0;
};

controls& ctl() {
  static controls c;
  return c;
}

}  // namespace

std::optional<int16_t> enter(const char* op) {
  auto& c = ctl();
  ++c.calls[op];
  ++c.all_calls;
  std::optional<int16_t> fired;
  for (auto& a : c.faults) {
    if (a.spent || (!a.f.op.empty() && a.f.op != op)) continue;
    // Counting goes on after another fault has fired: with nth 1 and nth 2 armed together, calls
    // one and two both fail.
    ++a.seen;
    if (a.f.nth && a.seen != a.f.nth) continue;
    if (a.f.nth) a.spent = true;
    if (!fired) fired = a.f.status;
  }
  return fired;
}

void inject(fault f) { ctl().faults.push_back({std::move(f)}); }
void clear_faults() { ctl().faults.clear(); }
uint64_t calls(std::string_view op) {
  auto& c = ctl();
  if (op.empty()) return c.all_calls;
  auto it = c.calls.find(op);
  return it == c.calls.end() ? 0 : it->second;
}
void reset() { ctl() = controls{}; }

}  // namespace hostsim::polygon2d
