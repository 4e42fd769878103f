// Feeds arbitrary bytes to the scenario reader of the runner and to its check of the steps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<hostsim::scenario::step> steps;
  std::string error;
  if (hostsim::scenario::parse(std::string_view(reinterpret_cast<const char*>(data), size), steps,
                               error))
    hostsim::scenario::validate(steps);
  return 0;
}
