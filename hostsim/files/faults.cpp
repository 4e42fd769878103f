// Call counts of the simulated file library, and its faults as the host's one registry keeps
// them: a fault with no function chooses every function of the file library.
#include <map>
#include <string>
#include <string_view>

#include "hostsim/core/faults.h"
#include "hostsim/files/files.h"
#include "hostsim/files/state.h"

namespace hostsim::files {
namespace {

// The file library's functions as one name of the registry.
constexpr const char* library = "files";

struct counts {
  std::map<std::string, uint64_t, std::less<>> calls;
  uint64_t all_calls = 0;
};

counts& ctl() {
  static counts c;
  return c;
}

}  // namespace

void inject(fault f) {
  faults::arm(
      {f.function.empty() ? std::string(library) : f.function, std::nullopt, f.nth, f.answer});
}

void clear_faults() {
  faults::disarm(library);
  faults::disarm_library(library);
}

uint64_t calls(const std::string& function) {
  if (function.empty()) return ctl().all_calls;
  auto it = ctl().calls.find(function);
  return it == ctl().calls.end() ? 0 : it->second;
}

namespace detail {

void count_call(const char* function) {
  ++ctl().calls[function];
  if (std::string_view(function) != "IOFileDispose") ++ctl().all_calls;
}

void reset_faults() { ctl() = counts{}; }

}  // namespace detail
}  // namespace hostsim::files
