// A host beam (element type 3): a straight bar between two plan points with a height and a
// width, pens, line types, materials and a fill, and its gables in the memo. It keeps the
// leading 336 bytes of its record.
#pragma once
#include <cstdint>
#include <string>

#include "framework/elements/gable_memo.h"
#include "framework/elements/memo.h"
#include "host/beam_records.h"

namespace Archi_frame {

class Archi_beam : public Archi_element, public Archi_gable_memo {
 public:
  using beam_record = host::record<host::beam::copied_size>;

  // A new beam with the host's default beam settings (all zero but the type without them).
  Archi_beam();
  Archi_beam(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  // The element and the record; the copy reads its gables from the host when first asked.
  Archi_beam(const Archi_beam& other);
  Archi_beam& operator=(const Archi_beam&) = delete;
  ~Archi_beam() override;

  // The element factory's creator of type 3; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  static Archi_beam* from_element(Archi_element* element);

  bool memo_load() override { return protocol().load(); }
  bool memo_reload() override { return protocol().reload(); }
  bool memo_read() override { return protocol().read(); }
  bool memo_fill(host::element_memo_record& memo) override { return protocol().fill(memo); }

  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  // The record and header from the host; the gables already read stay.
  bool reload() override;
  // The plan distance from the begin point to the end point.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  bool get_height(double& height) override;
  // The midpoint in plan; the point's z stays.
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override;
  void set_id_string(const std::string& id) override;
  // Pens 1, 3, 4 and 5: the field set_pen_2 writes is neither tested nor replaced.
  bool uses_pen(const Archi_attribute& attribute) override;
  bool uses_material(const Archi_attribute& attribute) override;
  bool uses_line_type(const Archi_attribute& attribute) override;
  bool uses_fill(const Archi_attribute& attribute) override;
  void replace_pen(const Archi_attribute& attribute) override;
  void replace_material(const Archi_attribute& attribute) override;
  void replace_line_type(const Archi_attribute& attribute) override;
  void replace_fill(const Archi_attribute& attribute) override;

  // One field each, whatever the attribute's type; then the modified flag.
  virtual void set_fill(const Archi_attribute& attribute);
  virtual void set_line_type_1(const Archi_attribute& attribute);
  virtual void set_line_type_2(const Archi_attribute& attribute);
  virtual void set_line_type_3(const Archi_attribute& attribute);
  virtual void set_material_1(const Archi_attribute& attribute);
  virtual void set_material_2(const Archi_attribute& attribute);
  virtual void set_material_3(const Archi_attribute& attribute);
  virtual void set_material_4(const Archi_attribute& attribute);
  virtual void set_material_5(const Archi_attribute& attribute);
  virtual void set_pen_1(const Archi_attribute& attribute);
  virtual void set_pen_2(const Archi_attribute& attribute);
  virtual void set_pen_3(const Archi_attribute& attribute);
  virtual void set_pen_4(const Archi_attribute& attribute);
  virtual void set_pen_5(const Archi_attribute& attribute);

  const beam_record& record() const { return record_; }
  beam_record& record() { return record_; }

 private:
  memo_protocol protocol();
  template <class F>
  void put(const Archi_attribute& attribute) {
    slots_replace<host::beam::copied_size, F>(record_, attribute);
  }

  beam_record record_;
};

}  // namespace Archi_frame
