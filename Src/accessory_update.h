// The upgrade of old accessory objects: every item of the "Upgrade" menu.
#pragma once
#include <string>
#include <vector>

#include "Src/menus.h"
#include "framework/app/task.h"

namespace Archi_frame {
class Archi_element;
}

class accessory_update : public Archi_frame::Archi_task {
 public:
  static constexpr int16_t upgrade_menu = menus::upgrade;

  // Menu 32502: the upgrade inside an undoable operation named by the task; true. Other menus:
  // false.
  bool on_menu_command(Archi_frame::Archi_menu_event& event) override;
  std::string name() const override { return "Upgrade Accessory Objects"; }

  // The upgrade; with silent clear its result is also shown to the user. Answers the result.
  std::string run(bool silent);

 private:
  std::vector<Archi_frame::Archi_element*> unlinked_objects_;
};
