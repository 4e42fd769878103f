#include "hostsim/elements/opening_index.h"

#include <algorithm>

#include "host/wall_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/guid_map.h"
#include "hostsim/records/layouts.h"

namespace hostsim::opening_index {
namespace {

namespace op = hostsim::layout::opening;

struct by_type {
  guid_map<std::vector<int32_t>> owners;  // owner -> indices, possibly stale or repeated
  int32_t known = 0;                      // openings 1 .. known have been seen
};

struct state {
  by_type windows, doors;
};

state& st() {
  static state s;
  return s;
}

by_type* of_type(uint32_t type) {
  return type == host::opening::window_type ? &st().windows
         : type == host::opening::door_type ? &st().doors
                                            : nullptr;
}

void list(by_type& t, const stored_element& o) {
  const host::guid owner = o.record.get<op::owner>();
  if (owner.is_null()) return;
  std::vector<int32_t>* indices = t.owners.find(owner);
  if (!indices) {
    t.owners.put(owner, {});
    indices = t.owners.find(owner);
  }
  indices->push_back(o.index());
}

}  // namespace

std::vector<stored_element*> owned_by(element_store& store, const host::guid& wall, uint32_t type) {
  std::vector<stored_element*> out;
  by_type* t = of_type(type);
  if (wall.is_null() || !t) return out;
  // A store with fewer openings than seen is another project: start again.
  if (store.count(type) < t->known) *t = by_type{};
  for (const int32_t n = store.count(type); t->known < n;)
    if (const stored_element* o = store.find(type, ++t->known)) list(*t, *o);
  std::vector<int32_t>* indices = t->owners.find(wall);
  if (!indices) return out;
  std::sort(indices->begin(), indices->end());
  indices->erase(std::unique(indices->begin(), indices->end()), indices->end());
  // Openings gone or moved to another wall leave the list.
  std::erase_if(*indices, [&](int32_t i) {
    const stored_element* o = store.find(type, i);
    return !o || !(o->record.get<op::owner>() == wall);
  });
  for (int32_t i : *indices) out.push_back(store.find(type, i));
  return out;
}

void opening_stored(const stored_element& opening) {
  by_type* t = of_type(opening.type());
  if (!t || opening.index() > t->known) return;  // a new one is caught up at the next question
  list(*t, opening);
}

void reset() { st() = state{}; }

}  // namespace hostsim::opening_index
