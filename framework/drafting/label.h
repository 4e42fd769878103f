// A host label (element type 16): a text label, whose memo data is its text, or a symbol label, a
// placed library part whose memo data is its parameter list. Its kind (328) and, for a text label,
// its text kind (340) decide whether it has memo data at all: a label without is written from its
// record alone, with its has-memo byte clear.
#pragma once
#include <cstdint>
#include <string>

#include "framework/drafting/pattern.h"
#include "framework/elements/drafting_memos.h"
#include "framework/geometry/point.h"
#include "framework/library/parameter_memo.h"
#include "host/annotation_records.h"

namespace Archi_frame {

class Archi_label : public drafting_element<Archi_label, Archi_element, host::label::copied_size,
                                            Archi_parameter_memo, Archi_text_memo> {
 public:
  // A new label with the label tool's default settings.
  Archi_label();
  Archi_label(const host::element_record& record, Archi_drawing* drawing,
              const host::neig_record* neig);
  // Parameters cloned, text, record copy and the loaded flag.
  Archi_label(const Archi_label& other);
  ~Archi_label() override;

  // A label from the tool's defaults; for 'SYMB' a symbol label of the library part, with the
  // defaults' parameters when the defaults name that part. Null when the host refuses.
  static Archi_label* create_default(uint32_t kind, int32_t library_index);

  // The memo of a label without memo data is never loaded, read or written.
  bool memo_load() override;
  bool memo_read() override;

  // Both write, read the parameters back from the host, and write again.
  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  // The record and header from the host; the memo data is read again on next use.
  bool reload() override { return reload_unloaded(); }
  void set_modified() override { Archi_element::set_modified(); }
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_font(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_font(const Archi_attribute& a) override;

  // A symbol label's library part's default parameters; false at once for another kind.
  virtual bool load_default_parameters();
  // A stored label's own parameters from the host, else the part's defaults.
  virtual bool load_parameters();
  // The pen at 398; set_pen_3 writes the same field.
  virtual void set_pen_1(const Archi_attribute& a);
  virtual void set_font(const Archi_attribute& a);
  virtual void set_pen_2(const Archi_attribute& a);
  virtual void set_pen_3(const Archi_attribute& a);

  // The parameters of the tool's defaults, when they are a symbol label with memo data.
  void read_tool_defaults();

  // Settings that leave the modified flag as it is.
  void set_symbol_value(double value);
  void set_symbol_flag(unsigned char flag);
  void set_text_kind(uint32_t kind);
  void set_parent(uint32_t type, const host::guid& guid);
  // Only a stored element can be labelled.
  void set_parent_element(const Archi_element& element);
  // The first point and the first point plus each offset (x and y).
  void set_points(Archi_point first, Archi_point second_offset, Archi_point third_offset);
  // The settings fields of another label's record; a record of another type changes nothing.
  void take_settings(const host::element_record& record);
  // The font of that name from the project's fonts; an unknown name changes nothing.
  void set_font_by_name(std::string name);

  // The name of the font at 362; empty when there is no such font.
  std::string font_name();
  // The angle of the vector from the second point to the third.
  double segment_angle() const;
  bool has_memo_data() const;
  uint32_t kind() const { return record_.get<host::label::kind>(); }

  // A change with a full mask, then a write through the writing body with a fresh memo.
  bool change(Archi_drawing* drawing);
  // The label becomes the label tool's default settings.
  bool make_default(Archi_drawing* drawing);

 private:
  memo_protocol protocol() override;
  // The has-memo byte, in the header and the copy, from has_memo_data; answers it.
  bool mark_memo_data();
};

}  // namespace Archi_frame
