/*
 * Supplies the starting records of texts, labels and dimensions, and works out a linear
 * dimension's point count and a marker's cut-line block from the memo parts an element holds.
 * drafting_defaults chooses by the type already in the record, so the type must be set first; its
 * label case also writes to the memo. The two derivations read the element's stored memo, so they
 * have to run after the memo is in place and again whenever its points or coordinates change.
 */
#include "hostsim/elements/drafting_parts.h"

#include "host/annotation_records.h"
#include "host/drafting_records.h"
#include "host/library_records.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace em = hostsim::layout::element_memo;
namespace eh = hostsim::layout::element_header;
namespace tx = hostsim::layout::text;
namespace lb = hostsim::layout::label;
namespace dm = hostsim::layout::dimension;
constexpr uint32_t cut_plane_type = 25, elevation_type = 33;

// The standard label part of the loaded library; 0 when there is none.
int32_t label_part() {
  // Parts are numbered from 1, which leaves 0 free to mean none. The first part with the standard
  // label's id wins.
  for (int32_t i = 1; i <= library::count(); ++i) {
    const library::part* p = library::find(i);
    if (p && p->own_id() == host::standard_subtype::label) return i;
  }
  return 0;
}

void text_defaults(host::element_record& r) {
  r.set<tx::pen>(1);
  r.set<tx::at_106>(0);
  r.set<tx::font>(1);
  r.set<tx::anchor>(0);
  r.set<tx::at_116>(0);
  r.set<tx::height>(2.5);
  r.set<tx::at_120>(2.5);
  r.set<tx::angle>(0.0);
  r.set<tx::width>(20.0);
  r.set<tx::at_216>(0);
  r.set<tx::at_220>(1);
}

void label_defaults(host::element_record& r, memo_parts& memo) {
  r.set<lb::pen>(1);
  r.set<lb::font>(1);
  r.set<lb::kind>(host::label::symbol_kind);
  r.set<lb::text_kind>(0);
  r.set<lb::font_index>(1);
  r.set<lb::pen_2>(2);
  r.set<lb::pen_1>(3);
  const int32_t part = label_part();
  r.set<lb::library_index>(part);
  r.set<eh::has_memo>(1);
  // The parameters are kept only when the library finds the part, so without a label part the memo
  // stays as it was passed in.
  if (const library::part* p = library::find(part)) keep_parameter_list(p->parameters, memo);
}

}  // namespace

// Relies on the type numbers from dimension to label being consecutive; a type numbered between
// them is taken in as well.
bool keeps_written_memo_byte(uint32_t type) {
  return type >= host::dimension::type && type <= host::label::type;
}

void drafting_defaults(host::element_record& r, memo_parts& memo) {
  switch (r.get<eh::type>()) {
    case host::dimension::type:
      r.set<dm::pen_1>(1);
      r.set<dm::pen_2>(2);
      r.set<dm::pen_3>(3);
      r.set<dm::font>(1);
      r.set<dm::point_code>(7);
      r.set<dm::point_value>(0.25);
      break;
    case host::radial_dimension::type:
      r.set<hostsim::layout::radial_dimension::pen_1>(1);
      r.set<hostsim::layout::radial_dimension::pen_2>(2);
      r.set<hostsim::layout::radial_dimension::pen_3>(3);
      break;
    case host::level_dimension::type:
      r.set<hostsim::layout::level_dimension::pen_1>(1);
      r.set<hostsim::layout::level_dimension::pen_2>(2);
      break;
    case host::angle_dimension::type:
      r.set<hostsim::layout::angle_dimension::pen_1>(1);
      r.set<hostsim::layout::angle_dimension::pen_2>(2);
      r.set<hostsim::layout::angle_dimension::pen_3>(3);
      break;
    case host::text::type:
      text_defaults(r);
      break;
    case host::label::type:
      label_defaults(r, memo);
      break;
    default:
      break;
  }
}

void derive_dimension_count(stored_element& e) {
  if (e.type() != host::dimension::type) return;
  auto it = e.memo.find(em::dimension_points::offset);
  // A missing part counts as 0 bytes, which resets the count to 0. The division drops an
  // incomplete last record: 700 bytes of 344-byte records give 2.
  const std::size_t bytes = it == e.memo.end() ? 0 : it->second.size();
  e.record.set<dm::point_count>(uint32_t(bytes / hostsim::layout::dimension_point::size));
}

void take_cut_line(stored_element& e) {
  if (e.type() != cut_plane_type && e.type() != elevation_type) return;
  auto it = e.memo.find(em::coords::offset);
  // The block is a copy and the coordinates stay in the memo too. Without coordinates an earlier
  // cut line is left in place.
  if (it != e.memo.end()) e.memo[em::cut_line::offset] = it->second;
}

}  // namespace hostsim
