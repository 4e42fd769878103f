// The link check of the covering sweeps: links the engine would read as slots whose element
// does not name this one back.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/covering_records.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/elements.h"
#include "hostsim/elements/links.h"

namespace plate_kit {

inline std::vector<std::string> one_way_links(hostsim::Host& h) {
  std::vector<std::string> out;
  auto slots = [](const host::guid& g) {
    std::pair<host::guid, host::guid> s;
    for (const auto& l : hostsim::element_links::from(g))
      (l.flags == host::link_flags::first_slot ? s.first : s.second) = l.to;
    return s;
  };
  for (const host::guid& g : h.elements().observed()) {
    if (!h.elements().find(g)) continue;
    const auto mine = slots(g);
    for (int slot = 0; slot < 2; ++slot) {
      const host::guid other = slot == 0 ? mine.first : mine.second;
      if (other.is_null() || !h.elements().find(other)) continue;
      const auto theirs = slots(other);
      if (!((slot == 0 ? theirs.first : theirs.second) == g))
        out.push_back("slot " + std::to_string(slot + 1) + " is not linked back");
    }
  }
  return out;
}

}  // namespace plate_kit
