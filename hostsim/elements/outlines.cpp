/*
 * Keeps the polygon counts inside slab and roof records in step with the outline parts of their
 * memo, and fills the attribute and geometry fields of default records. The record's type decides
 * where the counts lie, and an offset of 0 stands for a type without them, on which both the
 * derivation and the defaults return early. The derivation changes a full copy of the record and
 * then assigns it back to the element. The step that writes the counts takes the offset from its
 * caller, so it isn't tied to these two types.
 */
#include "hostsim/elements/outlines.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "host/outline_records.h"
#include "host/slab_roof_records.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace em = hostsim::layout::element_memo;
namespace pc = hostsim::layout::polygon_counts;

// An absent part counts as 0, and the integer division drops a trailing partial entry: 23 bytes of
// 4-byte entries give 5.
int32_t entries(const memo_parts& memo, std::size_t offset, std::size_t entry) {
  auto it = memo.find(offset);
  return it == memo.end() ? 0 : int32_t(it->second.size() / entry);
}

}  // namespace

std::size_t outline_counts_offset(uint32_t type) {
  if (type == host::slab::type) return hostsim::layout::slab::counts::offset;
  if (type == host::roof::type) return hostsim::layout::roof::counts::offset;
  return 0;
}

void derive_outline_counts(stored_element& e) {
  const std::size_t at = outline_counts_offset(e.type());
  if (!at) return;
  host::element_record r = e.record.full();
  put_polygon_counts(r, e.memo, at);
  e.record = r;
}

void put_polygon_counts(host::element_record& r, const memo_parts& memo, std::size_t at) {
  host::polygon_counts_record counts;
  // Five stored coordinates give a count of 4; the clamp keeps an absent part at 0 instead of -1.
  counts.set<pc::coords>(
      std::max(entries(memo, em::coords::offset, hostsim::layout::coord::size) - 1, 0));
  counts.set<pc::contours>(std::max(entries(memo, em::contour_ends::offset, 4) - 1, 0));
  counts.set<pc::arcs>(entries(memo, em::arcs::offset, hostsim::layout::arc::size));
  // The whole block is copied, so the offset must leave room for all of it within the record.
  std::memcpy(r.data() + at, counts.data(), counts.size);
}

// A roof's attribute fields lie where a slab's do.
namespace pl = hostsim::layout::slab;
namespace rf = hostsim::layout::roof;
// The defaults below set these fields through the slab's names for both types. If one layout
// changes alone, the build stops here instead of roof values landing in the wrong fields.
static_assert(std::is_same_v<pl::pen_1, rf::pen_1> && std::is_same_v<pl::pen_2, rf::pen_2> &&
              std::is_same_v<pl::pen_3, rf::pen_3> && std::is_same_v<pl::pen_4, rf::pen_4> &&
              std::is_same_v<pl::line_type, rf::line_type> && std::is_same_v<pl::fill, rf::fill> &&
              std::is_same_v<pl::material_1, rf::material_1> &&
              std::is_same_v<pl::material_2, rf::material_2> &&
              std::is_same_v<pl::material_3, rf::material_3>);

void outline_defaults(host::element_record& r) {
  const uint32_t type = r.get<hostsim::layout::element_header::type>();
  if (!outline_counts_offset(type)) return;
  r.set<pl::pen_1>(1);
  r.set<pl::pen_2>(1);
  r.set<pl::pen_3>(1);
  r.set<pl::pen_4>(1);
  r.set<pl::line_type>(1);
  r.set<pl::fill>(1);
  r.set<pl::material_1>(1);
  r.set<pl::material_2>(1);
  r.set<pl::material_3>(1);
  if (type == host::slab::type) {
    namespace sl = hostsim::layout::slab;
    r.set<sl::height>(0.3);  // the thickness
    r.set<sl::normal_flag>(0);
    r.set<sl::normal_a>(1.0);
    r.set<sl::normal_b>(0.0);
  } else {
    namespace rf = hostsim::layout::roof;
    r.set<rf::pivot_level>(3.0);
    r.set<rf::pivot_height>(0.0);
    r.set<rf::pitch>(0.5235987755982988);  // 30 degrees
    r.set<rf::begin_x>(0.0);
    r.set<rf::begin_y>(0.0);
    r.set<rf::end_x>(5.0);
    r.set<rf::end_y>(0.0);
    r.set<rf::side>(0);
  }
}

}  // namespace hostsim
