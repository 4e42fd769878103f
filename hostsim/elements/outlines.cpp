#include "hostsim/elements/outlines.h"

#include <algorithm>
#include <cstring>

#include "host/outline_records.h"
#include "host/slab_roof_records.h"

namespace hostsim {
namespace {

namespace em = host::element_memo;
namespace pc = host::polygon_counts;

int32_t entries(const memo_parts& memo, std::size_t offset, std::size_t entry) {
  auto it = memo.find(offset);
  return it == memo.end() ? 0 : int32_t(it->second.size() / entry);
}

}  // namespace

std::size_t outline_counts_offset(uint32_t type) {
  if (type == host::slab::type) return host::slab::counts_offset;
  if (type == host::roof::type) return host::roof::counts_offset;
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
  counts.set<pc::coords>(std::max(entries(memo, em::coords::offset, host::coord::size) - 1, 0));
  counts.set<pc::contours>(std::max(entries(memo, em::contour_ends::offset, 4) - 1, 0));
  counts.set<pc::arcs>(entries(memo, em::arcs::offset, host::arc::size));
  std::memcpy(r.data() + at, counts.data(), counts.size);
}

void outline_defaults(host::element_record& r) {
  namespace pl = host::plate;
  const uint32_t type = r.get<host::element_header::type>();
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
    namespace sl = host::slab;
    r.set<sl::height>(0.3);  // the thickness
    r.set<sl::normal_flag>(0);
    r.set<sl::normal_a>(1.0);
    r.set<sl::normal_b>(0.0);
  } else {
    namespace rf = host::roof;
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
