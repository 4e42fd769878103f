/*
 * Claims a menu event only when both menu and item match, closing the undo guard once the command
 * returns; element notifications merely set or clear the batch flag.
 */
#include "Src/accessory_base.h"

#include "framework/app/undo_guard.h"

using namespace Archi_frame;

bool accessory_base::on_menu_command(Archi_menu_event& event) {
  if (event.menu_id() != coverings_menu || event.item_index() != menu_item_) return false;
  Archi_undo_guard undo(name());
  run();
  undo.close();
  return true;
}

bool accessory_base::on_element_event(Archi_element_event& event) {
  switch (event.event_code()) {
    case -1:
      in_batch_ = true;
      break;
    case -2:
      in_batch_ = false;
      break;
    default:
      break;
  }
  return false;
}

// The placement of the coverings comes with the element model.
void accessory_base::run() {}
