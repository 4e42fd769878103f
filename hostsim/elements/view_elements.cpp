/*
 * Keeps view markers in step with their databases and answers the add-on's requests for drawing
 * links and element lists. When an element is stored, view_element_stored refreshes its boundary
 * counts and sees to it that a marker refers to a database that exists. The 'PDLN' handler copies
 * the link seeded for a placed drawing into the caller's record, with the location and block in
 * allocations of their own. An element list goes out as one handle of GUIDs.
 */
#include "hostsim/elements/view_elements.h"

#include <algorithm>
#include <cstring>

#include "host/env_records.h"
#include "host/lib/files.h"
#include "host/lib/memory.h"
#include "host/view_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/files/state.h"
#include "hostsim/core/host.h"
#include "hostsim/core/library_call.h"
#include "hostsim/elements/outlines.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace eh = hostsim::layout::element_header;
namespace cp = hostsim::layout::cut_plane;
namespace vm = hostsim::layout::view_marker;
namespace pd = hostsim::layout::placed_drawing;
namespace dl = hostsim::layout::drawing_link;

// A drawing without a link: the host has nothing to answer.
constexpr int32_t no_link = host::err_bad_parameter;

// The database kind a marker opens and the offset of its reference; 0 for other types.
struct marker_view {
  uint32_t type;
  uint32_t kind;
  std::size_t reference;
};
constexpr marker_view marker_views[] = {
    {host::cut_plane::type, database_kind::section, cp::view::offset},
    {host::cut_plane::elevation_type, database_kind::elevation, cp::view::offset},
    {host::view_marker::detail_type, database_kind::detail, vm::view::offset},
    {host::view_marker::worksheet_type, database_kind::worksheet, vm::view::offset},
};

// Null means the type opens no view; otherwise the pointer leads into the constant table and stays
// valid.
const marker_view* view_of(uint32_t type) {
  for (const marker_view& v : marker_views)
    if (v.type == type) return &v;
  return nullptr;
}

// A text longer than the field is cut, one that fills it gets no ending zero, and a shorter one
// leaves the rest of the field as it was.
void copy_text(void* record, std::size_t at, const std::string& text) {
  std::memcpy(static_cast<unsigned char*>(record) + at, text.data(),
              std::min<std::size_t>(text.size(), sizeof(dl::text_1::type)));
}

// Fills the link record; the location and block are handed out in the add-on's name. False,
// with nothing left allocated, when an allocation fails.
bool fill_link(void* record, const drawing_link& link) {
  host::write<dl::link_type>(record, link.type);
  host::write<dl::source>(record, link.source);
  copy_text(record, dl::text_1::offset, link.text_1);
  copy_text(record, dl::text_2::offset, link.text_2);
  host::write<dl::value>(record, link.value);
  host::write<dl::flag>(record, link.flag);
  // Both pointers reach the record only after both allocations have succeeded, so a failure cannot
  // leave it pointing at a released location. The plain fields are already written by then.
  HostPtr location = nullptr;
  if (!link.location.empty()) {
    location = BMAllocatePtr(int32_t(hostsim::layout::file_location::size), 2, 0);
    if (!location) return false;
    files::detail::store_path(location, link.location);
  }
  HostPtr block = nullptr;
  if (!link.block.empty()) {
    block = BMAllocatePtr(int32_t(link.block.size()), 0, 0);
    if (!block) {
      BMKillPtr(&location);
      return false;
    }
    std::memcpy(block, link.block.data(), link.block.size());
  }
  host::write<dl::location>(record, static_cast<void*>(location));
  host::write<dl::block>(record, block);
  return true;
}

}  // namespace

void view_element_stored(element_store& store, stored_element& e) {
  const uint32_t type = e.type();
  if (type == host::placed_drawing::type || type == host::view_marker::detail_type ||
      type == host::view_marker::worksheet_type) {
    host::element_record r = e.record.full();
    put_polygon_counts(
        r, e.memo, type == host::placed_drawing::type ? pd::counts::offset : vm::counts::offset);
    e.record = r;
  }
  const marker_view* v = view_of(type);
  if (!v) return;
  // Read afresh, so that the counts a detail or worksheet was just given survive when the
  // reference is written.
  host::element_record r = e.record.full();
  database_id id;
  std::memcpy(id.data(), r.data() + v->reference, id.size());
  databases& dbs = store.dbs();
  if (id == database_id{}) {
    // The number grows with the databases present: with 4 of them it is 300 + 4 = 304.
    id = make_database_id(int16_t(v->kind), uint32_t(300 + dbs.all().size()));
    std::memcpy(r.data() + v->reference, id.data(), id.size());
    e.record = r;
  }
  // Also covers a marker that came with a reference of its own; a database already there is not
  // added twice.
  if (!dbs.find(v->kind, id)) dbs.add({v->kind, id});
}

void install_view_elements(Host& h) {
  element_store& st = h.elements();
  // The handler holds the store by reference, so the store must outlive it.
  h.set_family_handler("database_call", 'PDLN', [&st](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    host::guid g;
    std::memcpy(g.bytes.data(), p1, g.bytes.size());
    const stored_element* e = st.find(g);
    const drawing_link* link = st.find_link(g);
    if (!e || e->type() != host::placed_drawing::type || !link) return no_link;
    if (!fill_link(p2, *link)) return host::err_memory_full;
    // The refusal comes after the filling, so a refused call has still handed out the location and
    // block.
    return link->refuse_with ? link->refuse_with : host::no_error;
  });
}

// Walks the type's indexes from 1 and keeps the elements of the current database. When none match,
// the answer is success with a null handle, so a caller must check the handle as well as the code.
int32_t Host::op_element_list(uint32_t type, host::handle* guids) {
  if (!guids) return host::err_bad_parameter;
  *guids = nullptr;
  if (!element_store::known_type(type)) return host::err_bad_parameter;
  const database_id current = elements_->dbs().current.id;
  std::vector<unsigned char> bytes;
  for (int32_t i = 1; i <= elements_->count(type); ++i) {
    const stored_element* e = elements_->find(type, i);
    if (!e || e->database != current) continue;
    const host::guid g = e->guid();
    bytes.insert(bytes.end(), g.bytes.begin(), g.bytes.end());
  }
  if (bytes.empty()) return host::no_error;
  host::handle out =
      hand_out_handle(bytes.data(), bytes.size(), elements_->short_by("element_list"));
  if (!out) return host::err_memory_full;
  *guids = out;
  return host::no_error;
}

}  // namespace hostsim

// Releases through a local copy of the pointer, so the caller's own variable is not cleared.
void IOLocationRelease(void* location) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IOLocationRelease", location);
  HostPtr p = static_cast<HostPtr>(location);
  BMKillPtr(&p);
}
