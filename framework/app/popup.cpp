/*
 * Maps the text-control interface onto a host pop-up, naming the entry by its row alone, so that a
 * column serves at most for the check_item test before the host is called.
 */
#include "framework/app/popup.h"

#include <cstring>

#include "host/lib/dg.h"

namespace Archi_frame {
namespace {

// One less than the buffer in get_text, which keeps a byte for the closing zero.
constexpr int32_t text_limit = 254;

}  // namespace

int16_t Archi_popup::create() { return 0; }

void Archi_popup::set_icon(int16_t icon_id, int16_t row, int16_t column) {
  if (check_item(row, column)) DGPopUpSetItemIconId(dialog_id(), get_item(), row, icon_id);
}

void Archi_popup::set_text(const std::string& text, int16_t row, int16_t column) {
  if (check_item(row, column)) DGPopUpSetItemText(dialog_id(), get_item(), row, text.c_str());
}

void Archi_popup::get_icon(int16_t& icon_id, int16_t row, int16_t) const {
  icon_id = DGPopUpGetItemIconId(dialog_id(), get_item(), row);
}

void Archi_popup::get_text(std::string& text, int16_t row, int16_t column) const {
  // Emptied first, so a refused row or an empty answer never leaves the caller's old text
  // standing.
  text.clear();
  if (!check_item(row, column)) return;
  char buffer[text_limit + 1] = {};
  int32_t length = DGPopUpGetItemText(dialog_id(), get_item(), row, buffer, text_limit);
  if (length <= 0) return;
  // A length beyond the limit is the host's error: the text ends at the buffer's last byte.
  if (length > text_limit) length = text_limit;
  buffer[length] = '\0';
  // Text ends at the first zero even when the host reports more: length 10 with a zero at index 4
  // gives 4 characters.
  text.assign(buffer, strnlen(buffer, static_cast<std::size_t>(length)));
}

bool Archi_popup::is_selected(int16_t row) const {
  return check_item(row, 1) && row == selected_item(1);
}

int32_t Archi_popup::selected_item(int16_t) const {
  return DGGetItemValLong(dialog_id(), get_item());
}

void Archi_popup::select_item(int16_t row) {
  if (check_item(row, 1)) DGSetItemValLong(dialog_id(), get_item(), row);
}

}  // namespace Archi_frame
