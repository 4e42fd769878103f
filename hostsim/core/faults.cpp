/*
 * Decides whether a call fails on purpose, and logs calls when asked. Tests arm faults; enter then
 * offers each call to them, and the one that fires tells the caller what to answer. Allocation
 * faults are counted apart, through allocation, so that enter does not count them too. A depth
 * counter marks the host's own work, during which enter ignores calls, and addon_turn lifts that
 * mark while control is back in the add-on. Faults, log and depth share one state, which reset
 * clears.
 */
#include "hostsim/core/faults.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "host/ops.h"
#include "hostsim/core/dispatch.h"
#include "hostsim/core/memory.h"

namespace hostsim::faults {
namespace {

// The functions of the host libraries, as host/lib declares them, each with its library.
struct library_function {
  std::string_view name;
  std::string_view library;
};
constexpr library_function library_calls[] = {
#include "hostsim/library_calls.inc"
};

const library_function* function_named(std::string_view name) {
  for (const auto& f : library_calls)
    if (f.name == name) return &f;
  return nullptr;
}

bool is_library(std::string_view name) {
  for (const auto& f : library_calls)
    if (f.library == name) return true;
  return false;
}

// The functions a fault armed on allocation_calls chooses.
constexpr std::array allocating_calls = {"HostMemAllocate", "BMAllocateHandle", "BMAllocatePtr",
                                         "HostRoot_malloc", "HostRoot_realloc"};

// seen counts the calls that matched, fired those that were hit. spent is set only for a fault
// with an nth, after its one hit.
struct armed_fault {
  fault f;
  uint64_t seen = 0;
  uint64_t fired = 0;
  bool spent = false;
};

struct state {
  std::vector<armed_fault> faults;
  std::vector<call_entry> calls;
  bool call_log = false;
  int host_depth = 0;
};

state& st() {
  static state s;
  return s;
}

// A fault may name nothing (any call), one call, the allocation group or a whole library. A slot
// operation has no library entry, so a library's name does not choose it.
bool matches_name(const fault& f, std::string_view op) {
  if (f.op.empty() || f.op == op) return true;
  if (f.op == allocation_calls)
    return std::find(allocating_calls.begin(), allocating_calls.end(), op) !=
           allocating_calls.end();
  const library_function* fn = function_named(op);
  return fn && fn->library == f.op;
}

// Counts the call for every live fault that chooses it; the first that fires answers.
const fault* match(int32_t slot, std::string_view op, std::optional<host::fourcc> code,
                   bool in_callback, bool takes_failure, bool only_allocation_faults) {
  // All live faults are counted even after one has fired. Two faults set for the same first call
  // are both spent by it, though only the earlier armed one answers.
  const fault* fired = nullptr;
  for (auto& a : st().faults) {
    if (a.spent) continue;
    const bool allocation_fault = a.f.op == allocation_calls;
    if (only_allocation_faults != allocation_fault) continue;
    if (!matches_name(a.f, op)) continue;
    // A fault without a code takes any; one with a code passes over calls that carry another or
    // none.
    if (a.f.code && a.f.code != code) continue;
    // These tests come before the count, so a call that could not show this kind of failure does
    // not use up the nth.
    if (a.f.kind == fault_answer::absent && slot == 0) continue;
    if (a.f.kind == fault_answer::processor_fault && !in_callback) continue;
    if ((a.f.kind == fault_answer::code || a.f.kind == fault_answer::out_of_memory) &&
        !takes_failure)
      continue;
    ++a.seen;
    // With nth = 3 the first two matching calls only raise seen, and the third fires and spends
    // the fault. With nth = 0 it fires at each match and is never spent.
    if (a.f.nth && a.seen != a.f.nth) continue;
    if (a.f.nth) a.spent = true;
    ++a.fired;
    if (!fired) fired = &a.f;
  }
  return fired;
}

}  // namespace

bool is_library_call(std::string_view name) { return function_named(name) != nullptr; }

bool known_call(std::string_view name) {
  return name == allocation_calls || host::slot_of(name) != 0 || is_library_call(name) ||
         is_library(name);
}

// Impossible combinations are refused here, as match would pass over them silently and the fault
// would never fire. An empty name skips the checks, since it stands for any call.
void arm(fault f) {
  if (!f.op.empty()) {
    if (!known_call(f.op)) throw std::invalid_argument("no such operation or function: " + f.op);
    const int32_t s = host::slot_of(f.op);
    if (f.code && !is_family(s))
      throw std::invalid_argument(f.op + " takes no four-character code");
    if (f.kind == fault_answer::absent && s == 0)
      throw std::invalid_argument(f.op + " is no slot of the table, so it cannot be absent");
    if (f.op == allocation_calls && f.kind != fault_answer::out_of_memory &&
        f.kind != fault_answer::code)
      throw std::invalid_argument("an allocation fails only as out of memory or with a code");
  }
  st().faults.push_back({std::move(f)});
}

void disarm(std::string_view op) {
  std::erase_if(st().faults, [&](const armed_fault& a) { return op.empty() || a.f.op == op; });
}

// This removes faults armed on single functions of the library. One armed on the library's own
// name is removed by disarm with that name.
void disarm_library(std::string_view library) {
  std::erase_if(st().faults, [&](const armed_fault& a) {
    const library_function* fn = function_named(a.f.op);
    return fn && fn->library == library;
  });
}

// Faults without an nth are never spent, so they go too, even after firing.
void disarm_unspent(fault_answer kind) {
  std::erase_if(st().faults, [&](const armed_fault& a) { return !a.spent && a.f.kind == kind; });
}

// A fault that matched calls but did not reach its nth is listed as well.
std::vector<fault> unfired() {
  std::vector<fault> out;
  for (const auto& a : st().faults)
    if (a.fired == 0) out.push_back(a.f);
  return out;
}

bool armed_processor_fault() {
  return std::any_of(st().faults.begin(), st().faults.end(), [](const armed_fault& a) {
    return !a.spent && a.f.kind == fault_answer::processor_fault;
  });
}

void set_call_log(bool on) { st().call_log = on; }
bool call_log_on() { return st().call_log; }
const std::vector<call_entry>& calls() { return st().calls; }

decision enter(int32_t slot, std::string_view op, std::optional<host::fourcc> code,
               const std::string& args, host::module_token token, bool in_callback,
               bool takes_failure) {
  decision d;
  // Leaving here keeps the host's own calls from shifting the count of an nth fault or filling the
  // log.
  if (host_work::active()) return d;
  d.fired = match(slot, op, code, in_callback, takes_failure, false);
  if (st().call_log)
    st().calls.push_back({slot, std::string(op), args, token, d.fired != nullptr, code, in_callback,
                          takes_failure, memory::allocation_count()});
  return d;
}

// This repeats the conditions match applies to each kind, for a call already in the log; the two
// must be changed together.
bool can_fault(const call_entry& call, fault_answer kind) {
  switch (kind) {
    case fault_answer::code:
    case fault_answer::out_of_memory:
      return call.takes_failure;
    case fault_answer::processor_fault:
      return call.in_callback;
    case fault_answer::absent:
      return call.slot != 0;
  }
  return false;
}

// The host depth is not looked at here, so leaving out the host's own allocations is up to the
// caller.
const fault* allocation(std::string_view op) {
  return match(0, op, std::nullopt, false, true, true);
}

// A counter, not a flag, so that nested work ends only with the outermost object.
host_work::host_work() { ++st().host_depth; }
host_work::~host_work() { --st().host_depth; }
bool host_work::active() { return st().host_depth > 0; }

// With the depth at 1, the add-on's calls see 0 and count again; the destructor puts the 1 back
// for the rest of the host's work.
addon_turn::addon_turn() : saved_(st().host_depth) { st().host_depth = 0; }
addon_turn::~addon_turn() { st().host_depth = saved_; }

// The depth goes to zero too, so no host_work or addon_turn may be alive: its destructor would
// still change the depth afterwards.
void reset() { st() = state{}; }

}  // namespace hostsim::faults
