// A section marker (element type 25) and an elevation marker (33): a marker line in the floor
// plan with pens, a line type, a fill, a vertical range, two view names, up to three object
// elements and the reference of the view database it opens. The cut line is its memo data; a
// new marker counts as loaded once the line has a point.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/drafting/pattern.h"
#include "framework/elements/drafting_memos.h"
#include "host/env_records.h"
#include "host/view_records.h"

namespace Archi_frame {

class Archi_object;

class Archi_cut_plane : public drafting_element<Archi_cut_plane, Archi_element,
                                                host::cut_plane::copied_size, Archi_cutplane_memo> {
 public:
  // A new section marker with the host's default settings.
  Archi_cut_plane();
  Archi_cut_plane(const host::element_record& record, Archi_drawing* drawing,
                  const host::neig_record* neig);
  // The record, not the cut line: a stored copy reads its line again.
  Archi_cut_plane(const Archi_cut_plane& other);
  ~Archi_cut_plane() override;

  // The record and header from the host; the cut line is read again on next use.
  bool reload() override;
  // The fill at 1212 (read unsigned) from the project's attribute cache.
  Archi_attribute* get_fill(uint32_t part) override;
  int16_t get_fill_index(uint32_t part) override;
  // Top minus bottom level, only with the vertical range flag.
  bool get_height(double& height) override;
  bool uses_pen(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;

  virtual void set_pen_1(const Archi_attribute& a);
  virtual void set_pen_2(const Archi_attribute& a);
  virtual void set_line_type(const Archi_attribute& a);
  virtual void set_pen_3(const Archi_attribute& a);
  virtual void set_pen_4(const Archi_attribute& a);

  // The first 255 units and a zero; the element is not marked modified.
  void set_view_name_1(std::u16string name);
  void set_view_name_2(std::u16string name);
  std::u16string view_name_1() const;
  std::u16string view_name_2() const;

  // The object elements of the plan at the three indexes; null for none or another class.
  std::unique_ptr<Archi_object> get_object_1();
  std::unique_ptr<Archi_object> get_object_2();
  std::unique_ptr<Archi_object> get_object_3();
  // The index is passed to the plan as it is.
  std::unique_ptr<Archi_object> get_object_at(int32_t index);

  // Kind 10 for an elevation, else 2, with the view reference at 8.
  host::database_info_record get_database_info() const;
  // The record names the marker's view: the parts at 10 and 12 match the reference's.
  bool shows_database(const host::database_info_record& info) const;
  // 0: the cut line is taken reversed.
  unsigned char direction_byte() const { return record_.get<host::cut_plane::direction>(); }

 protected:
  // The type's defaults: the elevation's type constructor.
  explicit Archi_cut_plane(uint32_t type);

 private:
  memo_protocol protocol() override;
};

class Archi_elevation : public Archi_cut_plane {
 public:
  // A new elevation marker with the host's default settings.
  Archi_elevation();
  Archi_elevation(const host::element_record& record, Archi_drawing* drawing,
                  const host::neig_record* neig);
  Archi_elevation(const Archi_elevation& other);
  ~Archi_elevation() override;

  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  static Archi_elevation* from_element(Archi_element* element);
};

}  // namespace Archi_frame
