/*
 * Holds the links set per element and, separately, the elements asked about, in one shared state.
 * find does not log; the caller notes a query with note_asked, and reset empties both lists.
 */
#include "hostsim/element_links.h"

#include <algorithm>
#include <utility>

namespace hostsim::element_links {
namespace {

struct state {
  std::vector<std::pair<host::guid, entry>> links;
  std::vector<host::guid> asked;
};

state& st() {
  static state s;
  return s;
}

}  // namespace

void set(const host::guid& element, std::vector<host::guid> linked,
         std::optional<int32_t> reported_count) {
  // Removing the old entry first keeps one per element.
  std::erase_if(st().links, [&](const auto& e) { return e.first == element; });
  // The length must be read before the list is moved away.
  const int32_t count = reported_count.value_or(static_cast<int32_t>(linked.size()));
  st().links.push_back({element, entry{std::move(linked), count}});
}

const entry* find(const host::guid& element) {
  // The pointer lasts until the next set or reset.
  for (const auto& [g, e] : st().links)
    if (g == element) return &e;
  return nullptr;
}

const std::vector<host::guid>& asked() { return st().asked; }
void note_asked(const host::guid& element) { st().asked.push_back(element); }
void reset() { st() = state{}; }

}  // namespace hostsim::element_links
