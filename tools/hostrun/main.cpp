// hostrun --addon MODULE --scenario FILE.xml: plays a scenario in the simulated host.
// Exit 0: every step ran and every check held; 1: a failed check or a leak; 2: a load or
// scenario error.
#include <iostream>
#include <string>

#include "hostsim/scenario/scenario.h"

int main(int argc, char** argv) {
  std::string addon, scenario;
  bool usage_ok = argc == 5;
  for (int i = 1; usage_ok && i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--addon")
      addon = argv[i + 1];
    else if (a == "--scenario")
      scenario = argv[i + 1];
    else
      usage_ok = false;
  }
  if (!usage_ok || addon.empty() || scenario.empty()) {
    std::cerr << "usage: hostrun --addon MODULE --scenario FILE.xml\n";
    return hostsim::scenario::load_error;
  }
  return hostsim::scenario::play_file(addon, scenario, std::cout);
}
