/*
 * Wraps label elements, whose kind decides what their memo holds: library part parameters for a
 * symbol label, text for another label that has memo data. Each write first brings the memo flag
 * in line with the kind, then passes that answer on so that the memo goes along only when there is
 * one. Parameters are taken from the placed label through its drawing, or else from the library
 * part's defaults. The other methods edit the record copy alone, so their changes need a later
 * write to reach the host.
 */
#include "framework/drafting/label.h"

#include <memory>

#include "framework/elements/drawing.h"
#include "framework/geometry/polar.h"
#include "framework/library/attribute.h"
#include "framework/library/project.h"
#include "framework/library/specification.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace lb = host::label;
namespace eh = host::element_header;
namespace em = host::element_memo;
// The attribute type given to both font lookups, by name and by index.
constexpr uint32_t font_type = 10;

template <class F>
void copy_field(host::record<lb::copied_size>& to, const host::element_record& from) {
  to.set<F>(from.get<F>());
}

Archi_specification& project_fonts(const Archi_element& label) {
  return project_of(label).get_specification();
}

}  // namespace

Archi_label::Archi_label() : drafting_element(lb::type, type_defaults::read) {}

Archi_label::Archi_label(const host::element_record& record, Archi_drawing* drawing,
                         const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_label::Archi_label(const Archi_label& other) : Archi_memo(other), drafting_element(other) {}

Archi_label::~Archi_label() = default;

// Starts from the host's label defaults and, for a symbol label, switches the record to the
// requested library part. Any other kind leaves the default record as it is. The caller owns the
// result, which is null when the host gives no defaults or the allocation fails.
Archi_label* Archi_label::create_default(uint32_t kind, int32_t library_index) {
  host::element_record record;
  host::element_memo_record memo;
  record.set<eh::type>(lb::type);
  if (host_element_get_defaults(record.data(), memo.data()) != host::no_error) return nullptr;
  const bool symbol = kind == lb::symbol_kind;
  bool same_part = false;
  if (symbol) {
    record.set<eh::has_memo>(1);
    record.set<lb::kind>(lb::symbol_kind);
    record.set<lb::text_kind>(0);
    // Compared before the index is overwritten: the default parameters belong to the default part,
    // so they are read only when the requested part is the same one.
    same_part = record.get<lb::library_index>() == uint32_t(library_index);
    record.set<lb::library_index>(uint32_t(library_index));
  }
  Archi_label* made = nullptr;
  // Construction or reading may throw, and the memo from the host has to be released then too. If
  // the constructor itself throws, made is still null and the delete does nothing.
  try {
    made = new (std::nothrow) Archi_label(record, nullptr, nullptr);
    if (made && symbol && same_part) made->read_parameters(memo, 0);
  } catch (...) {
    delete made;
    release_memo(memo);
    throw;
  }
  release_memo(memo);
  return made;
}

// ---------------------------------------------------------------- memo data

bool Archi_label::has_memo_data() const {
  // A text label has memo data only while its text kind is 0; with text kind 1, for example,
  // memo_load and memo_read return false at once.
  return kind() == lb::symbol_kind ||
         (kind() == lb::text_kind_code && record_.get<lb::text_kind>() == 0);
}

bool Archi_label::mark_memo_data() {
  // The flag is kept both in the record and in the separate header, and the two must agree before
  // either is written.
  const bool data = has_memo_data();
  record_.set<eh::has_memo>(data ? 1 : 0);
  host::element_header_record head = get_head();
  head.set<eh::has_memo>(data ? 1 : 0);
  set_head(head);
  return data;
}

// The kind picks the mixin: a symbol label's parameters, any other label's text.
memo_protocol Archi_label::protocol() {
  return {*this, *this,
          [this] {
            // For a symbol label this test can have an effect: when no parameters are held, it
            // loads the part's defaults and answers whether that worked.
            if (kind() != lb::symbol_kind) return has_text();
            return has_parameters() || load_default_parameters();
          },
          [this](host::element_memo_record& m) {
            return kind() == lb::symbol_kind ? read_parameters(m, 0) : read_text(m);
          },
          [this](host::element_memo_record& m) {
            return kind() == lb::symbol_kind ? write_parameters(m) : write_text(m);
          }};
}

// The qualified call reaches the base's version; an unqualified one would call this override again
// without end.
bool Archi_label::memo_load() { return has_memo_data() && protocol_memo_ops<true>::memo_load(); }

bool Archi_label::memo_read() { return has_memo_data() && protocol_memo_ops<true>::memo_read(); }

// ---------------------------------------------------------------- writing

bool Archi_label::store(const host::element_record* source, host::element_memo_record* memo) {
  // Marking comes first because the flag is part of the record being written, and data tells the
  // store whether a memo belongs with it.
  const bool data = mark_memo_data();
  return refreshing_store(source, memo, data, [this] { return load_parameters(); });
}

bool Archi_label::create(Archi_drawing* drawing) {
  const bool data = mark_memo_data();
  return refreshing_create(drawing, data, [this] { return load_parameters(); });
}

// The memo of the full change is released before the second write, which fills its own.
bool Archi_label::change(Archi_drawing* drawing) {
  // Writes in two steps: the full change with its memo, then the body alone from the record which
  // that change left. The second step is skipped when the first fails.
  const bool data = mark_memo_data();
  host::element_record built;
  return with_own_memo(data,
                       [&](host::element_record& full, host::element_memo_record* memo) {
                         const bool ok = write_change(full, memo, drawing);
                         // Runs even when the change failed, so the label's record then holds
                         // whatever write_change left in full.
                         from_full(full, record_);
                         // full is handed in for the callback only, so a copy is kept for the
                         // second write.
                         built = full;
                         return ok;
                       }) &&
         write_body(&built, nullptr, data);
}

bool Archi_label::make_default(Archi_drawing* drawing) {
  return with_own_memo(mark_memo_data(),
                       [&](host::element_record& full, host::element_memo_record* memo) {
                         return store_as_defaults(full, memo, drawing);
                       });
}

// ---------------------------------------------------------------- parameters

bool Archi_label::load_default_parameters() {
  // Old parameters are dropped before the kind is checked, so a label that is not a symbol ends
  // with none and a false result.
  clear();
  if (kind() != lb::symbol_kind) return false;
  set_loaded(false);
  double a = 0.0, b = 0.0;
  int32_t count = 0;
  HostHandle list = nullptr;
  if (host_libpart_get_parameters(record_.get<lb::library_index>(), &a, &b, &count, &list) ==
      host::no_error) {
    // This memo is only a carrier that lets read_parameters take a bare list. The list is released
    // on its own below, so the memo must not be released as well.
    host::element_memo_record memo;
    memo.set<em::parameters>(list);
    set_loaded(read_parameters(memo, count));
  }
  release_parameter_list(list);
  return loaded();
}

// Prefers the parameters of the placed label and falls back to the library part's defaults when
// the label has no index, no drawing or no answer from it. Once the drawing has answered, a failed
// read gives false and does not fall back.
bool Archi_label::load_parameters() {
  Archi_drawing* drawing = get_drawing();
  host::parameter_editing_record editing;
  if (get_index() != 0 && drawing && drawing->get_parameters(get_head(), editing)) {
    HostHandle list = editing.get<host::parameter_editing::parameters>();
    host::element_memo_record memo;
    memo.set<em::parameters>(list);
    set_loaded(read_parameters(memo, 0));
    release_parameter_list(list);
    return loaded();
  }
  set_loaded(load_default_parameters());
  return loaded();
}

void Archi_label::read_tool_defaults() {
  host::element_record record;
  host::element_memo_record memo;
  record.set<eh::type>(lb::type);
  if (host_element_get_defaults(record.data(), memo.data()) != host::no_error) {
    // A failed call may still have filled in part of the memo; comparing with a blank one shows
    // whether there is something to release.
    if (memo != host::element_memo_record()) release_memo(memo);
    return;
  }
  // Defaults of another kind, or without a memo, leave the label's present parameters and loaded
  // state alone.
  if (record.get<lb::kind>() == lb::symbol_kind && record.get<eh::has_memo>())
    set_loaded(read_parameters(memo, 0));
  release_memo(memo);
}

// ---------------------------------------------------------------- attributes

bool Archi_label::uses_pen(const Archi_attribute& a) {
  return uses<lb::pen_2, lb::pen_1, lb::pen>(a);
}
bool Archi_label::uses_font(const Archi_attribute& a) { return uses<lb::font>(a); }
void Archi_label::replace_pen(const Archi_attribute& a) { put<lb::pen_2, lb::pen_1, lb::pen>(a); }
void Archi_label::replace_font(const Archi_attribute& a) { put<lb::font>(a); }
void Archi_label::set_pen_1(const Archi_attribute& a) { put<lb::pen_1>(a); }
void Archi_label::set_font(const Archi_attribute& a) { put<lb::font>(a); }
void Archi_label::set_pen_2(const Archi_attribute& a) { put<lb::pen_2>(a); }
void Archi_label::set_pen_3(const Archi_attribute& a) { put<lb::pen_1>(a); }

// ---------------------------------------------------------------- settings

void Archi_label::set_symbol_value(double value) {
  // Ignored for any other kind, as is the symbol flag below.
  if (kind() == lb::symbol_kind) record_.set<lb::symbol_value>(value);
}

void Archi_label::set_symbol_flag(unsigned char flag) {
  if (kind() == lb::symbol_kind) record_.set<lb::symbol_flag>(flag);
}

void Archi_label::set_text_kind(uint32_t text_kind) { record_.set<lb::text_kind>(text_kind); }

void Archi_label::set_parent(uint32_t type, const host::guid& guid) {
  record_.set<lb::parent_type>(type);
  record_.set<lb::parent_guid>(guid);
}

void Archi_label::set_parent_element(const Archi_element& element) {
  // An element with index 0 is not in the host yet, so the label keeps the parent it had.
  if (element.get_index() != 0) set_parent(element.get_type(), element.get_guid());
}

// The second and third points arrive as offsets from the first but are stored as absolute
// coordinates. First (2, 3) with offsets (1, 1) and (4, 1) stores (3, 4) and (6, 4).
void Archi_label::set_points(Archi_point first, Archi_point second_offset,
                             Archi_point third_offset) {
  record_.set<lb::first_x>(first.x());
  record_.set<lb::first_y>(first.y());
  record_.set<lb::second_x>(first.x() + second_offset.x());
  record_.set<lb::second_y>(first.y() + second_offset.y());
  record_.set<lb::third_x>(first.x() + third_offset.x());
  record_.set<lb::third_y>(first.y() + third_offset.y());
}

void Archi_label::take_settings(const host::element_record& r) {
  // The same offsets mean other things in a record of another type, so such a record changes
  // nothing.
  if (r.get<eh::type>() != lb::type) return;
  // Only these settings are taken over; the label's kind, library part, parent and points stay its
  // own.
  copy_field<lb::setting_336>(record_, r);
  copy_field<lb::font_index>(record_, r);
  copy_field<lb::setting_364>(record_, r);
  copy_field<lb::setting_368>(record_, r);
  copy_field<lb::pen_2>(record_, r);
  copy_field<lb::setting_386>(record_, r);
  copy_field<lb::setting_388>(record_, r);
  copy_field<lb::setting_389>(record_, r);
  copy_field<lb::setting_390>(record_, r);
  copy_field<lb::setting_392>(record_, r);
  copy_field<lb::pen_1>(record_, r);
  copy_field<lb::setting_400>(record_, r);
}

void Archi_label::set_font_by_name(std::string name) {
  host::attribute_record found;
  // An unknown name leaves the present font in place.
  if (project_fonts(*this).get_by_name(name, font_type, found))
    record_.set<lb::font_index>(found.get<host::attribute_header::index>());
}

std::string Archi_label::font_name() {
  const std::unique_ptr<Archi_attribute> font(
      project_fonts(*this).attribute(record_.get<lb::font_index>(), font_type));
  // An index that finds no font gives an empty name.
  return font ? font->name() : std::string();
}

// The direction from the second point to the third; stored points (3, 4) and (6, 4) differ by (3,
// 0), which is angle 0.
double Archi_label::segment_angle() const {
  const Archi_point second(record_.get<lb::second_x>(), record_.get<lb::second_y>(), 0.0);
  const Archi_point third(record_.get<lb::third_x>(), record_.get<lb::third_y>(), 0.0);
  return Archi_polar(third - second).angle;
}

}  // namespace Archi_frame
