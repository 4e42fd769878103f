// A host column (element type 2): a byte copy of its part of the host record and its gables.
// The column coverings read its origin, angle, measures and, through the record, the pens,
// fills, line type, material, flags, core and veneer.
#pragma once
#include <cstring>
#include <string>

#include "framework/elements/gable_memo.h"
#include "framework/elements/memo.h"
#include "host/column_records.h"

namespace Archi_frame {

class Archi_column : public Archi_element, public Archi_gable_memo {
 public:
  using part_record = host::record<host::column::copied_size>;

  // A new column with the host's default column settings.
  Archi_column();
  Archi_column(const host::element_record& record, Archi_drawing* drawing,
               const host::neig_record* neig);
  // The record; no gables, unloaded.
  Archi_column(const Archi_column& other);
  Archi_column& operator=(const Archi_column&) = delete;
  ~Archi_column() override;

  // The element factory's creator of type 2; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);

  bool memo_load() override { return protocol().load(); }
  bool memo_reload() override { return protocol().reload(); }
  bool memo_read() override { return protocol().read(); }
  bool memo_fill(host::element_memo_record& memo) override { return protocol().fill(memo); }

  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  // The record and header from the host; the gables and the loaded flag stay.
  bool reload() override;

  // Selector 0 the core fill, any other the veneer fill.
  Archi_attribute* get_fill(uint32_t part) override;
  int16_t get_fill_index(uint32_t part) override;
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_material(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  bool uses_fill(const Archi_attribute& a) override;
  bool uses_composite(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_material(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;
  void replace_fill(const Archi_attribute& a) override;
  void replace_composite(const Archi_attribute& a) override;
  // Core width, core depth, height.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  bool get_height(double& height) override;
  // (origin x, origin y, 0).
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override;
  // At most 15 characters.
  void set_id_string(const std::string& id) override;

  // One field each, then the modified flag.
  virtual void set_fill_1(const Archi_attribute& a);
  virtual void set_composite_1(const Archi_attribute& a);
  virtual void set_fill_2(const Archi_attribute& a);
  virtual void set_composite_2(const Archi_attribute& a);
  virtual void set_line_type(const Archi_attribute& a);
  virtual void set_material(const Archi_attribute& a);
  virtual void set_pen_1(const Archi_attribute& a);
  virtual void set_pen_2(const Archi_attribute& a);
  virtual void set_pen_3(const Archi_attribute& a);
  virtual void set_pen_4(const Archi_attribute& a);
  virtual void set_pen_5(const Archi_attribute& a);
  virtual void set_pen_6(const Archi_attribute& a);

  // The origin at the base level.
  Archi_point origin() const;
  double angle() const { return record_.get<host::column::angle>(); }
  const part_record& record() const { return record_; }

 private:
  memo_protocol protocol();

  part_record record_;
};

}  // namespace Archi_frame
