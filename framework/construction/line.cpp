/*
 * Wraps a host line by keeping part of its record and answering from it. Without a memo there is
 * no protocol object: store, create and reload expand the record to full size, call the host layer
 * and copy the result back themselves. The line type is kept as an index and looked up in the
 * project's cache on request.
 */
#include "framework/construction/line.h"

#include "framework/elements/neig_point.h"
#include "framework/library/attribute.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace ln = host::line;

}  // namespace

Archi_line::Archi_line() : Archi_element(ln::type) {
  host::element_record defaults;
  from_full(read_defaults(defaults, ln::type), record_);
}

Archi_line::Archi_line(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : Archi_element(host::element_header_record(record.data()), drawing, neig) {
  from_full(record, record_);
}

Archi_line::~Archi_line() = default;

Archi_element* Archi_line::creator(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig) {
  return new (std::nothrow) Archi_line(record, drawing, neig);
}

Archi_line* Archi_line::from_element(Archi_element* element) {
  return dynamic_cast<Archi_line*>(element);
}

// The memo argument is ignored.
bool Archi_line::store(const host::element_record* source, host::element_memo_record*) {
  host::element_record full;
  to_full(record_, full);
  // Without a source the full record itself is passed, so write gets a valid pointer either way.
  const bool ok = write(full, source ? source : &full, nullptr);
  // Copied back whether or not the write succeeded, so record_ follows whatever the call left in
  // the full record.
  from_full(full, record_);
  return ok;
}

bool Archi_line::create(Archi_drawing* drawing) {
  host::element_record full;
  to_full(record_, full);
  const bool ok = write_new(full, nullptr, drawing);
  from_full(full, record_);
  return ok;
}

bool Archi_line::reload() {
  host::element_record full;
  // Leaving here keeps both the record and the header as they were.
  if (!get_element(full)) return false;
  from_full(full, record_);
  // The header comes from the same host record as record_, so the two stay in step.
  set_head(host::element_header_record(full.data()));
  return true;
}

int16_t Archi_line::get_line_type_index() { return record_.get<ln::line_type>(); }

// The cast turns the signed index into an unsigned one for the cache: -1 would be looked up as
// 65535.
Archi_attribute* Archi_line::line_type() {
  return project_of(*this).get_spec_cache().cached_attribute(
      static_cast<uint16_t>(record_.get<ln::line_type>()), attribute_type::line_type);
}

std::string Archi_line::line_type_name() {
  const Archi_attribute* type = line_type();
  return type ? type->name() : std::string();
}

Archi_point Archi_line::begin() const {
  return {record_.get<ln::begin_x>(), record_.get<ln::begin_y>(), 0};
}

Archi_point Archi_line::end() const {
  return {record_.get<ln::end_x>(), record_.get<ln::end_y>(), 0};
}

// Measured in plan between the two ends, whose z is 0 in any case.
bool Archi_line::get_length(double& length) {
  length = begin().distance_2d(end());
  return true;
}

// Setting x and y one by one is what spares the z: ends (0, 0) and (4, 2) give (2, 1).
bool Archi_line::get_position(Archi_point& position) {
  position.set_x((record_.get<ln::begin_x>() + record_.get<ln::end_x>()) / 2);
  position.set_y((record_.get<ln::begin_y>() + record_.get<ln::end_y>()) / 2);
  return true;
}

bool Archi_line::uses_pen(const Archi_attribute& a) {
  return slots_use<ln::copied_size, ln::pen_a, ln::pen_b>(record_, a);
}

bool Archi_line::uses_line_type(const Archi_attribute& a) {
  return slots_use<ln::copied_size, ln::line_type>(record_, a);
}

void Archi_line::replace_pen(const Archi_attribute& a) {
  slots_replace<ln::copied_size, ln::pen_a, ln::pen_b>(record_, a);
}

void Archi_line::replace_line_type(const Archi_attribute& a) {
  slots_replace<ln::copied_size, ln::line_type>(record_, a);
}

void Archi_line::set_line_type(const Archi_attribute& a) {
  slots_replace<ln::copied_size, ln::line_type>(record_, a);
}

// The numbers run against the letters: pen 1 is pen_b and pen 2 is pen_a. Swapping them would
// change which pen callers set.
void Archi_line::set_pen_1(const Archi_attribute& a) {
  slots_replace<ln::copied_size, ln::pen_b>(record_, a);
}

void Archi_line::set_pen_2(const Archi_attribute& a) {
  slots_replace<ln::copied_size, ln::pen_a>(record_, a);
}

bool Archi_line::neig_point(uint32_t k, Archi_dimension_point& out) {
  // The qualified name is needed because this method hides the free function of the same name.
  return Archi_frame::neig_point(host::neig::line_point, get_guid(), ln::type, get_index(), k, out);
}

}  // namespace Archi_frame
