// One host element: a copy of its host header, the database it was read through and is written
// to, the neig it was picked or listed by, its 3D model and a modified flag. Every element class
// derives from it, keeps its own part of the host record and writes back through write and
// write_new, which decide between changing the element in place and creating it anew.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "framework/elements/elem_cutter.h"
#include "framework/elements/model_3d.h"
#include "framework/geometry/point.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/rect.h"
#include "host/lib/memory.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_drawing;
class Archi_attribute;
class Archi_element_event;
class element_user_data;
class Archi_component;

// Element wrappers live in the host's memory. The creators allocate with std::nothrow: a failed
// allocation answers null instead of raising.
class Archi_element : public host::host_allocated {
 public:
  // All-zero header (type 0, or the given type); modified set.
  Archi_element();
  explicit Archi_element(uint32_t type);
  // A copy of the header and of the neig when one is given; modified clear.
  Archi_element(const host::element_header_record& header, Archi_drawing* drawing,
                const host::neig_record* neig);
  // The header, drawing, modified flag and a neig of its own; the model starts unloaded.
  Archi_element(const Archi_element& other);
  Archi_element& operator=(const Archi_element& other);

  // ---- Header accessors
  host::element_header_record get_head() const { return header_; }
  void set_head(const host::element_header_record& header) { header_ = header; }
  uint32_t get_type() const { return header_.get<host::element_header::type>(); }
  uint32_t get_variation() const { return header_.get<host::element_header::variation>(); }
  int32_t get_index() const { return header_.get<host::element_header::index>(); }
  host::guid get_guid() const { return header_.get<host::element_header::guid>(); }
  int16_t get_story() const { return header_.get<host::element_header::story>(); }
  bool is_type(uint32_t type) const { return get_type() == type; }
  std::string get_type_name() const;
  bool is_type_named(const std::string& name) const;
  Archi_drawing* get_drawing() const { return drawing_; }
  bool is_modified() const { return modified_; }
  void put_layer_index(int16_t layer);
  // Index 0 and a null GUID: the next write creates a new host element.
  void clear_identity();
  Archi_3d_description& get_3d_description();
  // The neig the element was picked or listed by, if any.
  const host::neig_record* held_neig() const { return neig_ ? &*neig_ : nullptr; }

  // ---- Write-back and reading. True on success.
  // Changes the element in place (arcs and circles: creates it anew, then deletes the old one), or
  // creates it when it is new; the header the host reports comes back and the modified flag clears
  // either way.
  bool write(host::element_record& record, const host::element_record* source,
             host::element_memo_record* memo);
  // Creates the element in the given drawing (else its own; it adopts the given one when it has
  // none).
  bool write_new(host::element_record& record, host::element_memo_record* memo,
                 Archi_drawing* drawing);
  bool write_change(host::element_record& record, host::element_memo_record* memo,
                    Archi_drawing* drawing);
  bool write_new_with_markers(host::element_record& record, host::element_memo_record* memo,
                              Archi_drawing* drawing, const host::element_record* first_marker,
                              host::element_memo_record* first_memo,
                              const host::element_record* second_marker,
                              host::element_memo_record* second_memo);
  bool store_as_defaults(host::element_record& record, host::element_memo_record* memo,
                         Archi_drawing* drawing);
  // The element's full host record, by its type and GUID; the header is not touched.
  bool get_element(host::element_record& record);
  bool fetch_memo(host::element_memo_record& memo);
  // The host's defaults of a type, taken as this element's header; the record as the host
  // filled it (all zero but the type on failure).
  host::element_record& read_defaults(host::element_record& record, uint32_t type);

  // ---- Virtual operations, in slot order.
  virtual bool store(const host::element_record* source, host::element_memo_record* memo) = 0;
  virtual bool create(Archi_drawing* drawing) = 0;
  virtual ~Archi_element();
  virtual bool reload() = 0;
  virtual bool relocate();
  virtual bool erase();
  virtual bool release();
  virtual bool reserve(std::vector<host::guid>* conflicts);
  virtual bool uses_attribute(const Archi_attribute* attribute);
  virtual void replace_attribute(const Archi_attribute* attribute);
  virtual void set_modified();
  virtual Archi_attribute* get_fill(uint32_t part);
  virtual int16_t get_fill_index(uint32_t part);
  virtual int16_t get_line_type_index();
  virtual bool get_outline(Archi_poly_collection& outline);
  virtual bool get_angle(double& angle);
  virtual bool get_length(double& length);
  virtual bool get_width(double& width);
  virtual bool get_height(double& height);
  virtual bool get_bounds(Archi_rect& bounds);
  virtual bool get_position(Archi_point& position);
  virtual std::string get_id_string();
  virtual void set_id_string(const std::string& id);
  virtual void* spare_slot();
  virtual std::unique_ptr<Archi_elem_cutter> make_cutter();
  virtual void set_layer(const Archi_attribute& layer);
  virtual bool uses_zone_category(const Archi_attribute& attribute);
  virtual bool uses_pen(const Archi_attribute& attribute);
  virtual bool uses_material(const Archi_attribute& attribute);
  virtual bool uses_line_type(const Archi_attribute& attribute);
  virtual bool uses_layer_combination(const Archi_attribute& attribute);
  virtual bool uses_font(const Archi_attribute& attribute);
  virtual bool uses_fill(const Archi_attribute& attribute);
  virtual bool uses_composite(const Archi_attribute& attribute);
  virtual bool uses_city(const Archi_attribute& attribute);
  virtual bool uses_layer(const Archi_attribute& attribute);
  virtual void replace_zone_category(const Archi_attribute& attribute);
  virtual void replace_pen(const Archi_attribute& attribute);
  virtual void replace_material(const Archi_attribute& attribute);
  virtual void replace_line_type(const Archi_attribute& attribute);
  virtual void replace_layer_combination(const Archi_attribute& attribute);
  virtual void replace_font(const Archi_attribute& attribute);
  virtual void replace_fill(const Archi_attribute& attribute);
  virtual void replace_composite(const Archi_attribute& attribute);
  virtual void replace_city(const Archi_attribute& attribute);
  virtual void replace_layer(const Archi_attribute& attribute);

  // ---- Host operations on one element (element_host_ops.cpp)
  // The held neig with this element's GUID; else the neig of the element's type.
  host::neig_record get_neig() const;
  // Repeats the user's current transformation (an edit event, code 4) on this element.
  bool follow_transformation(const Archi_element_event& event);
  bool edit(const host::edit_params_record& params);
  // With the check, an element already observed answers true at once.
  bool observe(bool check_first);
  bool stop_observing();
  bool is_observed();
  bool set_user_data(const element_user_data& data);
  bool get_user_data(element_user_data& data);
  bool delete_user_data();
  void lock();
  void unlock();
  bool is_grouped() const;
  bool is_selected() const;

  // ---- The layer check (layer_check.cpp). Button numbers: 1 "Choose Layer", 2 "Cancel", 3 the
  // third button ("Unlock Layer", "Show Layer"); the check answers 3 also when the layer needs
  // nothing. It stops at the first answer that is not 3, changing nothing; when every alert was
  // answered 3 it clears only the flags they agreed to and writes the layer back.
  int16_t check_layer();
  static int16_t alert_layer_cleared();
  static int16_t alert_layer_not_in_workspace(const std::string& layer_name);
  static int16_t alert_layer_locked(const std::string& layer_name);
  static int16_t alert_layer_hidden(const std::string& layer_name);

  // ---- Components for quantity take-offs (components.cpp), appended to the output in the
  // host's order; references not listed are skipped. A failing listing read stops the walk and
  // answers false, the components before it kept.
  bool get_components(std::vector<Archi_component>& out);

 protected:
  // The attribute-slot pattern over a class's fields of one kind, in the class's order: the
  // attribute's value is its index x sign, computed in 32 bits.
  static int32_t attribute_value(const Archi_attribute& attribute);
  template <std::size_t N, class... F>
  static bool slots_use(const host::record<N>& record, const Archi_attribute& attribute) {
    const int32_t value = attribute_value(attribute);
    return ((int32_t(record.template get<F>()) == value) || ...);
  }
  template <std::size_t N, class... F>
  void slots_replace(host::record<N>& record, const Archi_attribute& attribute) {
    const auto value = static_cast<int16_t>(attribute_value(attribute));
    (record.template set<F>(value), ...);
    set_modified();
  }
  // Builds the full record from the class's leading bytes, writes, and copies them back.
  template <std::size_t N>
  static void to_full(const host::record<N>& part, host::element_record& full) {
    static_assert(N <= host::element::size);
    std::memcpy(full.data(), part.data(), N);
  }
  template <std::size_t N>
  static void from_full(const host::element_record& full, host::record<N>& part) {
    std::memcpy(part.data(), full.data(), N);
  }
  void clear_modified() { modified_ = false; }

 private:
  // Copies the record's header into the element and clears the modified flag.
  void take_header(const host::element_record& record);
  // What every write of the whole record begins with: the drawing used (the given one, else the
  // element's own; an element without one takes the given one), and the element's header copied
  // into the record with its has-memo flag. Null without a drawing.
  Archi_drawing* prepare_new(host::element_record& record, const host::element_memo_record* memo,
                             Archi_drawing* drawing);

  std::optional<host::neig_record> neig_;
  host::element_header_record header_;
  Archi_drawing* drawing_ = nullptr;  // not owned
  Archi_3d_description model_;
  bool modified_ = true;
};

}  // namespace Archi_frame
