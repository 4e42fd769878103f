// The front end of the wall, slab and roof coverings: items 2 to 4 of the "Coverings" menu.
#pragma once
#include <string>

#include "Src/menus.h"
#include "framework/app/task.h"

class gs_accessory : public Archi_frame::Archi_task {
 public:
  static constexpr int16_t coverings_menu = menus::coverings;

  // Menu 32500: items 2, 3 and 4 (roof, slab, wall coverings) run inside the undoable operation
  // "Create Coverings" and answer true; another item of that menu opens and closes the operation
  // and answers false. Other menus: false, with no operation.
  bool on_menu_command(Archi_frame::Archi_menu_event& event) override;
  // Never claims a notification, so every task sees it.
  bool on_element_event(Archi_frame::Archi_element_event& event) override;
  std::string name() const override { return "Graphisoft Accessory"; }
};
