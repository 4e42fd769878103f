/*
 * Keeps one shared tally of polygon operations, by name and in total, and turns a failed library
 * call's code into the 16-bit status the operation answers.
 */
#include "hostsim/geometry/calls.h"

#include <map>
#include <string>

#include "hostsim/geometry/polygon2d.h"

namespace hostsim::polygon2d {
namespace {

struct counts {
  std::map<std::string, uint64_t, std::less<>> calls;
  uint64_t all_calls = 0;
};

counts& ctl() {
  static counts c;
  return c;
}

}  // namespace

void count_call(const char* op) {
  ++ctl().calls[op];
  ++ctl().all_calls;
}

int16_t faulted_status(const library_call& call) {
  const int32_t code = call.code();
  // Code 5 is answered as 5; 0, -1 and 40000 all become no_result.
  if (call.out_of_memory() || code < 1 || code > INT16_MAX) return no_result;
  return int16_t(code);
}

uint64_t calls(std::string_view op) {
  auto& c = ctl();
  if (op.empty()) return c.all_calls;
  auto it = c.calls.find(op);
  return it == c.calls.end() ? 0 : it->second;
}
void reset() { ctl() = counts{}; }

}  // namespace hostsim::polygon2d
