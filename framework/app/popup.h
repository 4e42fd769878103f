// A text control over a host pop-up: rows are its entries, counted from 1, and the selected
// entry is the item's value. Rows are not bounded here (the host bounds them).
#pragma once
#include <cstdint>
#include <string>

#include "framework/app/dialog_control.h"

namespace Archi_frame {

class Archi_popup : public Archi_text_control {
 public:
  Archi_popup(int16_t dialog_id, int16_t item_id) : Archi_text_control(dialog_id, item_id, 1, 1) {}

  // The pop-up comes with the dialog: nothing is made, 0 is answered.
  int16_t create() override;
  void set_icon(int16_t icon_id, int16_t row, int16_t column) override;
  void set_text(const std::string& text, int16_t row, int16_t column) override;
  void get_icon(int16_t& icon_id, int16_t row, int16_t column) const override;
  // At most 254 characters.
  void get_text(std::string& text, int16_t row, int16_t column) const override;
  bool is_selected(int16_t row) const override;
  // The selected entry; the first row is not used.
  int32_t selected_item(int16_t first_row) const override;
  void select_item(int16_t row);
};

}  // namespace Archi_frame
