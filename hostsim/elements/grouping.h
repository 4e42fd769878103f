// The simulated host's automatic grouping ('ISAG': the user's setting that new elements of one
// command form a group) and the redraw requests of the plan ('DRDB'), which change nothing and
// are counted.
#pragma once
#include <cstdint>

namespace hostsim {
class Host;
struct stored_element;
}  // namespace hostsim

namespace hostsim::grouping {

struct state {
  bool automatic = false;  // what 'ISAG' answers
  int32_t redraws = 0;     // 'DRDB' requests taken
};

state& current();
// A new group carries its own GUID as its group (offset 40), as the members it gathers do.
void element_created(stored_element& element);
void reset();
void install(Host& host);

}  // namespace hostsim::grouping
