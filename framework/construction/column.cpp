/*
 * Keeps part of a host column record and serves its measures, place, ID and attribute slots from
 * that copy. The uses and replace methods work on groups of slots, while the numbered setters hand
 * the same helper a single slot. The record travels to and from the host through protocol(), which
 * also supplies the callbacks for the gables. Setters change the local copy first; store or create
 * passes it on.
 */
#include "framework/construction/column.h"

#include "framework/elements/id_text.h"
#include "framework/library/fill_attribute.h"

namespace Archi_frame {
namespace {

namespace co = host::column;
constexpr std::size_t N = co::copied_size;

}  // namespace

// The host's defaults are read into a full record first, since record_ holds only part of one.
Archi_column::Archi_column() : Archi_element(co::type) {
  host::element_record defaults;
  from_full(read_defaults(defaults, co::type), record_);
}

Archi_column::Archi_column(const host::element_record& record, Archi_drawing* drawing,
                           const host::neig_record* neig)
    : Archi_element(host::element_header_record(record.data()), drawing, neig) {
  from_full(record, record_);
}

// The virtual base Archi_memo is initialized here by the most derived class. Starting it and the
// gable memo empty keeps the other column's memo state out of the copy.
Archi_column::Archi_column(const Archi_column& other)
    : Archi_memo(), Archi_element(other), Archi_gable_memo(), record_(other.record_) {}

Archi_column::~Archi_column() = default;

// With nothrow a failed allocation gives null instead of an exception, so the caller has to test
// the result.
Archi_element* Archi_column::creator(const host::element_record& record, Archi_drawing* drawing,
                                     const host::neig_record* neig) {
  return new (std::nothrow) Archi_column(record, drawing, neig);
}

// The callbacks hold a pointer to this column, so the object serves for the call at hand and must
// not be kept beyond the column's life.
memo_protocol Archi_column::protocol() {
  return {*this, *this, [this] { return load_default(); },
          [this](const host::element_memo_record& m) { return read_gables(m); },
          [this](host::element_memo_record& m) { return write_gables(m); }};
}

bool Archi_column::store(const host::element_record* source, host::element_memo_record* memo) {
  return protocol().store(record_, source, memo);
}

bool Archi_column::create(Archi_drawing* drawing) { return protocol().create(record_, drawing); }

bool Archi_column::reload() { return protocol().reload_record(record_); }

// The index comes from get_fill_index, so the choice between core and veneer is made in one place
// for both methods.
Archi_attribute* Archi_column::get_fill(uint32_t part) { return cached_fill(get_fill_index(part)); }

int16_t Archi_column::get_fill_index(uint32_t part) {
  // There is no range check: part 0 reads the core, while 1 and 7 both read the veneer.
  return part == 0 ? record_.get<co::core_fill>() : record_.get<co::veneer_fill>();
}

// The same six slots must appear in replace_pen; a slot listed only here would be reported but
// never replaced.
bool Archi_column::uses_pen(const Archi_attribute& a) {
  return slots_use<N, co::core_pen, co::core_fill_pen, co::core_background_pen, co::veneer_pen,
                   co::veneer_background_pen, co::contour_pen>(record_, a);
}
bool Archi_column::uses_material(const Archi_attribute& a) {
  return slots_use<N, co::material>(record_, a);
}
bool Archi_column::uses_line_type(const Archi_attribute& a) {
  return slots_use<N, co::contour_line_type>(record_, a);
}
bool Archi_column::uses_fill(const Archi_attribute& a) {
  return slots_use<N, co::core_fill, co::veneer_fill>(record_, a);
}
// Core and veneer have one field each for fill and composite alike, so this tests the same slots
// as uses_fill.
bool Archi_column::uses_composite(const Archi_attribute& a) {
  return slots_use<N, co::core_fill, co::veneer_fill>(record_, a);
}
void Archi_column::replace_pen(const Archi_attribute& a) {
  slots_replace<N, co::core_pen, co::core_fill_pen, co::core_background_pen, co::veneer_pen,
                co::veneer_background_pen, co::contour_pen>(record_, a);
}
void Archi_column::replace_material(const Archi_attribute& a) {
  slots_replace<N, co::material>(record_, a);
}
void Archi_column::replace_line_type(const Archi_attribute& a) {
  slots_replace<N, co::contour_line_type>(record_, a);
}
void Archi_column::replace_fill(const Archi_attribute& a) {
  slots_replace<N, co::core_fill, co::veneer_fill>(record_, a);
}
void Archi_column::replace_composite(const Archi_attribute& a) {
  slots_replace<N, co::core_fill, co::veneer_fill>(record_, a);
}

void Archi_column::set_fill_1(const Archi_attribute& a) {
  slots_replace<N, co::core_fill>(record_, a);
}
// Writes the field that set_fill_1 writes, so the later of the two calls decides what the core
// holds. Likewise for set_composite_2 and set_fill_2 on the veneer.
void Archi_column::set_composite_1(const Archi_attribute& a) {
  slots_replace<N, co::core_fill>(record_, a);
}
void Archi_column::set_fill_2(const Archi_attribute& a) {
  slots_replace<N, co::veneer_fill>(record_, a);
}
void Archi_column::set_composite_2(const Archi_attribute& a) {
  slots_replace<N, co::veneer_fill>(record_, a);
}
void Archi_column::set_line_type(const Archi_attribute& a) {
  slots_replace<N, co::contour_line_type>(record_, a);
}
void Archi_column::set_material(const Archi_attribute& a) {
  slots_replace<N, co::material>(record_, a);
}
// Pens 1 to 3 belong to the core, 4 and 5 to the veneer and 6 to the contour.
void Archi_column::set_pen_1(const Archi_attribute& a) {
  slots_replace<N, co::core_pen>(record_, a);
}
void Archi_column::set_pen_2(const Archi_attribute& a) {
  slots_replace<N, co::core_fill_pen>(record_, a);
}
void Archi_column::set_pen_3(const Archi_attribute& a) {
  slots_replace<N, co::core_background_pen>(record_, a);
}
void Archi_column::set_pen_4(const Archi_attribute& a) {
  slots_replace<N, co::veneer_pen>(record_, a);
}
void Archi_column::set_pen_5(const Archi_attribute& a) {
  slots_replace<N, co::veneer_background_pen>(record_, a);
}
void Archi_column::set_pen_6(const Archi_attribute& a) {
  slots_replace<N, co::contour_pen>(record_, a);
}

// Length and width are those of the core section, so the veneer's thickness is not in them.
bool Archi_column::get_length(double& length) {
  length = record_.get<co::core_width>();
  return true;
}

bool Archi_column::get_width(double& width) {
  width = record_.get<co::core_depth>();
  return true;
}

bool Archi_column::get_height(double& height) {
  height = record_.get<co::height>();
  return true;
}

// The whole point is replaced, so a z the caller had set is lost. An origin of (2, 3) at base
// level 1.5 gives (2, 3, 0) here and (2, 3, 1.5) from origin().
bool Archi_column::get_position(Archi_point& position) {
  position = Archi_point(record_.get<co::origin_x>(), record_.get<co::origin_y>(), 0.0);
  return true;
}

std::string Archi_column::get_id_string() { return read_id_text(record_.data() + co::id_offset); }

// Writing through the raw pointer does not involve the element, hence the explicit modified flag.
void Archi_column::set_id_string(const std::string& id) {
  write_id_text(record_.data() + co::id_offset, id);
  set_modified();
}

Archi_point Archi_column::origin() const {
  return {record_.get<co::origin_x>(), record_.get<co::origin_y>(), record_.get<co::base_level>()};
}

}  // namespace Archi_frame
