// The simulated host's stories: index, level and name of each, in the host's order, and the
// current story; 'GSTO' hands them out, 'CSTO' takes story commands.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/story_records.h"

namespace hostsim {
class Host;
}

namespace hostsim::stories {

struct story {
  int16_t index;
  double level;
  std::string name;  // narrow Windows-1252; cut to its field when handed out
};

struct state {
  // A fresh host has one story, index 0 at level 0, named "Ground Floor", current.
  std::vector<story> stories = {{0, 0.0, "Ground Floor"}};
  int16_t current = 0;
  // What 'GSTO' reports as lowest and highest index instead of the stories' own bounds.
  std::optional<std::pair<int16_t, int16_t>> bounds;
  std::vector<host::story_command_record> commands;  // every 'CSTO' taken, in order
};

state& current();
void reset();
// Installs 'GSTO' and 'CSTO' on a host.
void install(Host& host);

}  // namespace hostsim::stories
