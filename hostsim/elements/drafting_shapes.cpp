/*
 * Fills in default records for hatches, polylines, arcs and circles, and answers for a hatch's
 * outline from the memo stored with it. derive_hatch_counts copies the outline's counts into the
 * record and must run again after the outline parts change. hatch_vertex reads the memo parts
 * directly, so its answer does not depend on those counts.
 */
#include "hostsim/elements/drafting_shapes.h"

#include <cstring>

#include "host/codes.h"
#include "host/outline_records.h"
#include "host/shape_records.h"
#include "hostsim/elements/outlines.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace eh = hostsim::layout::element_header;
namespace em = hostsim::layout::element_memo;
namespace ht = hostsim::layout::hatch;
namespace ar = hostsim::layout::arc_element;
namespace ci = hostsim::layout::circle;

}  // namespace

void shape_defaults(host::element_record& r) {
  switch (r.get<eh::type>()) {
    case host::hatch::type:
      r.set<ht::pen_1>(1);
      r.set<ht::pen_2>(1);
      r.set<ht::pen_3>(1);
      r.set<ht::pen_4>(1);
      r.set<ht::structure>(1);
      r.set<ht::line_type>(1);
      r.set<ht::direction_kind>(0);
      break;
    case host::polyline::type:
      r.set<hostsim::layout::polyline::line_type>(1);
      break;
    case host::arc_element::type:
      r.set<ar::pen>(1);
      r.set<ar::pen_118>(1);
      r.set<ar::line_type>(1);
      r.set<ar::radius>(1.0);
      r.set<ar::ratio>(1.0);
      r.set<ar::end_angle>(3.141592653589793);
      break;
    case host::circle::type:
      r.set<ci::pen>(1);
      r.set<ci::line_type>(1);
      r.set<ci::radius>(1.0);
      r.set<ci::ratio>(1.0);
      break;
    default:
      break;
  }
}

void derive_hatch_counts(stored_element& e) {
  if (e.type() != host::hatch::type) return;
  // A stored record drops its trailing zeros, so the counts are put into a full-length copy.
  // Assigning it back trims it again.
  host::element_record r = e.record.full();
  put_polygon_counts(r, e.memo, ht::counts::offset);
  e.record = r;
}

int32_t hatch_vertex(const stored_element& e, uint16_t i, void* out) {
  if (e.type() != host::hatch::type) return host::err_bad_parameter;
  auto coords = e.memo.find(em::coords::offset);
  auto ends = e.memo.find(em::contour_ends::offset);
  // Two 4-byte entries are needed: the outer contour's end is the second, read below from byte 4.
  if (coords == e.memo.end() || ends == e.memo.end() || ends->second.size() < 8)
    return host::err_bad_parameter;
  // The outer contour's closing repeat stands at its end; its vertices are 1 up to it.
  uint32_t end = 0;
  std::memcpy(&end, ends->second.data() + 4, sizeof end);
  const std::size_t have = coords->second.size() / hostsim::layout::coord::size;
  // A quadrilateral has coordinates 0 to 5 and an outer end of 5: vertices 1 to 4 are answered,
  // while 0 and the closing repeat 5 are refused. The test against have keeps the read inside a
  // coordinate part shorter than the contour ends claim.
  if (i < 1 || i >= end || i >= have) return host::err_bad_parameter;
  std::memcpy(out, coords->second.data() + std::size_t(i) * hostsim::layout::coord::size,
              hostsim::layout::coord::size);
  return host::no_error;
}

}  // namespace hostsim
