// The element links the simulated host answers for `element_get_links`, until the host keeps
// elements of its own: a test names an element's linked elements, and may make the host report a
// count other than the list's length. A fresh host knows no links.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/record.h"

namespace hostsim::element_links {

void set(const host::guid& element, std::vector<host::guid> linked,
         std::optional<int32_t> reported_count = std::nullopt);
struct entry {
  std::vector<host::guid> linked;
  int32_t reported_count;
};
// The links of an element, or none.
const entry* find(const host::guid& element);
// Every element the add-on asked about, in order.
const std::vector<host::guid>& asked();
void note_asked(const host::guid& element);
void reset();

}  // namespace hostsim::element_links
