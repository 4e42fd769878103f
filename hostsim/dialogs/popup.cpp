// Pop-ups: entries with a text, an icon and user data. The item's long value is the selected
// entry, held between 1 and the entry count (0 while the pop-up is empty).
#include <algorithm>

#include "host/lib/dg.h"
#include "host/lib/dg_list_view.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/library_call.h"

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

namespace {

// An item of another type gives null, which the functions below treat like a missing item.
item_state* popup_of(int16_t dialog, int16_t item) {
  return item_of_type(dialog, item, popup_type);
}

// Row 65535 (-1) is the last entry.
popup_entry* entry_of(item_state* i, int16_t row) {
  // Any other negative row, row 0 and a row past the end give null, as does -1 on an empty pop-up.
  if (i && row == -1 && !i->popup.entries.empty()) return &i->popup.entries.back();
  if (!i || row < 1 || static_cast<std::size_t>(row) > i->popup.entries.size()) return nullptr;
  return &i->popup.entries[static_cast<std::size_t>(row) - 1];
}

// The selection stays on an entry as entries come and go.
void bound_selection(item_state& i) {
  // The selected number is kept, not the entry: with entry 2 selected, an insertion at row 1
  // leaves 2 selected, now the former first entry. Deleting one of three entries while 3 is
  // selected moves the selection to 2, and the first insertion into an empty pop-up selects 1. An
  // empty pop-up is handled apart because std::clamp needs its lower bound not above its upper
  // one.
  const auto count = static_cast<int32_t>(i.popup.entries.size());
  i.min_long = 1;
  i.max_long = count;
  i.value_long = count == 0 ? 0 : std::clamp(i.value_long, 1, count);
}

}  // namespace

int16_t DGPopUpGetItemCount(int16_t dialog, int16_t item) {
  auto call = dg_call("DGPopUpGetItemCount", dialog, item);
  if (call.failed()) return 0;
  const item_state* i = popup_of(dialog, item);
  // A test's answer replaces the count even when the item does not exist.
  return answered("DGPopUpGetItemCount",
                  i ? static_cast<int16_t>(i->popup.entries.size()) : int16_t{0});
}

void DGPopUpInsertItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGPopUpInsertItem", dialog, item, row);
  item_state* i = popup_of(dialog, item);
  // The limit keeps the count and every row number within int16_t.
  if (!i || i->popup.entries.size() >= 32767) return;
  auto& entries = i->popup.entries;
  // Rows count from 1. With three entries, row 2 puts a blank entry second, while -1, 4 or 9
  // appends one; 0 and other negative rows do nothing.
  if (row >= 1 && static_cast<std::size_t>(row) <= entries.size())
    entries.insert(entries.begin() + (row - 1), popup_entry{});
  else if (row == -1 || row > static_cast<int32_t>(entries.size()))
    entries.emplace_back();
  else
    return;
  bound_selection(*i);
}

void DGPopUpDeleteItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGPopUpDeleteItem", dialog, item, row);
  item_state* i = popup_of(dialog, item);
  if (!i) return;
  auto& entries = i->popup.entries;
  // Row -1 needs its own branch: entry_of would accept it, but the iterator arithmetic below would
  // point before the first entry.
  if (row == -1 && !entries.empty())
    entries.pop_back();
  else if (entry_of(i, row))
    entries.erase(entries.begin() + (row - 1));
  else
    return;
  bound_selection(*i);
}

void DGPopUpSetItemText(int16_t dialog, int16_t item, int16_t row, const char* text) {
  auto call = dg_call(library_call::no_failure{}, "DGPopUpSetItemText", dialog, item, row, text);
  if (popup_entry* e = entry_of(popup_of(dialog, item), row)) e->text = text ? text : "";
}

int32_t DGPopUpGetItemText(int16_t dialog, int16_t item, int16_t row, char* buffer, int32_t size) {
  // The buffer is logged as a plain pointer, since a char pointer would be printed as text and
  // read before it is filled.
  auto call =
      dg_call("DGPopUpGetItemText", dialog, item, row, static_cast<const void*>(buffer), size);
  if (call.failed()) return 0;
  const popup_entry* e = entry_of(popup_of(dialog, item), row);
  // Without a buffer the length counts the terminator.
  const int32_t own = !e       ? 0
                      : buffer ? copy_row_text(e->text, buffer, size)
                               : static_cast<int32_t>(e->text.size() + 1);
  return answered("DGPopUpGetItemText", own);
}

void DGPopUpSetItemIconId(int16_t dialog, int16_t item, int16_t row, int16_t icon) {
  auto call = dg_call(library_call::no_failure{}, "DGPopUpSetItemIconId", dialog, item, row, icon);
  if (popup_entry* e = entry_of(popup_of(dialog, item), row)) e->icon = icon;
}

int16_t DGPopUpGetItemIconId(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGPopUpGetItemIconId", dialog, item, row);
  if (call.failed()) return 0;
  const popup_entry* e = entry_of(popup_of(dialog, item), row);
  return answered("DGPopUpGetItemIconId", e ? e->icon : int16_t{0});
}

void DGPopUpSetItemUserData(int16_t dialog, int16_t item, int16_t row, DGUserData value) {
  auto call =
      dg_call(library_call::no_failure{}, "DGPopUpSetItemUserData", dialog, item, row, value);
  if (popup_entry* e = entry_of(popup_of(dialog, item), row)) e->user_data = value;
}

DGUserData DGPopUpGetItemUserData(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGPopUpGetItemUserData", dialog, item, row);
  if (call.failed()) return 0;
  const popup_entry* e = entry_of(popup_of(dialog, item), row);
  return answered("DGPopUpGetItemUserData", e ? e->user_data : DGUserData{0});
}

int16_t DGPopUpGetSelected(int16_t dialog, int16_t item) {
  auto call = dg_call("DGPopUpGetSelected", dialog, item);
  if (call.failed()) return 0;
  const item_state* i = popup_of(dialog, item);
  return answered("DGPopUpGetSelected", i ? static_cast<int16_t>(i->value_long) : int16_t{0});
}

void DGPopUpSelectItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGPopUpSelectItem", dialog, item, row);
  item_state* i = popup_of(dialog, item);
  if (!i || !entry_of(i, row)) return;
  // Row -1 is stored as the real number, so with four entries it becomes 4 and DGPopUpGetSelected
  // never sees the shorthand from here.
  i->value_long = row == -1 ? static_cast<int32_t>(i->popup.entries.size()) : row;
}
