/*
 * Holds the solid-element operations in one list and answers queries by searching it from the
 * front. Lookups by pair share one test that ignores which element comes first, and making an
 * operation searches with it before appending, which keeps one operation per pair. Deletions of
 * elements must be reported here, or their partners would go on listing them.
 */
#include "hostsim/elements/solid_links.h"

#include <algorithm>

namespace hostsim::solid_links {
namespace {

// Few operations live in a project, each element in one or two: a list is enough.
std::vector<operation>& ops() {
  static std::vector<operation> list;
  return list;
}

bool pairs(const operation& o, const host::guid& a, const host::guid& b) {
  return (o.element == a && o.partner == b) || (o.element == b && o.partner == a);
}

}  // namespace

void make(const host::guid& element, const host::guid& partner, host::fourcc code, uint32_t flags) {
  for (operation& o : ops())
    if (pairs(o, element, partner)) {
      // The roles are replaced too: make(A, B) followed by make(B, A) leaves one operation with B
      // as its element, still at its old place in the list.
      o = {element, partner, code, flags};
      return;
    }
  ops().push_back({element, partner, code, flags});
}

bool remove(const host::guid& element, const host::guid& partner) {
  return std::erase_if(ops(), [&](const operation& o) { return pairs(o, element, partner); }) > 0;
}

// The pointer leads into the list, so it holds only until an operation is added or removed.
const operation* find(const host::guid& element, const host::guid& partner) {
  for (const operation& o : ops())
    if (pairs(o, element, partner)) return &o;
  return nullptr;
}

std::vector<host::guid> partners(const host::guid& element) {
  std::vector<host::guid> out;
  for (const operation& o : ops()) {
    if (o.element == element) out.push_back(o.partner);
    if (o.partner == element) out.push_back(o.element);
  }
  return out;
}

const std::vector<operation>& all() { return ops(); }

void element_deleted(const host::guid& element) {
  std::erase_if(ops(),
                [&](const operation& o) { return o.element == element || o.partner == element; });
}

void reset() { ops().clear(); }

}  // namespace hostsim::solid_links
