// List views: rows with a text, user data, a picture or image id, an index into the shared image,
// an owner-draw flag, a style and a colour. Row -1 is the last row (the end for insertion), row 0
// every row for deletion. Push menus: entries and a selection.
#include <algorithm>

#include "host/lib/dg_list_view.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/dialogs/pictures.h"
#include "hostsim/core/library_call.h"
#include "hostsim/core/resources.h"

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

namespace {

// Gives the list view's state inside the dialog item, or null when the item is missing or of
// another type. The calls below rely on that null to do nothing or to answer 0.
list_view_state* view_of(int16_t dialog, int16_t item) {
  item_state* i = item_of_type(dialog, item, list_view_type);
  return i ? &i->list_view : nullptr;
}

list_view_row* row_of(list_view_state* v, int16_t row) {
  // The empty test has to come first, because back() on an empty vector is undefined. Calls that
  // go through this lookup accept -1 for the last row; row 0 finds nothing. With 3 rows, -1 and 3
  // give the same row. The pointer is good until rows are inserted or deleted.
  if (!v || v->rows.empty()) return nullptr;
  if (row == -1) return &v->rows.back();
  if (row < 1 || static_cast<std::size_t>(row) > v->rows.size()) return nullptr;
  return &v->rows[static_cast<std::size_t>(row) - 1];
}

// Searches the resources of each registered entry in turn and stops at the first that has a
// picture under this id.
bool picture_resource_known(int16_t id) {
  for (const auto& m : hostsim::resources::registered())
    if (hostsim::resources::find(m.id, hostsim::resources::picture_resource, id)) return true;
  return false;
}

// Same contract as view_of, for push menus: null covers a missing item and a wrong type.
push_menu_state* menu_of(int16_t dialog, int16_t item) {
  item_state* i = item_of_type(dialog, item, push_menu_type);
  return i ? &i->push_menu : nullptr;
}

}  // namespace

namespace hostsim::dg {
// Opens an item to code outside the detail namespace without a type check. It is a way to fill
// state that the calls in this file merely read, such as the layout counts and the push menu
// entries. Writing through it records no call.
item_state* test_item(int16_t dialog, int16_t item) { return item_mut(dialog, item); }
}  // namespace hostsim::dg

int16_t DGListViewGetItemCount(int16_t dialog, int16_t item) {
  auto call = dg_call("DGListViewGetItemCount", dialog, item);
  if (call.failed()) return 0;
  const list_view_state* v = view_of(dialog, item);
  return answered("DGListViewGetItemCount", v ? static_cast<int16_t>(v->rows.size()) : int16_t{0});
}

void DGListViewDisableDraw(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewDisableDraw", dialog, item);
  // A plain flag, not a counter: one enable undoes any number of disables. Rows can still be
  // changed while it is set.
  if (list_view_state* v = view_of(dialog, item)) v->draw_disabled = true;
}

void DGListViewEnableDraw(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewEnableDraw", dialog, item);
  if (list_view_state* v = view_of(dialog, item)) v->draw_disabled = false;
}

// Searches upward from the given row, that row included, so pass the last result plus one to
// continue. Here -1 does not mean the last row: anything below 1 starts at row 1. The result 0
// means no further selected row.
int16_t DGListViewGetSelected(int16_t dialog, int16_t item, int16_t from) {
  auto call = dg_call("DGListViewGetSelected", dialog, item, from);
  if (call.failed()) return 0;
  int16_t found = 0;
  if (const list_view_state* v = view_of(dialog, item))
    for (std::size_t r = std::max<int32_t>(from, 1); r <= v->rows.size(); ++r)
      if (v->rows[r - 1].selected) {
        found = static_cast<int16_t>(r);
        break;
      }
  return answered("DGListViewGetSelected", found);
}

void DGListViewSelectItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewSelectItem", dialog, item, row);
  // Selecting leaves the other rows' flags alone, so several rows can be selected at once.
  if (list_view_row* r = row_of(view_of(dialog, item), row)) r->selected = true;
}

void DGListViewDeselectItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewDeselectItem", dialog, item, row);
  if (list_view_row* r = row_of(view_of(dialog, item), row)) r->selected = false;
}

void DGListViewInsertItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewInsertItem", dialog, item, row);
  list_view_state* v = view_of(dialog, item);
  // At 32767 rows the call does nothing and records no error, which keeps row numbers within
  // int16_t.
  if (!v || v->rows.size() >= 32767) return;
  // Row numbers from 1 to one past the end are valid. With 3 rows, row 4 inserts at begin() + 3,
  // which is the end, and row 1 shifts all three down. Row 0 or row 5 leaves the rows alone and is
  // recorded as an error.
  if (row == -1)
    v->rows.emplace_back();
  else if (row >= 1 && static_cast<std::size_t>(row) <= v->rows.size() + 1)
    v->rows.insert(v->rows.begin() + (row - 1), list_view_row{});
  else
    error("DGListViewInsertItem: no row " + std::to_string(row));
}

void DGListViewDeleteItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewDeleteItem", dialog, item, row);
  list_view_state* v = view_of(dialog, item);
  if (!v) return;
  // The -1 case must be settled before the last branch: row_of accepts -1, and begin() + (row - 1)
  // would then point before the first row. On an empty view, row_of gives null for -1, so nothing
  // is erased.
  if (row == 0)
    v->rows.clear();
  else if (row == -1 && !v->rows.empty())
    v->rows.pop_back();
  else if (row_of(v, row))
    v->rows.erase(v->rows.begin() + (row - 1));
}

void DGListViewSetItemText(int16_t dialog, int16_t item, int16_t row, const char* text) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewSetItemText", dialog, item, row, text);
  // A null text clears the row's text.
  if (list_view_row* r = row_of(view_of(dialog, item), row)) r->text = text ? text : "";
}

int32_t DGListViewGetItemText(int16_t dialog, int16_t item, int16_t row, char* buffer,
                              int32_t size) {
  auto call =
      dg_call("DGListViewGetItemText", dialog, item, row, static_cast<const void*>(buffer), size);
  if (call.failed()) return 0;
  const list_view_row* r = row_of(view_of(dialog, item), row);
  // Here the count includes the terminator, unlike in the list box. For "abc", a null buffer gives
  // 4, and a size of 3 stores "ab" and gives 3. A missing row gives 0 and leaves the buffer as it
  // was.
  return answered("DGListViewGetItemText", r ? copy_text(r->text, buffer, size) : 0);
}

void DGListViewSetItemUserData(int16_t dialog, int16_t item, int16_t row, DGUserData value) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListViewSetItemUserData", dialog, item, row, value);
  // Replaces the old value without releasing anything it may refer to.
  if (list_view_row* r = row_of(view_of(dialog, item), row)) r->user_data = value;
}

DGUserData DGListViewGetItemUserData(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGListViewGetItemUserData", dialog, item, row);
  if (call.failed()) return 0;
  const list_view_row* r = row_of(view_of(dialog, item), row);
  // The answer 0 can mean a missing row as well as a stored 0.
  return answered("DGListViewGetItemUserData", r ? r->user_data : DGUserData{0});
}

void DGListViewSetItemImage(int16_t dialog, int16_t item, int16_t row, int16_t kind,
                            DGImage image) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListViewSetItemImage", dialog, item, row, kind, image);
  list_view_row* r = row_of(view_of(dialog, item), row);
  if (!r) return;
  // Records the new picture and its kind, while an id, index or owner-draw flag set earlier stays
  // in the row. The kind therefore tells which of these was set last.
  r->image_kind = kind;
  r->image = image;
  // Cleared before the read, so that a picture that can't be read doesn't keep the size of the one
  // before it.
  r->image_bytes = 0;
  // Kind 2 with a nonzero image is read during the call; for other kinds the value is stored
  // unread and the size stays 0.
  if (kind == 2 && image)
    if (auto bytes = picture_at_header("DGListViewSetItemImage", image)) r->image_bytes = *bytes;
}

DGImage DGListViewGetItemImage(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGListViewGetItemImage", dialog, item, row);
  if (call.failed()) return 0;
  const list_view_row* r = row_of(view_of(dialog, item), row);
  // Gives back the value as it was passed, even if an id or index has been set since.
  return answered("DGListViewGetItemImage", r ? r->image : DGImage{0});
}

void DGListViewSetItemImageId(int16_t dialog, int16_t item, int16_t row, int16_t kind, int16_t id) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListViewSetItemImageId", dialog, item, row, kind, id);
  list_view_row* r = row_of(view_of(dialog, item), row);
  if (!r) return;
  // An unknown id is recorded as an error for kind 3, but the row still takes the kind and the id,
  // so the getter returns what was passed.
  if (kind == 3 && !picture_resource_known(id))
    error("DGListViewSetItemImageId: no picture resource " + std::to_string(id));
  r->image_kind = kind;
  r->image_id = id;
}

int16_t DGListViewGetItemImageId(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call("DGListViewGetItemImageId", dialog, item, row);
  if (call.failed()) return 0;
  const list_view_row* r = row_of(view_of(dialog, item), row);
  return answered("DGListViewGetItemImageId", r ? r->image_id : int16_t{0});
}

void DGListViewSetItemImageIndex(int16_t dialog, int16_t item, int16_t row, int16_t index) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListViewSetItemImageIndex", dialog, item, row, index);
  list_view_row* r = row_of(view_of(dialog, item), row);
  if (!r) return;
  // The kind is fixed here because the call takes none. The index is stored without a check
  // against the shared image, which may be set before or after it.
  r->image_kind = 5;
  r->image_index = index;
}

void DGListViewSetItemOwnerDrawFlag(int16_t dialog, int16_t item, int16_t row) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListViewSetItemOwnerDrawFlag", dialog, item, row);
  list_view_row* r = row_of(view_of(dialog, item), row);
  if (!r) return;
  // Setting a picture, id or index later changes the kind but leaves owner_draw true, so read the
  // kind to learn what applies now.
  r->image_kind = 6;
  r->owner_draw = true;
}

void DGListViewSetItemStyle(int16_t dialog, int16_t item, int16_t row, int16_t style) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListViewSetItemStyle", dialog, item, row, style);
  if (list_view_row* r = row_of(view_of(dialog, item), row)) r->style = style;
}

void DGListViewSetItemColor(int16_t dialog, int16_t item, int16_t row, uint16_t red, uint16_t green,
                            uint16_t blue) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewSetItemColor", dialog, item, row, red,
                      green, blue);
  // As with the list box background, an explicit black is kept apart from a row that has no
  // colour.
  if (list_view_row* r = row_of(view_of(dialog, item), row)) r->colour_ = colour{red, green, blue};
}

void DGListViewSetItemSize(int16_t dialog, int16_t item, int16_t width, int16_t height) {
  auto call =
      dg_call(library_call::no_failure{}, "DGListViewSetItemSize", dialog, item, width, height);
  // One size serves the whole view, not a single row, and it is stored without a range check.
  if (list_view_state* v = view_of(dialog, item)) {
    v->item_width = width;
    v->item_height = height;
  }
}

void DGListViewGetItemSize(int16_t dialog, int16_t item, int16_t* width, int16_t* height) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewGetItemSize", dialog, item);
  const list_view_state* v = view_of(dialog, item);
  // Either pointer may be null if that value isn't wanted. For a missing item the outputs are set
  // to 0, so the caller doesn't read uninitialised variables.
  if (width) *width = v ? v->item_width : 0;
  if (height) *height = v ? v->item_height : 0;
}

// Sets the one image that the rows' indexes refer to. The rows are left alone, so their indexes
// carry over to the new image.
void DGListViewSetImage(int16_t dialog, int16_t item, int16_t kind, DGImage image, int16_t first,
                        int16_t second) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewSetImage", dialog, item, kind, image,
                      first, second);
  list_view_state* v = view_of(dialog, item);
  if (!v) return;
  v->shared_kind = kind;
  v->shared_image = image;
  v->shared_first = first;
  v->shared_second = second;
  // Same order as for a row's picture: clear the size first, then fill it if the read succeeds.
  v->shared_bytes = 0;
  if (kind == 2 && image)
    if (auto bytes = picture_at_header("DGListViewSetImage", image)) v->shared_bytes = *bytes;
}

DGImage DGListViewGetImage(int16_t dialog, int16_t item) {
  auto call = dg_call("DGListViewGetImage", dialog, item);
  if (call.failed()) return 0;
  const list_view_state* v = view_of(dialog, item);
  return answered("DGListViewGetImage", v ? v->shared_image : DGImage{0});
}

void DGListViewGetImageLayout(int16_t dialog, int16_t item, int16_t* first, int16_t* second) {
  auto call = dg_call(library_call::no_failure{}, "DGListViewGetImageLayout", dialog, item);
  const list_view_state* v = view_of(dialog, item);
  // These are the separate layout counts, not the first and second values given to
  // DGListViewSetImage, so setting an image does not change the answer.
  if (first) *first = v ? v->layout_first : 0;
  if (second) *second = v ? v->layout_second : 0;
}

// ---- Push menus ----

int16_t DGPushMenuGetItemCount(int16_t dialog, int16_t item) {
  auto call = dg_call("DGPushMenuGetItemCount", dialog, item);
  if (call.failed()) return 0;
  const push_menu_state* m = menu_of(dialog, item);
  return answered("DGPushMenuGetItemCount",
                  m ? static_cast<int16_t>(m->entries.size()) : int16_t{0});
}

void DGPushMenuSelectItem(int16_t dialog, int16_t item, int16_t row) {
  auto call = dg_call(library_call::no_failure{}, "DGPushMenuSelectItem", dialog, item, row);
  push_menu_state* m = menu_of(dialog, item);
  if (!m) return;
  // Entries count from 1. A bad number is recorded as an error and the earlier selection stays;
  // since 0 is refused too, this call can't clear a selection.
  if (row < 1 || static_cast<std::size_t>(row) > m->entries.size()) {
    error("DGPushMenuSelectItem: no entry " + std::to_string(row));
    return;
  }
  m->selected = row;
}

int16_t DGPushMenuGetSelected(int16_t dialog, int16_t item) {
  auto call = dg_call("DGPushMenuGetSelected", dialog, item);
  if (call.failed()) return 0;
  const push_menu_state* m = menu_of(dialog, item);
  // Stays 0 until an entry has been selected.
  return answered("DGPushMenuGetSelected", m ? m->selected : int16_t{0});
}
