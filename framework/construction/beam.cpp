/*
 * Keeps part of a host beam record and answers questions about geometry, ID and attributes from
 * it. The constructors fill record_ from the host's defaults, a full host record or another beam,
 * and the setters change that copy. Storing, creating and reloading go through protocol(), which
 * joins the record to the gables in the memo.
 */
#include "framework/construction/beam.h"

#include <cmath>

#include "framework/elements/id_text.h"

namespace Archi_frame {
namespace {

namespace bm = host::beam;
// The slot helpers take this size beside record_, so it must stay the size that beam_record is
// declared with.
constexpr std::size_t N = bm::copied_size;

}  // namespace

// The defaults arrive in a full-size host record, from which from_full takes the part that the
// beam keeps.
Archi_beam::Archi_beam() : Archi_element(bm::type) {
  host::element_record defaults;
  from_full(read_defaults(defaults, bm::type), record_);
}

// The base's header and record_ are both taken from the same host record, so they start out
// describing the same element.
Archi_beam::Archi_beam(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : Archi_element(host::element_header_record(record.data()), drawing, neig) {
  from_full(record, record_);
}

// Archi_memo is a virtual base, so this class has to initialize it itself. It and the gable memo
// start afresh, and only the element part and the record come from the other beam.
Archi_beam::Archi_beam(const Archi_beam& other)
    : Archi_memo(), Archi_element(other), Archi_gable_memo(), record_(other.record_) {}

Archi_beam::~Archi_beam() = default;

Archi_element* Archi_beam::creator(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig) {
  return new (std::nothrow) Archi_beam(record, drawing, neig);
}

// Gives null for a null pointer and for an element of another class, so the result needs a test
// before use.
Archi_beam* Archi_beam::from_element(Archi_element* element) {
  return dynamic_cast<Archi_beam*>(element);
}

// Built anew for each call. The callbacks capture this beam by pointer, so the returned object
// must not outlive it.
memo_protocol Archi_beam::protocol() {
  return {*this, *this, [this] { return load_default(); },
          [this](const host::element_memo_record& m) { return read_gables(m); },
          [this](host::element_memo_record& m) { return write_gables(m); }};
}

// Source and memo are passed on as they come, null included; nothing is checked here.
bool Archi_beam::store(const host::element_record* source, host::element_memo_record* memo) {
  return protocol().store(record_, source, memo);
}

bool Archi_beam::create(Archi_drawing* drawing) { return protocol().create(record_, drawing); }

// This is the protocol's reload_record, not the reload behind memo_reload, and the two must not be
// swapped: here the gables are left alone.
bool Archi_beam::reload() { return protocol().reload_record(record_); }

// Only x and y count, so a difference in level adds nothing. From (1, 2) to (4, 6) dx is -3, dy is
// -4 and the length 5; equal points give 0.
bool Archi_beam::get_length(double& length) {
  const double dx = record_.get<bm::begin_x>() - record_.get<bm::end_x>();
  const double dy = record_.get<bm::begin_y>() - record_.get<bm::end_y>();
  length = std::sqrt(dx * dx + dy * dy);
  return true;
}

bool Archi_beam::get_width(double& width) {
  width = record_.get<bm::width>();
  return true;
}

bool Archi_beam::get_height(double& height) {
  height = record_.get<bm::height>();
  return true;
}

bool Archi_beam::get_position(Archi_point& position) {
  position.set_x((record_.get<bm::begin_x>() + record_.get<bm::end_x>()) / 2);
  position.set_y((record_.get<bm::begin_y>() + record_.get<bm::end_y>()) / 2);
  return true;
}

std::string Archi_beam::get_id_string() { return read_id_text(record_.data() + bm::id_offset); }

void Archi_beam::set_id_string(const std::string& id) {
  // The text goes straight into the bytes of record_ through a pointer, so the modified flag has
  // to be set separately.
  write_id_text(record_.data() + bm::id_offset, id);
  set_modified();
}

// Keep this list equal to the one in replace_pen, or the beam could report a pen that a
// replacement then passes over. The same holds for the other pairs below.
bool Archi_beam::uses_pen(const Archi_attribute& a) {
  return slots_use<N, bm::pen_1, bm::pen_3, bm::pen_4, bm::pen_5>(record_, a);
}

bool Archi_beam::uses_material(const Archi_attribute& a) {
  return slots_use<N, bm::material_1, bm::material_2, bm::material_3, bm::material_4,
                   bm::material_5>(record_, a);
}

bool Archi_beam::uses_line_type(const Archi_attribute& a) {
  return slots_use<N, bm::line_type_1, bm::line_type_2, bm::line_type_3>(record_, a);
}

bool Archi_beam::uses_fill(const Archi_attribute& a) { return slots_use<N, bm::fill>(record_, a); }

void Archi_beam::replace_pen(const Archi_attribute& a) {
  slots_replace<N, bm::pen_1, bm::pen_3, bm::pen_4, bm::pen_5>(record_, a);
}

void Archi_beam::replace_material(const Archi_attribute& a) {
  slots_replace<N, bm::material_1, bm::material_2, bm::material_3, bm::material_4, bm::material_5>(
      record_, a);
}

void Archi_beam::replace_line_type(const Archi_attribute& a) {
  slots_replace<N, bm::line_type_1, bm::line_type_2, bm::line_type_3>(record_, a);
}

// With a single fill field, replacing and setting come to the same call.
void Archi_beam::replace_fill(const Archi_attribute& a) { put<bm::fill>(a); }

void Archi_beam::set_fill(const Archi_attribute& a) { put<bm::fill>(a); }
void Archi_beam::set_line_type_1(const Archi_attribute& a) { put<bm::line_type_1>(a); }
void Archi_beam::set_line_type_2(const Archi_attribute& a) { put<bm::line_type_2>(a); }
void Archi_beam::set_line_type_3(const Archi_attribute& a) { put<bm::line_type_3>(a); }
void Archi_beam::set_material_1(const Archi_attribute& a) { put<bm::material_1>(a); }
void Archi_beam::set_material_2(const Archi_attribute& a) { put<bm::material_2>(a); }
void Archi_beam::set_material_3(const Archi_attribute& a) { put<bm::material_3>(a); }
void Archi_beam::set_material_4(const Archi_attribute& a) { put<bm::material_4>(a); }
void Archi_beam::set_material_5(const Archi_attribute& a) { put<bm::material_5>(a); }
void Archi_beam::set_pen_1(const Archi_attribute& a) { put<bm::pen_1>(a); }
void Archi_beam::set_pen_2(const Archi_attribute& a) { put<bm::pen_2>(a); }
void Archi_beam::set_pen_3(const Archi_attribute& a) { put<bm::pen_3>(a); }
void Archi_beam::set_pen_4(const Archi_attribute& a) { put<bm::pen_4>(a); }
void Archi_beam::set_pen_5(const Archi_attribute& a) { put<bm::pen_5>(a); }

}  // namespace Archi_frame
