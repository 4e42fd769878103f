// What slabs and roofs share: a byte copy of the leading part of the host record, an outline
// memo, the memo protocol over the record's polygon counts, the outline's measures, the element
// ID text and the attribute fields (pens, line type, fill or composite, materials). The kind
// gives its record layout, its memo mixin and the memo's test, reader and writer.
#pragma once
#include <cstring>
#include <string>

#include "framework/elements/memo.h"
#include "framework/elements/polygon_memo.h"
#include "framework/library/fill_attribute.h"
#include "host/outline_records.h"
#include "host/slab_roof_records.h"

namespace Archi_frame {

// Layout: size (the bytes kept), id_offset and counts_offset.
template <class Memo, class Layout>
class Archi_outline_element : public Archi_element, public Memo {
 public:
  using part_record = host::record<Layout::size>;

  bool memo_load() override { return protocol().load(); }
  bool memo_reload() override { return protocol().reload(); }
  bool memo_read() override { return protocol().read(); }
  bool memo_fill(host::element_memo_record& memo) override { return protocol().fill(memo); }

  bool store(const host::element_record* source, host::element_memo_record* memo) override {
    return protocol().store(record_, source, memo);
  }
  bool create(Archi_drawing* drawing) override { return protocol().create(record_, drawing); }
  // The record and header from the host; the outline and the loaded flag stay.
  bool reload() override { return protocol().reload_record(record_); }

  // The part is not used: the kind has one fill field.
  Archi_attribute* get_fill(uint32_t) override {
    return cached_fill(record_.template get<host::plate::fill>());
  }
  int16_t get_fill_index(uint32_t) override { return record_.template get<host::plate::fill>(); }
  std::string fill_name() { return fill_name_of(get_fill(0)); }
  // A copy of the outline at the end; true also when there is none.
  bool get_outline(Archi_poly_collection& outline) override {
    if (const Archi_polygon* p = this->get_polygon()) outline.add(*p, -1);
    return true;
  }
  bool get_length(double& length) override { return extent(0, length); }
  bool get_width(double& width) override { return extent(1, width); }
  bool get_position(Archi_point& position) override {
    const Archi_polygon* p = this->get_polygon();
    if (p) position = p->bounding_box().centre();
    return p != nullptr;
  }
  std::string get_id_string() override {
    const char* text = reinterpret_cast<const char*>(record_.data() + Layout::id_offset);
    return std::string(text, strnlen(text, host::plate::id_size));
  }
  // The first 15 characters (the text ends at a zero), terminated, and the field's last byte 0.
  void set_id_string(const std::string& id) override {
    unsigned char* field = record_.data() + Layout::id_offset;
    const std::size_t n = strnlen(id.c_str(), host::plate::id_size - 1);
    std::memcpy(field, id.c_str(), n);
    field[n] = 0;
    field[host::plate::id_size - 1] = 0;
    set_modified();
  }

  bool uses_pen(const Archi_attribute& a) override {
    return slots_use<Layout::size, host::plate::pen_1, host::plate::pen_2, host::plate::pen_3,
                     host::plate::pen_4>(record_, a);
  }
  bool uses_material(const Archi_attribute& a) override {
    return slots_use<Layout::size, host::plate::material_1, host::plate::material_2,
                     host::plate::material_3>(record_, a);
  }
  bool uses_line_type(const Archi_attribute& a) override {
    return slots_use<Layout::size, host::plate::line_type>(record_, a);
  }
  bool uses_fill(const Archi_attribute& a) override {
    return slots_use<Layout::size, host::plate::fill>(record_, a);
  }
  bool uses_composite(const Archi_attribute& a) override {
    return slots_use<Layout::size, host::plate::fill>(record_, a);
  }
  void replace_pen(const Archi_attribute& a) override {
    slots_replace<Layout::size, host::plate::pen_1, host::plate::pen_2, host::plate::pen_3,
                  host::plate::pen_4>(record_, a);
  }
  void replace_material(const Archi_attribute& a) override {
    slots_replace<Layout::size, host::plate::material_1, host::plate::material_2,
                  host::plate::material_3>(record_, a);
  }
  void replace_line_type(const Archi_attribute& a) override { put<host::plate::line_type>(a); }
  void replace_fill(const Archi_attribute& a) override { put<host::plate::fill>(a); }
  void replace_composite(const Archi_attribute& a) override { put<host::plate::fill>(a); }

  // The kind's own virtual operations: one field each, then the modified flag.
  virtual void set_fill(const Archi_attribute& a) { put<host::plate::fill>(a); }
  virtual void set_composite(const Archi_attribute& a) { put<host::plate::fill>(a); }
  virtual void set_line_type(const Archi_attribute& a) { put<host::plate::line_type>(a); }
  virtual void set_material_1(const Archi_attribute& a) { put<host::plate::material_1>(a); }
  virtual void set_material_2(const Archi_attribute& a) { put<host::plate::material_2>(a); }
  virtual void set_material_3(const Archi_attribute& a) { put<host::plate::material_3>(a); }
  virtual void set_pen_1(const Archi_attribute& a) { put<host::plate::pen_1>(a); }
  virtual void set_pen_2(const Archi_attribute& a) { put<host::plate::pen_2>(a); }
  virtual void set_pen_3(const Archi_attribute& a) { put<host::plate::pen_3>(a); }
  virtual void set_pen_4(const Archi_attribute& a) { put<host::plate::pen_4>(a); }

  const part_record& record() const { return record_; }
  part_record& record() { return record_; }

 protected:
  // A new element of the type with the host's default settings.
  explicit Archi_outline_element(uint32_t type) : Archi_element(type) {
    host::element_record defaults;
    from_full(read_defaults(defaults, type), record_);
  }
  Archi_outline_element(const host::element_record& record, Archi_drawing* drawing,
                        const host::neig_record* neig)
      : Archi_element(host::element_header_record(record.data()), drawing, neig) {
    from_full(record, record_);
  }
  Archi_outline_element(const Archi_outline_element&) = default;
  Archi_outline_element& operator=(const Archi_outline_element&) = default;
  ~Archi_outline_element() override = default;

  // The record's polygon counts, and the writer's new ones back into it.
  host::polygon_counts_record counts() const {
    return host::polygon_counts_record(record_.data() + Layout::counts_offset);
  }
  void put_counts(const host::polygon_counts_record& counts) {
    std::memcpy(record_.data() + Layout::counts_offset, counts.data(), counts.size);
  }

  // The kind's test, reader and writer.
  virtual memo_protocol protocol() = 0;

  part_record record_;

 private:
  template <class F>
  void put(const Archi_attribute& a) {
    slots_replace<Layout::size, F>(record_, a);
  }
  bool extent(uint32_t axis, double& out) {
    const Archi_polygon* p = this->get_polygon();
    if (p) out = p->bounding_box().extent(axis);
    return p != nullptr;
  }
};

}  // namespace Archi_frame
