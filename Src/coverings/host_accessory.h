// The front end of the wall, slab and roof coverings: items 2 to 4 of the "Coverings" menu, and
// every element notification passed to the switches of the covering kinds it concerns.
#pragma once
#include <string>

#include "Src/kinds/menus.h"
#include "framework/app/task.h"

class host_accessory : public Archi_frame::Archi_task {
 public:
  static constexpr int16_t coverings_menu = menus::coverings;

  // Menu 32500: the items of the roof, slab and wall coverings run their command inside the
  // undoable operation "Create Coverings" (also when the host refuses the step) and answer true;
  // another item of that menu opens and closes the operation and answers false. Other menus:
  // false, with no operation.
  bool on_menu_command(Archi_frame::Archi_menu_event& event) override;
  // Walls, slabs and roofs reach their own kind's switch; an object the switch of the one host
  // it is linked to (a copy by its source's link), or none; any other notification, batch begin
  // and end among them, all three switches. Never claims a notification, so every task sees it.
  bool on_element_event(Archi_frame::Archi_element_event& event) override;
  std::string name() const override { return "Host Accessory"; }

  // The switches a notification reaches, called in the order roof, slab, wall.
  static constexpr uint32_t roof_switch = 1, slab_switch = 2, wall_switch = 4;
  static uint32_t switches_for(const Archi_frame::Archi_element_event& event);
};
