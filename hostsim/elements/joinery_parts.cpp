/*
 * Supplies the starting settings of doors, windows, lamps, zones and hotspots, and answers which
 * library part a record places and whether an opening may be created. The defaults follow the type
 * already in the record: plain settings are written first, then the matching standard part is
 * searched for in the library and its index and parameters are stored. The library must therefore
 * be loaded beforehand, or the index written is 0.
 */
#include "hostsim/elements/joinery_parts.h"

#include <string_view>

#include "host/codes.h"
#include "host/library_records.h"
#include "host/object_records.h"
#include "host/opening_records.h"
#include "host/zone_records.h"
#include "hostsim/library/library.h"
#include "hostsim/elements/outlines.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim::joinery_parts {
namespace {

namespace eh = hostsim::layout::element_header;
namespace jr = hostsim::layout::opening;
namespace ob = hostsim::layout::object;
namespace zn = hostsim::layout::zone;
constexpr uint32_t lamp_type = 7;

bool is_opening(uint32_t type) {
  return type == host::opening::door_type || type == host::opening::window_type;
}

// The first loaded part of the standard subtype; 0 when the library has none.
int32_t standard_part(std::string_view id) {
  // Library indexes run from 1 to count() inclusive, which leaves 0 free to mean that no part was
  // found.
  for (int32_t i = 1; i <= library::count(); ++i) {
    const library::part* p = library::find(i);
    if (p && p->own_id() == id) return i;
  }
  return 0;
}

// The part's index and its parameters in the defaults.
template <class IndexField>
void place(host::element_record& r, memo_parts& memo, std::string_view id) {
  const int32_t index = standard_part(id);
  // The cast follows the field's own type, as the kinds need not store their index in the same
  // integer type.
  r.set<IndexField>(typename IndexField::type(index));
  r.set<eh::has_memo>(1);
  if (const library::part* p = library::find(index)) keep_parameter_list(p->parameters, memo);
}

}  // namespace

// Only doors and windows can be refused: their owner GUID must name a live wall in the store.
int32_t refused(element_store& store, const host::element_record& record) {
  if (!is_opening(record.get<eh::type>())) return host::no_error;
  const stored_element* owner = store.find(record.get<jr::owner>());
  return owner && owner->type() == host::wall::type ? host::no_error : host::err_bad_parameter;
}

int32_t placed_index(const host::element_record& record) {
  const uint32_t type = record.get<eh::type>();
  // Lamps keep their index in the object's field, the same one their defaults write.
  if (type == host::object::type || type == lamp_type) return record.get<ob::library_index>();
  if (is_opening(type)) return int32_t(record.get<jr::library_index>());
  if (type == host::zone::type) return int32_t(record.get<zn::library_index>());
  return 0;
}

void derive_zone_counts(stored_element& element) {
  if (element.type() != host::zone::type) return;
  // The stored record is trimmed, so the counts are put into a full copy that must be assigned
  // back to take effect. The memo has to be in place before this runs.
  host::element_record r = element.record.full();
  put_polygon_counts(r, element.memo, zn::counts::offset);
  element.record = r;
}

// The type must be set in the record before the call, since it picks the branch; types not handled
// here are left unchanged.
void defaults(host::element_record& r, memo_parts& memo) {
  const uint32_t type = r.get<eh::type>();
  if (is_opening(type)) {
    r.set<jr::pen_1>(1);
    r.set<jr::line_type>(1);
    r.set<jr::material>(1);
    r.set<jr::fill>(1);
    r.set<jr::pen_2>(1);
    r.set<jr::pen_3>(1);
    r.set<jr::pen_4>(1);
    const bool door = type == host::opening::door_type;
    place<jr::library_index>(r, memo,
                             door ? host::standard_subtype::door : host::standard_subtype::window);
  } else if (type == lamp_type) {
    r.set<ob::pen_1>(1);
    r.set<ob::line_type>(1);
    r.set<ob::material>(1);
    r.set<ob::fill>(1);
    r.set<ob::x_ratio>(1.0);
    r.set<ob::y_ratio>(1.0);
    place<ob::library_index>(r, memo, host::standard_subtype::light);
  } else if (type == host::zone::type) {
    r.set<zn::pen>(1);
    r.set<zn::category>(1);
    place<zn::library_index>(r, memo, host::standard_subtype::zone_stamp);
  } else if (type == host::hotspot::type) {
    r.set<hostsim::layout::hotspot::pen>(1);
  }
}

}  // namespace hostsim::joinery_parts
