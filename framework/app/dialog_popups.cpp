// The pop-up and push-menu operations of a dialog.
#include <set>

#include "framework/app/application.h"
#include "framework/app/dialog.h"
#include "framework/app/host_text.h"
#include "framework/base/text_helpers.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"
#include "host/lib/dg_list_view.h"

namespace Archi_frame {
namespace {

// Fills, reads and selects the entries of a dialog's pop-ups, with a small part for push menus.
// Rows count from 1; when reading, row -1 means the selected entry, and when inserting or deleting
// it means the last one. The font and character-set fills take their names from the spec cache of
// project 0, append them through popup_insert and then choose an entry by its text.
constexpr int16_t last_entry = -1;  // 65535

std::string trimmed(const std::string& text) {
  // Strips spaces only, not tabs or line ends. In "  Arial " the first letter is at 2 and the last
  // at 6, so 5 characters are kept.
  const auto begin = text.find_first_not_of(' ');
  // Empty or all-blank text ends here, since npos is no valid start for substr.
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

std::string Archi_dialog::popup_item_text(int16_t item, int16_t row) {
  if (row == -1) row = popup_get_selected(item);
  return read_host_text([&](char* buffer, int32_t size) {
    return DGPopUpGetItemText(dialog_id_, item, row, buffer, size);
  });
}

int32_t Archi_dialog::popup_count(int16_t item) { return DGPopUpGetItemCount(dialog_id_, item); }
int16_t Archi_dialog::popup_get_selected(int16_t item) {
  return DGPopUpGetSelected(dialog_id_, item);
}
void Archi_dialog::popup_select(int16_t item, int16_t row) {
  DGPopUpSelectItem(dialog_id_, item, row);
}

int32_t Archi_dialog::popup_item_value(int16_t item, int16_t row) {
  // Keeps the low 32 bits of the user data; popup_item_data gives the whole value.
  return static_cast<int32_t>(popup_item_data(item, row));
}

DGUserData Archi_dialog::popup_item_data(int16_t item, int16_t row) {
  if (row == -1) row = popup_get_selected(item);
  return DGPopUpGetItemUserData(dialog_id_, item, row);
}

int16_t Archi_dialog::popup_sorted_position(int16_t item, const std::string& text) {
  return sorted_row(popup_count(item), text,
                    [&](int16_t row) { return popup_item_text(item, row); });
}

int16_t Archi_dialog::popup_find_text(int16_t item, const std::string& text) {
  return row_without_case(popup_count(item), text,
                          [&](int16_t row) { return popup_item_text(item, row); });
}

void Archi_dialog::popup_insert(int16_t item, const std::string& text, int16_t row,
                                DGUserData user_data) {
  // Row -2 asks for the sorted place, worked out before the new entry changes the count.
  if (row == -2) row = popup_sorted_position(item, text);
  DGPopUpInsertItem(dialog_id_, item, row);
  DGPopUpSetItemText(dialog_id_, item, row, text.c_str());
  DGPopUpSetItemUserData(dialog_id_, item, row, user_data);
}

void Archi_dialog::popup_set_icon(int16_t item, int16_t row, int16_t icon_id) {
  DGPopUpSetItemIconId(dialog_id_, item, row, icon_id);
}

void Archi_dialog::popup_delete(int16_t item, int16_t row) {
  // Any row but 0 goes to the host as it is. Row 0 empties the pop-up, one entry at a time from
  // the end.
  if (row != 0) {
    DGPopUpDeleteItem(dialog_id_, item, row);
    return;
  }
  // A count that does not fall would never end the loop.
  for (int32_t count = popup_count(item); count > 0;) {
    DGPopUpDeleteItem(dialog_id_, item, last_entry);
    const int32_t left = popup_count(item);
    if (left >= count) break;
    count = left;
  }
}

void Archi_dialog::popup_select_text(int16_t item, const std::string& text, int16_t fallback_row) {
  // Both sides are compared without outer spaces, but case still counts; the first match wins.
  const std::string sought = trimmed(text);
  const int32_t count = popup_count(item);
  for (int32_t row = 1; row <= count; ++row)
    if (trimmed(popup_item_text(item, int16_t(row))) == sought) {
      popup_select(item, int16_t(row));
      return;
    }
  // Unlike list_select, popup_select does no range handling, so the fallback row reaches the host
  // unchanged.
  popup_select(item, fallback_row);
}

void Archi_dialog::popup_fill_fonts(int16_t item, const std::string& selected_name,
                                    bool with_variants) {
  Archi_spec_cache& cache = the_application().get_project(0).get_spec_cache();
  // Carries the place in the walk: first_font sets it and next_font continues from it. So only a
  // trimmed copy is inserted and the name itself is left alone. Entries already in the pop-up
  // stay.
  std::string name;
  for (bool more = cache.first_font(name, with_variants); more;
       more = cache.next_font(name, with_variants))
    popup_insert(item, trimmed(name), -1, 0);
  popup_select_text(item, selected_name, 1);
}

void Archi_dialog::popup_fill_charsets(int16_t item, const std::string& font_name) {
  // Must be read before the pop-up is emptied, or there would be no selection left to restore.
  const std::string selected = popup_item_text(item, -1);
  popup_delete(item, 0);
  // The set drops duplicates and keeps the names in byte order, so appending them gives a sorted
  // pop-up.
  std::set<std::string> charsets;
  the_application().get_project(0).get_spec_cache().font_charsets(charsets, font_name);
  for (const std::string& charset : charsets) popup_insert(item, charset, -1, 0);
  // If the new font lacks the former character set, row 1 is selected.
  popup_select_text(item, selected, 1);
}

// ---- Push menus ----

void Archi_dialog::push_menu_select(int16_t item, int16_t row) {
  // A row outside 1 to the item count is ignored and the current choice stays.
  if (row >= 1 && row <= DGPushMenuGetItemCount(dialog_id_, item))
    DGPushMenuSelectItem(dialog_id_, item, row);
}

int16_t Archi_dialog::push_menu_get_selected(int16_t item) {
  return DGPushMenuGetSelected(dialog_id_, item);
}

}  // namespace Archi_frame
