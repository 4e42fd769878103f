// The 3D model operations of the simulated host: the range of an element's bodies and one
// component of the body queried last. Models are kept per element and made again only after the
// element's record or memo changed.
#include "hostsim/model3d/model3d.h"
#include "hostsim/model3d/solids.h"

#include <cstring>
#include <memory>
#include <string>

#include "host/codes.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/guid_map.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/walls.h"
#include "hostsim/records/layouts.h"

namespace hostsim::model3d {
namespace {

namespace c3 = hostsim::layout::component_3d;

struct model {
  bool seeded = false;
  // Counts the makings from the record in model_of; seeding leaves it as it is.
  uint64_t generations = 0;
  // The range 1 to 0 is empty, so retiring a model that has no bodies yet touches no slot.
  int32_t first = 1, last = 0;
  // What a made model was made from, kept as the store keeps records: a check of a large
  // project's model then reads a few hundred bytes per record, not all 2768.
  stored_record record;
  memo_parts memo;
  std::vector<stored_record> openings;  // what else it was made from (model_sources)
};

struct state {
  guid_map<model> models;
  // Every body handed out, by body index - 1; a model made again leaves its old bodies empty.
  std::vector<std::unique_ptr<body>> bodies;
  // Points into bodies without owning. Growth of that vector moves the unique_ptrs but not the
  // bodies themselves, so the pointer holds until retire or reset clears it.
  const body* current = nullptr;
};

state& st() {
  static state s;
  return s;
}

// Empties the slots instead of erasing them, so the indices of other elements' bodies do not shift
// and an old index answers err_deleted. The current body is forgotten whichever element it belongs
// to, so a body has to be queried again before its parts.
void retire(const model& m) {
  for (int32_t b = m.first; b <= m.last; ++b) st().bodies[std::size_t(b - 1)].reset();
  st().current = nullptr;
}

// Appends behind all slots ever used. With five slots taken, two bodies get 6 to 7; an empty list
// gives 6 to 5, which readers of the range must take as no bodies.
void place(model& m, std::vector<body> bodies) {
  m.first = int32_t(st().bodies.size()) + 1;
  for (body& b : bodies) st().bodies.push_back(std::make_unique<body>(std::move(b)));
  m.last = int32_t(st().bodies.size());
}

// Compares by position, so the same records in another order count as a change. The size test
// comes first because the loop indexes both lists with one counter.
bool same_records(const std::vector<const stored_record*>& now,
                  const std::vector<stored_record>& then) {
  if (now.size() != then.size()) return false;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (!(*now[i] == then[i])) return false;
  return true;
}

const model& model_of(element_store& store, const stored_element& e) {
  model* m = st().models.find(e.guid());
  // A seeded model is returned before the records are looked at, so later changes to the element
  // do not replace it.
  if (m && m->seeded) return *m;
  const std::vector<const stored_record*> openings = model_sources(store, e);
  if (m && e.record == m->record && e.memo == m->memo && same_records(openings, m->openings))
    return *m;
  if (!m) {
    st().models.put(e.guid(), model{});
    // Looked up again after the put, to write to the model the map holds rather than to the
    // temporary passed in.
    m = st().models.find(e.guid());
  } else {
    retire(*m);
  }
  m->record = e.record;
  m->memo = e.memo;
  // The sources come as pointers to records; copies are kept so that the next query can compare
  // the records of that time with those this model was made from.
  m->openings.clear();
  for (const stored_record* r : openings) m->openings.push_back(*r);
  ++m->generations;
  place(*m, generate(store, e));
  return *m;
}

// The 1-based entry of a list; null past either end.
template <class T>
const T* entry(const std::vector<T>& list, int32_t index) {
  // Zero has to be refused here: index - 1 would become a huge position after the cast.
  if (index < 1 || std::size_t(index) > list.size()) return nullptr;
  return &list[std::size_t(index - 1)];
}

void put_point(void* r, const vertex& v) {
  host::write<c3::x>(r, v.x);
  host::write<c3::y>(r, v.y);
  host::write<c3::z>(r, v.z);
}

int32_t fill_body(void* r, int32_t index) {
  // Body indices run through all elements' models, so no element is needed to find one.
  if (index < 1 || std::size_t(index) > st().bodies.size()) return host::err_deleted;
  const body* b = st().bodies[std::size_t(index - 1)].get();
  if (!b) return host::err_deleted;
  // Sets the body that fill_part reads from. A failed lookup has returned by now and leaves the
  // earlier choice in place.
  st().current = b;
  host::write<c3::body_value_a>(r, b->value_a);
  host::write<c3::body_value_b>(r, b->value_b);
  host::write<c3::body_value_c>(r, b->value_c);
  // Copies all six floats in one go from the first corner's offset on, which relies on the record
  // holding the two corners back to back in the order of the array.
  std::memcpy(static_cast<unsigned char*>(r) + c3::corner_1_x::offset, b->corners.data(),
              sizeof b->corners);
  // A count set on the body wins over the list's size, so a seeded body can report a number that
  // differs from the polygons fill_part will find.
  host::write<c3::polygon_count>(r, b->polygon_count.value_or(int32_t(b->polygons.size())));
  host::write<c3::edge_count>(r, b->edge_count.value_or(int32_t(b->edges.size())));
  std::memcpy(static_cast<unsigned char*>(r) + hostsim::layout::component_3d::block::offset,
              b->block.data(), sizeof(hostsim::layout::component_3d::block::type));
  return host::no_error;
}

// Reads from the body that fill_body chose last, so a body query must come first. An index outside
// the chosen list leaves the switch and ends in the same err_deleted as a missing body.
int32_t fill_part(void* r, uint32_t kind, int32_t index) {
  const body* b = st().current;
  if (!b) return host::err_deleted;
  switch (kind) {
    case host::component_3d::polygon:
      if (const polygon* p = entry(b->polygons, index)) {
        host::write<c3::polygon_value>(r, p->value);
        host::write<c3::polygon_material>(r, p->material);
        host::write<c3::polygon_vector>(r, p->vector);
        host::write<c3::polygon_first_reference>(r, p->first_reference);
        host::write<c3::polygon_last_reference>(r, p->last_reference);
        return host::no_error;
      }
      break;
    case host::component_3d::reference:
      if (const int32_t* e = entry(b->references, index)) {
        host::write<c3::reference_edge>(r, *e);
        return host::no_error;
      }
      break;
    case host::component_3d::edge:
      if (const edge* e = entry(b->edges, index)) {
        host::write<c3::edge_value>(r, e->value);
        host::write<c3::edge_flags>(r, e->flags);
        host::write<c3::edge_vertex_1>(r, e->vertex_1);
        host::write<c3::edge_vertex_2>(r, e->vertex_2);
        return host::no_error;
      }
      break;
    case host::component_3d::vertex:
      if (const vertex* v = entry(b->vertices, index)) {
        put_point(r, *v);
        return host::no_error;
      }
      break;
    case host::component_3d::vector:
      if (const vertex* v = entry(b->vectors, index)) {
        put_point(r, *v);
        return host::no_error;
      }
      break;
    case host::component_3d::material:
      if (const uint16_t* m = entry(b->materials, index)) {
        host::write<c3::material_value>(r, *m);
        return host::no_error;
      }
      break;
  }
  return host::err_deleted;
}

}  // namespace

// Replaces whatever model the element had, made or seeded, and gives the new bodies fresh indices.
// The old ones are retired first, while the model still holds their range.
void seed(const host::guid& element, std::vector<body> bodies) {
  model* m = st().models.find(element);
  if (m) {
    retire(*m);
  } else {
    st().models.put(element, model{});
    m = st().models.find(element);
  }
  m->seeded = true;
  place(*m, std::move(bodies));
}

uint64_t generations(const host::guid& element) {
  const model* m = st().models.find(element);
  return m ? m->generations : 0;
}

// Drops seeds, counters and the current body together; body indices start from 1 again.
void reset() { st() = state{}; }

}  // namespace hostsim::model3d

namespace hostsim {

int32_t Host::op_element_get_3d_info(uint32_t type, int32_t index, void* info) {
  if (!info) return host::err_bad_parameter;
  if (!element_store::known_type(type) || index < 1) return host::err_bad_parameter;
  const stored_element* e = elements_->find(type, index);
  if (!e) return host::err_deleted;
  // This query is what makes or renews a model. Component queries read the stored bodies and do
  // not check the element's record, so a change shows up after the range is asked for again.
  const auto& m = model3d::model_of(*elements_, *e);
  host::write<hostsim::layout::info_3d::first_body>(info, m.first);
  host::write<hostsim::layout::info_3d::last_body>(info, m.last);
  // The 3D reads reach the transcript (the info and each body; not every face and edge).
  say("model3d", "type " + std::to_string(type) + " #" + std::to_string(index) + ": bodies " +
                     std::to_string(m.first) + " to " + std::to_string(m.last));
  return host::no_error;
}

int32_t Host::op_model3d_get_component(void* component) {
  if (!component) return host::err_bad_parameter;
  // The record is both question and answer: kind and index are read from it before the values are
  // written into it.
  const uint32_t kind = host::read<hostsim::layout::component_3d::kind>(component);
  const int32_t index = host::read<hostsim::layout::component_3d::index>(component);
  if (kind == host::component_3d::body) {
    const int32_t code = model3d::fill_body(component, index);
    if (code == host::no_error)
      say("model3d",
          "body " + std::to_string(index) + ": " +
              std::to_string(host::read<hostsim::layout::component_3d::polygon_count>(component)) +
              " faces, " +
              std::to_string(host::read<hostsim::layout::component_3d::edge_count>(component)) +
              " edges");
    return code;
  }
  if (kind < host::component_3d::polygon || kind > host::component_3d::material)
    return host::err_bad_parameter;
  return model3d::fill_part(component, kind, index);
}

}  // namespace hostsim
