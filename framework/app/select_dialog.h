// The dialog in which the user marks the picks of a selection set: one list row per pick, a
// button that marks every pick, one that unmarks every pick and cancels, and one that marks the
// picks of the selected rows. Runs modally as a task; its messages reach it as dialog-message
// events.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "framework/app/dialog.h"
#include "framework/app/list_box.h"

namespace Archi_frame {

class Archi_select;

class Archi_select_dialog : public Archi_dialog {
 public:
  static constexpr int16_t resource = 32600;
  static constexpr int16_t all_item = 1;
  static constexpr int16_t cancel_item = 2;
  static constexpr int16_t take_selection_item = 3;
  static constexpr int16_t list_item = 4;
  static constexpr int16_t prompt_item = 5;

  // The set is shown, not owned.
  explicit Archi_select_dialog(Archi_select& set);

  // Runs the dialog modally; false when the user cancelled.
  bool run();
  bool on_dialog_message(Archi_dialog_message& event) override;
  // Marks the picks whose rows are selected and unmarks the others.
  void mark_from_list();
  // The list box of item 4, or none.
  Archi_list_box* get_list() const;
  void set_prompt(const std::string& text);

  // Made at initialisation, once each, in this order: the list box with one row per pick, then
  // the rows' texts.
  virtual void make_list();
  virtual void fill_list();

  std::string name() const override { return "Archi_select_dialog"; }
  // The low 32 bits of the object's address: what the dialog's messages carry as their
  // reference.
  int32_t own_id() const;
  int16_t host_id() const { return host_id_; }
  bool cancelled() const { return cancelled_; }

 private:
  Archi_select& set_;
  bool cancelled_ = false;
  int16_t host_id_ = 0;
  // Destroyed as itself: the control family has no virtual destructor.
  class pick_list final : public Archi_list_box {
   public:
    using Archi_list_box::Archi_list_box;
  };
  std::optional<pick_list> list_;
};

}  // namespace Archi_frame
