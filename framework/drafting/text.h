// A host text block (element type 15): a text at an anchor point with a font and a pen, turned by
// an angle, its box given in millimetres on paper. The text itself is its memo data; a new text
// counts as loaded once it has one.
#pragma once
#include <string>

#include "framework/drafting/pattern.h"
#include "framework/elements/drafting_memos.h"
#include "host/annotation_records.h"

namespace Archi_frame {

class Archi_text
    : public drafting_element<Archi_text, Archi_element, host::text::copied_size, Archi_text_memo> {
 public:
  // A new text with the host's default text settings.
  Archi_text();
  Archi_text(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  // The defaults, then the description's font, anchor, box and angle, and the text.
  Archi_text(const host::text_description_record& description, const std::string& text);
  // The text, not its loaded flag: a stored copy reads its text again.
  Archi_text(const Archi_text& other);
  ~Archi_text() override;

  // The record and header from the host; the text is read again on next use.
  bool reload() override { return reload_unloaded(); }
  // The plan box around the text box turned about the anchor point; true.
  bool get_bounds(Archi_rect& bounds) override;
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_font(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_font(const Archi_attribute& a) override;

  virtual void set_font(const Archi_attribute& a);
  virtual void set_pen(const Archi_attribute& a);

  // The box in plan units at the plan's drawing scale, asked afresh each time.
  double box_width();
  double box_height();

 private:
  memo_protocol protocol() override;
};

}  // namespace Archi_frame
