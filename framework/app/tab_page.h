// One page of a tab control: a dialog of its own, embedded in an owner dialog. The owner routes
// the page's messages to it, gives it its host id during its own initialisation, and forwards
// initialisation, item creation and close to it (see Archi_dialog::dispatch).
#pragma once
#include <cstdint>

#include "framework/app/dialog.h"

namespace Archi_frame {

class Archi_tabpage : public Archi_dialog {
 public:
  // The page holds the id `none` until its owner is initialised; with `none` as the tab control
  // item or index it never gets a host id.
  Archi_tabpage(int16_t resource_id, int16_t tab_control_item, int16_t tab_page_index);
};

}  // namespace Archi_frame
