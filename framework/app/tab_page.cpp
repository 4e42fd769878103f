/*
 * Builds a tab page as an embedded dialog that has no host id yet, and measures a dialog's page
 * from the rectangle the host reports.
 */
#include "framework/app/tab_page.h"

#include "host/lib/dg.h"

namespace Archi_frame {

Archi_tabpage::Archi_tabpage(int16_t resource_id, int16_t tab_control_item, int16_t tab_page_index)
    : Archi_dialog(resource_id, false) {
  set_embedded(true);
  set_tab_control(tab_control_item, tab_page_index);
  set_dialog_id(none);
}

int32_t Archi_dialog::page_height() {
  // Zeroed edges make the answer 0 if the host writes none.
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  DGGetTabPageRect(dialog_id_, &left, &top, &right, &bottom);
  return bottom - top;
}

int32_t Archi_dialog::page_width() {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  DGGetTabPageRect(dialog_id_, &left, &top, &right, &bottom);
  return right - left;
}

}  // namespace Archi_frame
