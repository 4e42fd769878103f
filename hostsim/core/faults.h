// The simulated host's one fault registry and its one call log: every call the add-on makes of
// the host (a slot of the operation table or a function of a host library: memory, files,
// resources, dialogs, geometry, the Windows stand-ins, the root library's texts) passes here, in
// call order. A fault chooses calls by name (of a call or of a library; or any call), by
// four-character code (families only) and by number (every matching call or the n-th from the
// fault's arming), and chooses the answer: an error code, out of memory, a processor fault or an
// absent slot.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/codes.h"
#include "host/types.h"

namespace hostsim {

enum class fault_answer {
  code,             // the call answers `answer` (a BOOL slot false, a VOID one nothing; a library
                    // function its own failure with this code where it has one)
  out_of_memory,    // the call fails as when host memory is exhausted
  processor_fault,  // a processor fault with code `answer` on entry; only while a callback runs
  absent,           // the slot answers as an empty slot does; slots only
};

struct fault {
  std::string op;  // a slot's operation, a library function, a library (the name of its header in
                   // host/lib: "memory", "files", "dg" ...) or "allocation"; empty: any call
  std::optional<host::fourcc> code;  // families only: only calls with this code
  uint64_t nth = 0;                  // 0: every matching call; n: only the n-th from now
  int32_t answer = host::err_generic;
  fault_answer kind = fault_answer::code;
  bool may_not_fire = false;  // a scenario passes even when the fault never fires
  std::string origin{};       // where it was armed (a scenario's line), for reports
};

// One call of the add-on, when the call log is on.
struct call_entry {
  int32_t slot;  // 0 for a library function
  std::string op;
  std::string args;  // deterministic summary: numbers, codes, texts; pointers only as ptr/null
  host::module_token token;
  bool faulted;
  std::optional<host::fourcc> code{};  // a family's four-character code
  bool in_callback = false;            // made while one of the add-on's callbacks ran
  bool takes_failure = true;           // an error code or out of memory can answer it
  uint64_t allocations = 0;            // host-memory allocations made before the call
};

// The calls of host memory that allocate (HostMemAllocate, BMAllocateHandle, BMAllocatePtr, and
// the root library's HostRoot_malloc and HostRoot_realloc),
// made by the add-on or by the host in the add-on's name: a fault with this name fails them.
inline constexpr std::string_view allocation_calls = "allocation";

namespace faults {

// Whether a name is one the registry knows: an operation, a library function or a group.
bool known_call(std::string_view name);
bool is_library_call(std::string_view name);

// Arms a fault; an unknown name, a code outside a family or an absent library call is refused
// with std::invalid_argument.
void arm(fault f);
// Disarms every fault whose name is `op` (all of them when op is empty).
void disarm(std::string_view op = {});
// Disarms every fault that names a function of one library.
void disarm_library(std::string_view library);
// Disarms the faults of one kind that are still to fire.
void disarm_unspent(fault_answer kind);
// Armed faults that have not fired once.
std::vector<fault> unfired();
bool armed_processor_fault();

void set_call_log(bool on);
bool call_log_on();
const std::vector<call_entry>& calls();
// Whether a fault of the kind can fire at the call: the calls an any-call fault of the kind
// counts, in the order they are logged.
bool can_fault(const call_entry& call, fault_answer kind);

// The host's side: one call of the add-on. Logs it and answers the fault that fires, if any.
// A call made while the host works for itself is neither logged nor counted, except by the
// allocation faults. A call that takes no failure (a release, a function without an answer)
// meets only processor faults.
struct decision {
  const fault* fired = nullptr;
};
decision enter(int32_t slot, std::string_view op, std::optional<host::fourcc> code,
               const std::string& args, host::module_token token, bool in_callback,
               bool takes_failure);
// An allocation of host memory, at any depth.
const fault* allocation(std::string_view op);

// While one lives, the host is at work: calls of the host libraries come from the host itself.
class host_work {
 public:
  host_work();
  ~host_work();
  host_work(const host_work&) = delete;
  host_work& operator=(const host_work&) = delete;
  // Whether the host is at work now (a call now is the host's own).
  static bool active();
};

// While one lives, the add-on runs again (a callback from inside a host call): its calls are
// its own.
class addon_turn {
 public:
  addon_turn();
  ~addon_turn();
  addon_turn(const addon_turn&) = delete;
  addon_turn& operator=(const addon_turn&) = delete;

 private:
  int saved_;
};

// Forgets every fault, the log and its switch (a fresh host).
void reset();

}  // namespace faults
}  // namespace hostsim
