// The covering tool of the framework generation: owns one item of the "Coverings" menu, runs its
// command inside an undoable operation named by the tool, and follows the host's element
// notifications batch by batch.
#pragma once
#include <cstdint>
#include <string>

#include "Src/menus.h"
#include "framework/app/task.h"

class accessory_base : public Archi_frame::Archi_task {
 public:
  static constexpr int16_t coverings_menu = menus::coverings;

  // Menu 32500 at the tool's own item: the command inside an undoable operation named by the
  // tool; true, whatever the command's outcome. Any other command: false.
  bool on_menu_command(Archi_frame::Archi_menu_event& event) override;
  // Notes the begin (-1) and end (-2) of a batch; never claims a notification.
  bool on_element_event(Archi_frame::Archi_element_event& event) override;
  std::string name() const override { return "Accessory Base"; }

  // The covering command.
  void run();

  uint16_t menu_item() const { return menu_item_; }
  bool in_batch() const { return in_batch_; }

 protected:
  explicit accessory_base(uint16_t menu_item) : menu_item_(menu_item) {}

 private:
  uint16_t menu_item_;
  bool in_batch_ = false;
};
