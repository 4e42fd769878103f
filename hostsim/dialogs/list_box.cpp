// List boxes: rows with a text and an icon per tab field, several selected rows, status, user
// data, background colour and style per row, and the tab layout as last sent.
#include <algorithm>
#include <cstring>

#include "host/lib/dg.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/library_call.h"
#include "hostsim/records/layouts.h"

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

namespace {

// Null when the dialog or item is missing or the item has another type, so callers treat these
// cases alike. The pointer leads into the dialog's own item, and writes through it change the
// stored state.
list_state* list_of(int16_t dialog, int16_t item) {
  item_state* i = item_of_type(dialog, item, list_box_type);
  return i ? &i->list : nullptr;
}

// Row 1 to the count, else null.
list_row* row_of(list_state* l, int16_t row) {
  // The lower bound matters for row 0: without it, 0 would pass the size test and the subtraction
  // would wrap round to a huge index. Unlike the list view's row lookup, -1 finds nothing here.
  // The returned pointer leads into the row vector, so use it before any row is inserted or
  // deleted.
  if (!l || row < 1 || static_cast<std::size_t>(row) > l->rows.size()) return nullptr;
  return &l->rows[static_cast<std::size_t>(row) - 1];
}

// A cell: a row, and a column from 1 to the tab field count.
list_row* cell_of(int16_t dialog, int16_t item, int16_t row, int16_t column) {
  list_state* l = list_of(dialog, item);
  // The column is checked against the current field count, not against the texts a row holds.
  // After the count shrinks from 3 to 2, column 3 can't be reached, but its text stays in the row
  // and is found again when the count grows.
  if (!l || column < 1 || column > l->tab_fields) return nullptr;
  return row_of(l, row);
}

}  // namespace

int16_t DGListGetItemWidth(int16_t dialog, int16_t item) {
  auto call = dg_call("DGListGetItemWidth", dialog, item);
  if (call.failed()) return 0;
  const item_state* i = item_of_type(dialog, item, list_box_type);
  // The width is taken from the item's edges: left 10 and right 210 give 200. A missing item, or
  // one that is no list box, gives 0.
  return answered("DGListGetItemWidth", i ? static_cast<int16_t>(i->right - i->left) : int16_t{0});
}

// Replaces the tab layout and the field count together, reading count packed records that start at
// tabs. The layout is also written out as text, so that the recorded call shows the tab positions
// instead of an address.
void DGListSetTabData(int16_t dialog, int16_t item, int16_t count, const void* tabs) {
  std::ostringstream layout;
  const auto* bytes = static_cast<const unsigned char*>(tabs);
  // A null pointer ends the loop at once and leaves the text empty. Two tabs from 0 to 100 and
  // from 100 to 200 come out as "0-100 100-200".
  for (int16_t t = 0; bytes && t < count; ++t) {
    const host::list_tab_record tab(bytes +
                                    static_cast<std::size_t>(t) * hostsim::layout::list_tab::size);
    layout << (t ? " " : "") << tab.get<hostsim::layout::list_tab::begin>() << "-"
           << tab.get<hostsim::layout::list_tab::end>();
  }
  auto call =
      dg_call(library_call::no_failure{}, "DGListSetTabData", dialog, item, count, layout.str());
  list_state* l = list_of(dialog, item);
  // A negative count, or a positive one without data, leaves the old layout alone. Count 0 is
  // accepted even with a null pointer: it clears the tabs and sets the field count to 0, after
  // which no column is valid.
  if (!l || count < 0 || (count > 0 && !bytes)) return;
  l->tabs.clear();
  // Each record is built from its own slice of the caller's array, one record size apart.
  for (int16_t t = 0; t < count; ++t)
    l->tabs.emplace_back(bytes + static_cast<std::size_t>(t) * hostsim::layout::list_tab::size);
  l->tab_fields = count;
}

void DGListSetTabFieldCount(int16_t dialog, int16_t item, int16_t count) {
  auto call = dg_call(library_call::no_failure{}, "DGListSetTabFieldCount", dialog, item, count);
  // Changes which columns are valid but leaves the stored tab records as they were, so the two
  // counts can differ after this call.
  if (list_state* l = list_of(dialog, item); l && count >= 0) l->tab_fields = count;
}

int16_t DGListGetItemCount(int16_t dialog, int16_t item) {
  auto call = dg_call("DGListGetItemCount", dialog, item);
  if (call.failed()) return 0;
  const list_state* l = list_of(dialog, item);
  // The cast keeps the value because insertion stops at 32767 rows, the largest number an int16_t
  // holds.
  return answered("DGListGetItemCount", l ? static_cast<int16_t>(l->rows.size()) : int16_t{0});
}

void DGListInsertItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGListInsertItem", dialog, item, row);
  list_state* l = list_of(dialog, item);
  // A full list ignores the request, so that each row keeps a number that fits in an int16_t.
  if (!l || l->rows.size() >= 32767) return;
  const auto count = static_cast<int16_t>(l->rows.size());
  // Both -1 and one past the last row append. With 3 rows, row 4 appends, while row 2 puts an
  // empty row before the old row 2, which becomes row 3. Other numbers, 0 among them, change
  // nothing and record no error.
  if (row == -1 || row == count + 1)
    l->rows.emplace_back();
  else if (row >= 1 && row <= count)
    l->rows.insert(l->rows.begin() + (row - 1), list_row{});
}

void DGListDeleteItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGListDeleteItem", dialog, item, row);
  list_state* l = list_of(dialog, item);
  if (!l) return;
  // Row 0 empties the list and -1 drops the last row. On an empty list, -1 falls through to
  // row_of, which refuses it, so nothing is erased. Deleting a row in the middle moves the later
  // rows down by one number.
  if (row == 0)
    l->rows.clear();
  else if (row == -1 && !l->rows.empty())
    l->rows.pop_back();
  else if (row_of(l, row))
    l->rows.erase(l->rows.begin() + (row - 1));
}

void DGListSetTabItemText(int16_t dialog, int16_t item, int16_t row, int16_t column,
                          const char* text) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListSetTabItemText", dialog, item, row, column, text);
  // A null text is stored as an empty one. A row or column out of range is ignored.
  if (list_row* r = cell_of(dialog, item, row, column)) r->texts[column] = text ? text : "";
}

int32_t DGListGetTabItemText(int16_t dialog, int16_t item, int16_t row, int16_t column,
                             char* buffer, int32_t size) {
  // The buffer goes to the call record as a plain pointer, because a char pointer would pass for
  // text although the caller may not have filled it yet.
  auto call = dg_call("DGListGetTabItemText", dialog, item, row, column,
                      static_cast<const void*>(buffer), size);
  if (call.failed()) return 0;
  const list_row* r = cell_of(dialog, item, row, column);
  std::string text;
  if (r)
    if (auto it = r->texts.find(column); it != r->texts.end()) text = it->second;
  // A valid cell without a text yields an empty string and 0, while an invalid cell yields 0 and
  // leaves the buffer untouched. The count leaves out the terminator, and copy_row_text writes
  // that after up to size characters, so the buffer needs size + 1 bytes. A null buffer asks for
  // the length.
  return answered("DGListGetTabItemText", r ? copy_row_text(text, buffer, size) : 0);
}

void DGListSetTabItemIconId(int16_t dialog, int16_t item, int16_t row, int16_t column,
                            int16_t icon) {
  auto call = dg_call(library_call::no_failure{}, "DGListSetTabItemIconId", dialog, item, row,
                      column, icon);
  if (list_row* r = cell_of(dialog, item, row, column)) r->icons[column] = icon;
}

int16_t DGListGetTabItemIconId(int16_t dialog, int16_t item, int16_t row, int16_t column) {
  auto call = dg_call("DGListGetTabItemIconId", dialog, item, row, column);
  if (call.failed()) return 0;
  int16_t icon = 0;
  // Looks the column up with find, since indexing the map would add an entry. An invalid cell and
  // a cell without an icon both give 0.
  if (const list_row* r = cell_of(dialog, item, row, column))
    if (auto it = r->icons.find(column); it != r->icons.end()) icon = it->second;
  return answered("DGListGetTabItemIconId", icon);
}

// Finds the first selected row at or after the given one. To walk the selection, pass the last
// result plus one: with rows 2 and 5 selected, 0 gives 2, 3 gives 5 and 6 gives 0, which ends the
// walk. Starting values below 1 count as 1.
int16_t DGListGetSelected(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGListGetSelected", dialog, item, row);
  if (call.failed()) return 0;
  int16_t found = 0;
  if (const list_state* l = list_of(dialog, item))
    for (std::size_t r = static_cast<std::size_t>(std::max<int16_t>(row, 1)); r <= l->rows.size();
         ++r)
      if (l->rows[r - 1].selected) {
        found = static_cast<int16_t>(r);
        break;
      }
  return answered("DGListGetSelected", found);
}

void DGListSelectItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGListSelectItem", dialog, item, row);
  // Adds the row to the selection and leaves other selected rows as they are.
  if (list_row* r = row_of(list_of(dialog, item), row)) r->selected = true;
}

int16_t DGListGetSelCount(int16_t dialog, int16_t item) {
  auto call = dg_call("DGListGetSelCount", dialog, item);
  if (call.failed()) return 0;
  int16_t n = 0;
  // Counts the flags afresh on each call, so there is no separate total to keep in step when rows
  // are deleted.
  if (const list_state* l = list_of(dialog, item))
    n = static_cast<int16_t>(std::count_if(l->rows.begin(), l->rows.end(),
                                           [](const list_row& r) { return r.selected; }));
  return answered("DGListGetSelCount", n);
}

void DGListSetItemStatus(int16_t dialog, int16_t item, int16_t row, int16_t status) {
  auto call = dg_call(library_call::no_failure{}, "DGListSetItemStatus", dialog, item, row, status);
  if (list_row* r = row_of(list_of(dialog, item), row)) r->status = status;
}

int16_t DGListGetItemStatus(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGListGetItemStatus", dialog, item, row);
  if (call.failed()) return 0;
  const list_row* r = row_of(list_of(dialog, item), row);
  // A row that doesn't exist and a row whose status was never set both read as 0.
  return answered("DGListGetItemStatus", r ? r->status : int16_t{0});
}

DGUserData DGListGetItemUserData(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGListGetItemUserData", dialog, item, row);
  if (call.failed()) return 0;
  const list_row* r = row_of(list_of(dialog, item), row);
  return answered("DGListGetItemUserData", r ? r->user_data : DGUserData{0});
}

void DGListSetItemUserData(int16_t dialog, int16_t item, int16_t row, DGUserData value) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListSetItemUserData", dialog, item, row, value);
  // The value is stored as given. Deleting the row drops it without releasing what it may refer
  // to, so that stays with the caller.
  if (list_row* r = row_of(list_of(dialog, item), row)) r->user_data = value;
}

void DGListSetItemBackgroundColor(int16_t dialog, int16_t item, int16_t row, uint16_t red,
                                  uint16_t green, uint16_t blue) {
  auto call = dg_call(library_call::no_failure{}, "DGListSetItemBackgroundColor", dialog, item, row,
                      red, green, blue);
  // Setting a colour fills the optional, so black (0, 0, 0) remains distinct from a row that never
  // had a background.
  if (list_row* r = row_of(list_of(dialog, item), row)) r->background = colour{red, green, blue};
}

void DGListSetItemStyle(int16_t dialog, int16_t item, int16_t row, int16_t style) {
  auto call = dg_call(library_call::no_failure{}, "DGListSetItemStyle", dialog, item, row, style);
  if (list_row* r = row_of(list_of(dialog, item), row)) r->style = style;
}
