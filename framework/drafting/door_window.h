// Host doors (element type 5, library-part kind 3) and windows (type 4, kind 2): the same
// opening class twice over one 360-byte record, written once in opening_element. They differ in
// their types and their copies: a door's copy reads its parameters again, a window's keeps its
// source's loaded flag.
#pragma once
#include <cstdint>
#include <string>

#include "framework/drafting/joinery.h"
#include "framework/drafting/pattern.h"
#include "framework/geometry/point.h"
#include "host/opening_records.h"

namespace Archi_frame {

// The size an opening's store takes from its parameters: the length parameters "A" (width) and
// "B" (height) at row 0, column 0. Any other kind, an array or an unreadable value leaves the
// field as it was; nothing is marked modified.
void take_size_from_parameters(Archi_joinery& opening);
// The point of the opening on its owner wall's reference line, read from the host; z stays.
// False, the point untouched, without that wall or for one of no length.
bool opening_position(const Archi_joinery& opening, Archi_point& point);

template <class Derived, uint32_t Type>
class opening_element
    : public drafting_element<Derived, Archi_joinery, host::joinery::copied_size> {
  using pattern = drafting_element<Derived, Archi_joinery, host::joinery::copied_size>;

 public:
  static constexpr uint32_t type = Type;
  using Archi_joinery::get_height;
  using Archi_joinery::get_width;

  // The library-part factory's creator: the type's defaults placing the part.
  static Archi_element* default_creator(const host::libpart_record& part, uint32_t variation) {
    return default_element<Derived, host::joinery::library_index>(Type, part, variation);
  }

  Archi_joinery* clone() const override {
    return new (std::nothrow) Derived(static_cast<const Derived&>(*this));
  }
  // Writes, reads the parameters back, takes the size from them and writes again.
  bool store(const host::element_record* source, host::element_memo_record* memo) override {
    return this->refreshing_store(source, memo, true, [this] {
      if (!this->load_parameters()) return false;
      take_size_from_parameters(*this);
      return true;
    });
  }
  bool create(Archi_drawing* drawing) override {
    return this->refreshing_create(drawing, true, [this] { return this->load_parameters(); });
  }
  // The record and header; the loaded flag stays.
  bool reload() override { return this->reload_body(); }
  // The opening's width and height, not the wall's.
  bool get_length(double& length) override {
    length = this->get_width();
    return true;
  }
  bool get_height(double& height) override {
    height = Archi_joinery::get_height();
    return true;
  }
  bool get_position(Archi_point& position) override { return opening_position(*this, position); }
  std::string get_id_string() override {
    return this->template id_text<host::joinery::id_offset>();
  }
  void set_id_string(const std::string& id) override {
    this->template put_id_text<host::joinery::id_offset>(id);
  }
  bool uses_pen(const Archi_attribute& a) override {
    namespace jr = host::joinery;
    return this->template uses<jr::pen_1, jr::pen_2, jr::pen_3, jr::pen_4>(a);
  }
  bool uses_material(const Archi_attribute& a) override {
    return this->template uses<host::joinery::material>(a);
  }
  bool uses_line_type(const Archi_attribute& a) override {
    return this->template uses<host::joinery::line_type>(a);
  }
  bool uses_fill(const Archi_attribute& a) override {
    return this->template uses<host::joinery::fill>(a);
  }
  bool uses_composite(const Archi_attribute& a) override {
    return this->template uses<host::joinery::fill>(a);
  }
  void replace_pen(const Archi_attribute& a) override {
    namespace jr = host::joinery;
    this->template put<jr::pen_1, jr::pen_2, jr::pen_3, jr::pen_4>(a);
  }
  void replace_material(const Archi_attribute& a) override {
    this->template put<host::joinery::material>(a);
  }
  void replace_line_type(const Archi_attribute& a) override {
    this->template put<host::joinery::line_type>(a);
  }
  void replace_fill(const Archi_attribute& a) override {
    this->template put<host::joinery::fill>(a);
  }
  void replace_composite(const Archi_attribute& a) override {
    this->template put<host::joinery::fill>(a);
  }

  // One field each, then the modified flag; a composite is stored negated by its sign.
  virtual void set_fill(const Archi_attribute& a) { this->template put<host::joinery::fill>(a); }
  virtual void set_composite(const Archi_attribute& a) {
    this->template put<host::joinery::fill>(a);
  }
  virtual void set_line_type(const Archi_attribute& a) {
    this->template put<host::joinery::line_type>(a);
  }
  virtual void set_material(const Archi_attribute& a) {
    this->template put<host::joinery::material>(a);
  }
  virtual void set_pen_1(const Archi_attribute& a) { this->template put<host::joinery::pen_1>(a); }
  virtual void set_pen_2(const Archi_attribute& a) { this->template put<host::joinery::pen_2>(a); }
  virtual void set_pen_3(const Archi_attribute& a) { this->template put<host::joinery::pen_3>(a); }
  virtual void set_pen_4(const Archi_attribute& a) { this->template put<host::joinery::pen_4>(a); }

  // The other's record and its header; with keep_index this element's library index stays.
  // Nothing is marked modified.
  void copy_record(const Derived& other, bool keep_index) {
    const auto kept = this->record_.template get<host::joinery::library_index>();
    this->record_ = other.record();
    this->set_head(host::element_header_record(this->record_.data()));
    if (keep_index) this->record_.template set<host::joinery::library_index>(kept);
  }

 protected:
  // A new opening of the type, library index 0, the record copy holding only the header.
  opening_element() : pattern(Type, type_defaults::none) {}
  opening_element(const host::element_record& record, Archi_drawing* drawing,
                  const host::neig_record* neig)
      : pattern(record, drawing, neig, host::joinery::library_index{}) {}
  opening_element(const opening_element&) = default;
  ~opening_element() override = default;

  Archi_joinery::opening_record& opening() override { return this->record_; }
  const Archi_joinery::opening_record& opening() const override { return this->record_; }
};

class Archi_door : public opening_element<Archi_door, host::opening::door_type> {
 public:
  Archi_door() = default;
  Archi_door(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig)
      : opening_element(record, drawing, neig) {}
  // Not loaded: a stored door's copy reads its parameters from the host on first need.
  Archi_door(const Archi_door& other) : opening_element(other) {}
  Archi_door& operator=(const Archi_door&) = delete;
  ~Archi_door() override;
};

class Archi_window : public opening_element<Archi_window, host::opening::window_type> {
 public:
  Archi_window() = default;
  Archi_window(const host::element_record& record, Archi_drawing* drawing,
               const host::neig_record* neig)
      : opening_element(record, drawing, neig) {}
  // Loaded as its source is.
  Archi_window(const Archi_window& other) : Archi_memo(other), opening_element(other) {}
  // The other's record copy, then the opening's assignment; nothing for itself.
  Archi_window& operator=(const Archi_window& other);
  ~Archi_window() override;
};

}  // namespace Archi_frame
