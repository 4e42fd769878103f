#include "Src/accessory_update.h"

#include "framework/app/undo_guard.h"

using namespace Archi_frame;

bool accessory_update::on_menu_command(Archi_menu_event& event) {
  if (event.menu_id() != upgrade_menu) return false;
  Archi_undo_guard undo(name());
  run(false);
  undo.close();
  return true;
}

// The upgrade of the old objects comes with the covering code.
std::string accessory_update::run(bool) { return {}; }
