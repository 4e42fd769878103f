/*
 * Ties a hatch record to its polygon and cuts the hatch into pieces. The polygon is held apart
 * from the record, and the counts block in the record links them when the memo is read or written.
 * Length, width and position all come from the polygon's bounding box. For a cut, set_source comes
 * first: it remembers the hatch and gives its contours to the polygon cutter, and get_piece then
 * turns a computed polygon into a new hatch.
 */
#include "framework/drafting/hatch.h"

#include <cmath>
#include <cstring>

#include "framework/elements/neig_point.h"
#include "framework/library/fill_attribute.h"

namespace Archi_frame {

namespace ht = host::hatch;

Archi_hatch::Archi_hatch() : drafting_element(ht::type, type_defaults::read) {}

Archi_hatch::Archi_hatch(const host::element_record& record, Archi_drawing* drawing,
                         const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_hatch::Archi_hatch(const Archi_hatch& other) : drafting_element(other) {}

Archi_hatch::~Archi_hatch() = default;

host::polygon_counts_record Archi_hatch::counts() const {
  return host::polygon_counts_record(record_.data() + ht::counts_offset);
}

memo_protocol Archi_hatch::protocol() {
  return {*this, *this, [this] { return has_polygon(); },
          [this](const host::element_memo_record& m) { return read_polygon(counts(), m); },
          [this](host::element_memo_record& m) {
            host::polygon_counts_record c = counts();
            if (!write_polygon(c, m, false, false)) return false;
            // The new counts enter the record only here, after the polygon was written; a failed
            // write returns before this step.
            std::memcpy(record_.data() + ht::counts_offset, c.data(), c.size);
            return true;
          }};
}

// The index is ignored: a hatch has one fill, whatever number is asked for.
Archi_attribute* Archi_hatch::get_fill(uint32_t) {
  return cached_fill(record_.get<ht::structure>());
}
int16_t Archi_hatch::get_fill_index(uint32_t) { return record_.get<ht::structure>(); }
int16_t Archi_hatch::get_line_type_index() { return record_.get<ht::line_type>(); }

bool Archi_hatch::get_outline(Archi_poly_collection& outline) {
  const Archi_polygon* p = get_polygon();
  if (p && p->not_empty()) outline.add(*p);
  // True also when there is no polygon or an empty one; the outline then simply gains nothing.
  return true;
}

bool Archi_hatch::get_length(double& length) {
  const Archi_polygon* p = get_polygon();
  if (!p || !p->not_empty()) return false;
  // Measured along the drawing's x axis, not along the hatch: an outline spanning (2, 1) to (7, 4)
  // has length 5, width 3 and position (4.5, 2.5).
  length = p->bounding_box().extent(0);
  return true;
}

bool Archi_hatch::get_width(double& width) {
  const Archi_polygon* p = get_polygon();
  if (!p || !p->not_empty()) return false;
  width = p->bounding_box().extent(1);
  return true;
}

bool Archi_hatch::get_position(Archi_point& position) {
  const Archi_polygon* p = get_polygon();
  if (!p || !p->not_empty()) return false;
  // The centre of the box can lie outside a concave outline or inside a hole.
  position = p->bounding_box().centre();
  return true;
}

// The cutter comes without a source; the caller has to call set_source before asking for pieces.
std::unique_ptr<Archi_elem_cutter> Archi_hatch::make_cutter() {
  return std::make_unique<Archi_hatch_cutter>();
}

bool Archi_hatch::uses_pen(const Archi_attribute& a) {
  return uses<ht::pen_1, ht::pen_2, ht::pen_3, ht::pen_4>(a);
}
bool Archi_hatch::uses_line_type(const Archi_attribute& a) { return uses<ht::line_type>(a); }
bool Archi_hatch::uses_fill(const Archi_attribute& a) { return uses<ht::structure>(a); }
bool Archi_hatch::uses_composite(const Archi_attribute& a) { return uses<ht::structure>(a); }
void Archi_hatch::replace_pen(const Archi_attribute& a) {
  put<ht::pen_1, ht::pen_2, ht::pen_3, ht::pen_4>(a);
}
void Archi_hatch::replace_line_type(const Archi_attribute& a) { put<ht::line_type>(a); }
void Archi_hatch::replace_fill(const Archi_attribute& a) { put<ht::structure>(a); }
void Archi_hatch::replace_composite(const Archi_attribute& a) { put<ht::structure>(a); }

void Archi_hatch::set_line_type(const Archi_attribute& a) { put<ht::line_type>(a); }
void Archi_hatch::set_pen_1(const Archi_attribute& a) { put<ht::pen_1>(a); }
void Archi_hatch::set_pen_2(const Archi_attribute& a) { put<ht::pen_2>(a); }
void Archi_hatch::set_fill(const Archi_attribute& a) { put<ht::structure>(a); }
// Fill and composite share the structure field, so setting one replaces the other.
void Archi_hatch::set_composite(const Archi_attribute& a) { put<ht::structure>(a); }
void Archi_hatch::set_pen_3(const Archi_attribute& a) { put<ht::pen_3>(a); }
void Archi_hatch::set_pen_4(const Archi_attribute& a) { put<ht::pen_4>(a); }

Archi_hatch* Archi_hatch::copy_without_outline() const {
  host::element_record full;
  to_full(record_, full);
  const host::element_header_record head = get_head();
  // The header is copied after to_full so that the element's current one overrides the leading
  // bytes of the full record.
  std::memcpy(full.data(), head.data(), head.size);
  // Building from the record instead of copy-constructing leaves the polygon behind. The result is
  // null when memory runs out, and otherwise belongs to the caller.
  Archi_hatch* made = new (std::nothrow) Archi_hatch(full, get_drawing(), held_neig());
  if (made && is_modified()) made->set_modified();
  return made;
}

std::string Archi_hatch::fill_name() { return fill_name_of(get_fill(0)); }

bool Archi_hatch::uses_default_direction() const { return record_.get<ht::direction_kind>() == 0; }

// Gives a unit vector: the stored pair (c, d) turned a quarter turn to (-d, c) and scaled to
// length 1. With c = 3 and d = 4 that is (-4, 3) times 0.2, or (-0.8, 0.6, 0).
Archi_point Archi_hatch::fill_direction() const {
  if (uses_default_direction()) return {1, 0, 0};
  const double c = record_.get<ht::direction_c>();
  const double d = record_.get<ht::direction_d>();
  // A zero pair has no direction and would divide by zero below, so it gets the default x
  // direction.
  if (c == 0 && d == 0) return {1, 0, 0};
  const double x = -d;
  const double y = c;
  const double n = std::sqrt(1 / (x * x + y * y));
  return {n * x, n * y, 0};
}

bool Archi_hatch::dimension_point(uint32_t i, Archi_dimension_point& out) {
  return neig_point(ht::neig_type, get_guid(), ht::type, get_index(), i, out);
}

// ---------------------------------------------------------------- the cutter

bool Archi_hatch_cutter::set_source(Archi_element* element) {
  // The source is replaced before the checks, so after a failed call with an element that is no
  // hatch, get_piece returns null.
  source_ = Archi_hatch::from_element(element);
  if (!source_) return false;
  const Archi_polygon* outline = source_->get_polygon();
  if (!outline) return false;
  add_source(*outline);
  return true;
}

Archi_element* Archi_hatch_cutter::get_piece(int32_t side, uint32_t j) {
  const Archi_polygon* p = piece(side, j);
  // Each successful call makes a new hatch, even for the same side and number; the polygon itself
  // stays with the cutter.
  return p ? make_piece(p) : nullptr;
}

Archi_hatch* Archi_hatch_cutter::make_piece(const Archi_polygon* piece) {
  if (!source_ || !piece) return nullptr;
  Archi_hatch* made = source_->copy_without_outline();
  if (!made) return nullptr;
  // The copy took over the source's header, so its identity is cleared to make the piece an
  // element of its own.
  made->clear_identity();
  made->set_polygon(*piece);
  return made;
}

}  // namespace Archi_frame
