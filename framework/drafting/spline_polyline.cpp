/*
 * Gives splines and polylines their memo handling and their access to pens, line types and layers.
 * Each class answers protocol() with three callbacks: a test for memo data, a read from a host
 * memo and a write into one. A polyline also keeps its path's counts in record_, and these have to
 * match the path, so they change only after a path call has succeeded. The other methods work on
 * typed fields of record_, apart from the position, which needs the path.
 */
#include "framework/drafting/spline_polyline.h"

#include <cstring>

#include "framework/library/attribute.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"

namespace Archi_frame {

namespace sp = host::spline;
namespace pl = host::polyline;

// ---------------------------------------------------------------- spline

Archi_spline::Archi_spline() : drafting_element(sp::type, type_defaults::none) {}

Archi_spline::Archi_spline(const host::element_record& record, Archi_drawing* drawing,
                           const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_spline::Archi_spline(const Archi_spline& other) : drafting_element(other) {}

Archi_spline::~Archi_spline() = default;

// The callbacks capture this, so the returned protocol must not outlive the spline.
memo_protocol Archi_spline::protocol() {
  return {*this, *this, [this] { return has_spline(); },
          [this](host::element_memo_record& m) { return read_spline(m); },
          [this](host::element_memo_record& m) { return write_spline(m); }};
}

int16_t Archi_spline::get_line_type_index() { return record_.get<sp::line_type>(); }
bool Archi_spline::uses_pen(const Archi_attribute& a) { return uses<sp::pen_2, sp::pen_1>(a); }
bool Archi_spline::uses_line_type(const Archi_attribute& a) { return uses<sp::line_type>(a); }
// Names both pen fields, as uses_pen does, while set_pen_1 and set_pen_2 address one field each.
void Archi_spline::replace_pen(const Archi_attribute& a) { put<sp::pen_2, sp::pen_1>(a); }
void Archi_spline::replace_line_type(const Archi_attribute& a) { put<sp::line_type>(a); }
void Archi_spline::set_line_type(const Archi_attribute& a) { put<sp::line_type>(a); }
void Archi_spline::set_pen_1(const Archi_attribute& a) { put<sp::pen_1>(a); }
void Archi_spline::set_pen_2(const Archi_attribute& a) { put<sp::pen_2>(a); }

// ---------------------------------------------------------------- polyline

Archi_polyline::Archi_polyline() : drafting_element(pl::type, type_defaults::read) {}

Archi_polyline::Archi_polyline(const host::element_record& record, Archi_drawing* drawing,
                               const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_polyline::Archi_polyline(const Archi_polyline& other) : drafting_element(other) {}

Archi_polyline::~Archi_polyline() = default;

memo_protocol Archi_polyline::protocol() {
  // Held by value in both callbacks below, because this local is gone once protocol() has
  // returned.
  auto counts_in_record = [this](const host::polygon_counts_record& c) {
    std::memcpy(record_.data() + pl::counts_offset, c.data(), c.size);
  };
  return {*this, *this, [this] { return has_path(); },
          [this, counts_in_record](host::element_memo_record& m) {
            host::polygon_counts_record c(record_.data() + pl::counts_offset);
            // read_path works on the copy c, so a failed read leaves the counts in the record as
            // they were.
            const bool ok = read_path(c, m);
            if (ok) counts_in_record(c);
            return ok;
          },
          [this, counts_in_record](host::element_memo_record& m) {
            host::polygon_counts_record c(record_.data() + pl::counts_offset);
            if (!write_path(c, m, false, false)) return false;
            counts_in_record(c);
            return true;
          }};
}

int16_t Archi_polyline::get_line_type_index() { return record_.get<pl::line_type>(); }

bool Archi_polyline::get_position(Archi_point& position) {
  // The centre need not lie on the path: straight segments (0,0), (4,0), (4,2) give (2,1).
  const Archi_path* path = get_path();
  if (!path) return false;
  position = path->bounding_box().centre();
  return true;
}

bool Archi_polyline::uses_attribute(const Archi_attribute* a) {
  return a && a->type() == attribute_type::layer && uses_layer(*a);
}

void Archi_polyline::replace_attribute(const Archi_attribute* a) {
  if (a && a->type() == attribute_type::layer) replace_layer(*a);
}

Archi_attribute* Archi_polyline::line_type() {
  // The index is stored signed but looked up unsigned, so -1 would be asked for as 65535.
  return project_of(*this).get_spec_cache().cached_attribute(
      static_cast<uint16_t>(record_.get<pl::line_type>()), attribute_type::line_type);
}

std::string Archi_polyline::line_type_name() {
  const Archi_attribute* type = line_type();
  return type ? type->name() : std::string();
}

}  // namespace Archi_frame
