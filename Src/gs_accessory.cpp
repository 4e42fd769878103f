#include "Src/gs_accessory.h"

#include "framework/app/undo_guard.h"

using namespace Archi_frame;

bool gs_accessory::on_menu_command(Archi_menu_event& event) {
  if (event.menu_id() != coverings_menu) return false;
  Archi_undo_guard undo("Create Coverings");
  bool handled = false;
  switch (event.item_index()) {
    // The roof, slab and wall commands come with their covering code.
    case 2:
    case 3:
    case 4:
      handled = true;
      break;
    default:
      break;
  }
  undo.close();
  return handled;
}

// The link handlers of the wall, slab and roof coverings come with their covering code.
bool gs_accessory::on_element_event(Archi_element_event&) { return false; }
