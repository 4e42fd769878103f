/*
 * Builds walls from host records, choosing the class by wall kind, and gives access to the
 * record's fields. Changes stay in record_ until store or create passes it, with the gables, to
 * the host through protocol(). That function is virtual, so a derived wall can supply its own memo
 * functions while store, create and reload stay the same. The put_ functions write raw values; the
 * set_ and replace_ functions write an attribute's index through slots_replace.
 */
#include "framework/construction/wall.h"

#include <cstring>

#include "framework/construction/outline_element.h"
#include "framework/construction/wall_kinds.h"

namespace Archi_frame {
namespace {

namespace wl = host::wall;
// The record's size, which the slot helpers take as a template argument ahead of the fields.
constexpr std::size_t N = wl::copied_size;

}  // namespace

Archi_wall::Archi_wall() : Archi_element(wl::type) {
  host::element_record defaults;
  from_full(read_defaults(defaults, wl::type), record_);
}

// Reads no defaults, unlike the constructor above, so the caller must fill the record before the
// wall is used.
Archi_wall::Archi_wall(uint32_t type) : Archi_element(type) {}

Archi_wall::Archi_wall(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : Archi_element(host::element_header_record(record.data()), drawing, neig) {
  from_full(record, record_);
}

// Archi_memo and the gable memo are default-constructed on purpose: the copy takes the element and
// record but none of the loaded gables.
Archi_wall::Archi_wall(const Archi_wall& other)
    : Archi_memo(), Archi_element(other), Archi_gable_memo(), record_(other.record_) {}

Archi_wall::~Archi_wall() = default;

Archi_element* Archi_wall::creator(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig) {
  // The type is tested first because the kind field has a meaning only in a wall record.
  if (record.get<host::element_header::type>() != wl::type) return nullptr;
  switch (record.get<wl::kind>()) {
    case wl::straight:
      // nothrow turns a failed allocation into null; an exception thrown by the constructor would
      // still pass to the caller.
      return new (std::nothrow) Archi_wall(record, drawing, neig);
    case wl::trapezoid:
      return new (std::nothrow) Archi_trapezoid_wall(record, drawing, neig);
    case wl::polygon:
      return new (std::nothrow) Archi_polygon_wall(record, drawing, neig);
    default:
      return nullptr;
  }
}

Archi_wall* Archi_wall::from_element(Archi_element* element) {
  return dynamic_cast<Archi_wall*>(element);
}

// ---------------------------------------------------------------- record fields

void Archi_wall::put_fill_index(int16_t value) {
  // The sign matters: get_fill takes a negative value as a composite and any other as a fill.
  record_.set<wl::structure>(value);
  set_modified();
}
void Archi_wall::put_thickness(double value) {
  record_.set<wl::thickness>(value);
  set_modified();
}
void Archi_wall::put_end_thickness(double value) {
  record_.set<wl::end_thickness>(value);
  set_modified();
}
void Archi_wall::put_offset(double value) {
  record_.set<wl::offset>(value);
  set_modified();
}
void Archi_wall::put_material_1(int16_t value) {
  record_.set<wl::material_1>(value);
  set_modified();
}
void Archi_wall::put_material_2(int16_t value) {
  record_.set<wl::material_2>(value);
  set_modified();
}
void Archi_wall::put_material_3(int16_t value) {
  record_.set<wl::material_3>(value);
  set_modified();
}

// ---------------------------------------------------------------- memo and write-back

memo_protocol Archi_wall::protocol() {
  // Unlike the outline elements, the gables use no counts from the record, so the writer has
  // nothing to put back into it. The functions capture this and must not outlive the wall.
  return memo_protocol(
      *this, *this, [this] { return load_default(); },
      [this](const host::element_memo_record& memo) { return read_gables(memo); },
      [this](host::element_memo_record& memo) { return write_gables(memo); });
}

bool Archi_wall::store(const host::element_record* source, host::element_memo_record* memo) {
  return protocol().store(record_, source, memo);
}

bool Archi_wall::create(Archi_drawing* drawing) { return protocol().create(record_, drawing); }

bool Archi_wall::reload() {
  if (!protocol().reload_record(record_)) return false;
  // Cleared only once the new record has arrived, so the next use reads gables that match it. When
  // the host refuses, the wall keeps its loaded gables and flag.
  set_loaded(false);
  return true;
}

// ---------------------------------------------------------------- measures and attributes

Archi_attribute* Archi_wall::get_fill(uint32_t) {
  return cached_fill(record_.get<wl::structure>());
}

int16_t Archi_wall::get_fill_index(uint32_t) { return record_.get<wl::structure>(); }

std::string Archi_wall::fill_name() { return fill_name_of(get_fill(0)); }

bool Archi_wall::get_width(double& width) {
  // The thickness field alone; the end thickness is not considered.
  width = thickness();
  return true;
}

bool Archi_wall::get_height(double& h) {
  h = height();
  return true;
}

std::string Archi_wall::get_id_string() {
  const char* text = reinterpret_cast<const char*>(record_.data() + wl::id_offset);
  // The length is bounded by the field, so a text that fills it without a closing zero is still
  // read correctly.
  return std::string(text, strnlen(text, wl::id_size));
}

void Archi_wall::set_id_string(const std::string& id) {
  unsigned char* field = record_.data() + wl::id_offset;
  // One byte is kept for the zero: a 20-character text is cut to 15. The count also stops at a
  // zero inside the string.
  const std::size_t n = strnlen(id.c_str(), wl::id_size - 1);
  std::memcpy(field, id.c_str(), n);
  // Ends a shorter text: "W1" writes three bytes here, and those between them and the last byte
  // keep their old content, which get_id_string never reaches.
  field[n] = 0;
  field[wl::id_size - 1] = 0;
  set_modified();
}

bool Archi_wall::uses_pen(const Archi_attribute& a) {
  return slots_use<N, wl::pen_1, wl::pen_2, wl::pen_3, wl::pen_4>(record_, a);
}
bool Archi_wall::uses_material(const Archi_attribute& a) {
  return slots_use<N, wl::material_1, wl::material_2, wl::material_3>(record_, a);
}
bool Archi_wall::uses_line_type(const Archi_attribute& a) {
  return slots_use<N, wl::line_type>(record_, a);
}
bool Archi_wall::uses_fill(const Archi_attribute& a) {
  // Fills and composites share this one field, so uses_composite searches the same slot.
  return slots_use<N, wl::structure>(record_, a);
}
bool Archi_wall::uses_composite(const Archi_attribute& a) {
  return slots_use<N, wl::structure>(record_, a);
}
void Archi_wall::replace_pen(const Archi_attribute& a) {
  // All four slots are named, so one call gives every pen the same attribute, while set_pen_1 to
  // set_pen_4 name one slot each.
  slots_replace<N, wl::pen_1, wl::pen_2, wl::pen_3, wl::pen_4>(record_, a);
}
void Archi_wall::replace_material(const Archi_attribute& a) {
  slots_replace<N, wl::material_1, wl::material_2, wl::material_3>(record_, a);
}
void Archi_wall::replace_line_type(const Archi_attribute& a) {
  slots_replace<N, wl::line_type>(record_, a);
}
void Archi_wall::replace_fill(const Archi_attribute& a) {
  slots_replace<N, wl::structure>(record_, a);
}
void Archi_wall::replace_composite(const Archi_attribute& a) {
  slots_replace<N, wl::structure>(record_, a);
}

void Archi_wall::set_fill(const Archi_attribute& a) { slots_replace<N, wl::structure>(record_, a); }
void Archi_wall::set_composite(const Archi_attribute& a) {
  // The index is stored with the attribute's sign, which is how get_fill later tells a composite
  // from a fill. Setting either one overwrites the other.
  slots_replace<N, wl::structure>(record_, a);
}
void Archi_wall::set_line_type(const Archi_attribute& a) {
  slots_replace<N, wl::line_type>(record_, a);
}
void Archi_wall::set_material_1(const Archi_attribute& a) {
  slots_replace<N, wl::material_1>(record_, a);
}
void Archi_wall::set_material_2(const Archi_attribute& a) {
  slots_replace<N, wl::material_2>(record_, a);
}
void Archi_wall::set_material_3(const Archi_attribute& a) {
  slots_replace<N, wl::material_3>(record_, a);
}
void Archi_wall::set_pen_1(const Archi_attribute& a) { slots_replace<N, wl::pen_1>(record_, a); }
void Archi_wall::set_pen_2(const Archi_attribute& a) { slots_replace<N, wl::pen_2>(record_, a); }
void Archi_wall::set_pen_3(const Archi_attribute& a) { slots_replace<N, wl::pen_3>(record_, a); }
void Archi_wall::set_pen_4(const Archi_attribute& a) { slots_replace<N, wl::pen_4>(record_, a); }

}  // namespace Archi_frame
