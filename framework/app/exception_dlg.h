// The internal-error dialog: every failure of a command ends here. It has no dialog resource:
// the host opens an empty dialog and the dialog makes its five items when it is initialised.
#pragma once
#include <cstdint>
#include <string>

#include "framework/app/dialog.h"

class Archi_exception_dlg : public Archi_frame::Archi_dialog {
 public:
  Archi_exception_dlg();
  explicit Archi_exception_dlg(std::string details);
  ~Archi_exception_dlg() override;

  std::string name() const override;
  // "Close" ends the run; the details button folds or unfolds the details area.
  int16_t on_click(int16_t item, int64_t data) override;
  void create_items(int64_t data) override;

  void toggle_details();

  bool details_shown() const { return details_shown_; }
  const std::string& details() const { return details_; }

  static constexpr int16_t width = 500;
  static constexpr int16_t folded_height = 70;
  static constexpr int16_t unfolded_height = 210;

 private:
  enum item_slot { icon, close_button, details_button, message_text, details_area, slot_count };

  bool details_shown_ = false;
  std::string details_;
  int32_t items_[slot_count] = {};
};
