// The dialog manager's items: state, geometry, values and texts.
#include <algorithm>

#include "host/lib/dg.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/dialogs/pictures.h"
#include "hostsim/core/library_call.h"

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

// Adds an item at the end of the dialog's list and returns its number, counted from 1: the third
// item appended gets 3. Returns 0 if the call failed or the dialog is not found.
int16_t DGAppendDialogItem(int16_t dialog, int16_t type, int16_t subtype, int16_t code, int16_t x,
                           int16_t y, int16_t width, int16_t height) {
  auto call = dg_call("DGAppendDialogItem", dialog, type, subtype, code, x, y, width, height);
  if (call.failed()) return 0;
  dialog_state* d = find_mut(dialog);
  if (!d) return 0;
  item_state i;
  i.id = static_cast<int16_t>(d->items.size() + 1);
  i.type = type;
  i.subtype = subtype;
  i.code = code;
  i.left = x;
  i.top = y;
  // The item stores edges, not sizes: x 10 with width 50 gives right 60. The sum is formed as int,
  // so it cannot wrap before clamp16 narrows it.
  i.right = clamp16(x + width);
  i.bottom = clamp16(y + height);
  d->items.push_back(std::move(i));
  // Read from the stored item, because i has been moved from.
  return d->items.back().id;
}

// Like the other item setters here, it does nothing when the item is not found and sends no
// message to the callback.
void DGEnableItem(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGEnableItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->enabled = true;
}
void DGDisableItem(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGDisableItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->enabled = false;
}
// A result of 0 does not tell a disabled item from a missing one or a failed call; DGIsItemVisible
// returns -1 for the last two.
int16_t DGIsItemEnabled(int16_t dialog, int16_t item) {
  auto call = dg_call("DGIsItemEnabled", dialog, item);
  if (call.failed()) return 0;
  item_state* i = item_mut(dialog, item);
  return i && i->enabled ? 1 : 0;
}
void DGShowItem(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGShowItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->visible = true;
}
void DGHideItem(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGHideItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->visible = false;
}
int16_t DGIsItemVisible(int16_t dialog, int16_t item) {
  auto call = dg_call("DGIsItemVisible", dialog, item);
  if (call.failed()) return -1;
  item_state* i = item_mut(dialog, item);
  if (!i) return -1;
  return i->visible ? 1 : 0;
}
// Changes no item state; the call only passes through dg_call.
void DGRedrawItem(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGRedrawItem", dialog, item);
}
void DGSetFocus(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGSetFocus", dialog, item);
  // The focus moves only to an item the dialog really has; otherwise the previous focus stays.
  if (dialog_state* d = find_mut(dialog); d && d->item(item)) d->focus = item;
}
void DGEnableMessage(int16_t dialog, int16_t item, int16_t message, int16_t reserved) {
  auto call =
      dg_call(library_call::no_failure{}, "DGEnableMessage", dialog, item, message, reserved);
  // Duplicates are not filtered, so enabling the same message twice lists it twice. The reserved
  // argument goes no further than dg_call.
  if (item_state* i = item_mut(dialog, item)) i->enabled_messages.push_back(message);
}

// Shifts both edges of each axis by the same amount, which keeps the size: left 10 and right 60
// with dx 5 become 15 and 65.
void DGMoveItem(int16_t dialog, int16_t item, int16_t dx, int16_t dy) {
  auto call = dg_call(library_call::no_failure{}, "DGMoveItem", dialog, item, dx, dy);
  if (item_state* i = item_mut(dialog, item)) {
    i->left = clamp16(i->left + dx);
    i->right = clamp16(i->right + dx);
    i->top = clamp16(i->top + dy);
    i->bottom = clamp16(i->bottom + dy);
  }
}
// The top left corner stays fixed. Negative amounts shrink the item, and nothing here stops right
// from passing left.
void DGGrowItem(int16_t dialog, int16_t item, int16_t dw, int16_t dh) {
  auto call = dg_call(library_call::no_failure{}, "DGGrowItem", dialog, item, dw, dh);
  if (item_state* i = item_mut(dialog, item)) {
    i->right = clamp16(i->right + dw);
    i->bottom = clamp16(i->bottom + dh);
  }
}
// The far edges take the shift and the growth together: left 10 and right 60 with dx 5 and dw 20
// become 15 and 85, so the width goes from 50 to 70. The sum is narrowed once, not after each
// part.
void DGMoveGrowItem(int16_t dialog, int16_t item, int16_t dx, int16_t dy, int16_t dw, int16_t dh) {
  auto call = dg_call(library_call::no_failure{}, "DGMoveGrowItem", dialog, item, dx, dy, dw, dh);
  if (item_state* i = item_mut(dialog, item)) {
    i->left = clamp16(i->left + dx);
    i->top = clamp16(i->top + dy);
    i->right = clamp16(i->right + dx + dw);
    i->bottom = clamp16(i->bottom + dy + dh);
  }
}
// A counter rather than a flag, so that pairs can nest. The move and grow calls here do not
// consult it and take effect at once.
void DGBeginMoveGrowItems(int16_t dialog) {
  auto call = dg_call(library_call::no_failure{}, "DGBeginMoveGrowItems", dialog);
  if (dialog_state* d = find_mut(dialog)) ++d->move_grow_depth;
}
void DGEndMoveGrowItems(int16_t dialog) {
  auto call = dg_call(library_call::no_failure{}, "DGEndMoveGrowItems", dialog);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  // An end without a begin is reported and the depth stays at 0 instead of going negative.
  if (d->move_grow_depth == 0)
    error("DGEndMoveGrowItems without DGBeginMoveGrowItems on dialog " + std::to_string(dialog));
  else
    --d->move_grow_depth;
}
// Any of the four pointers may be null if that edge is not wanted. When false is returned none of
// them has been written.
bool DGGetItemRect(int16_t dialog, int16_t item, int16_t* left, int16_t* top, int16_t* right,
                   int16_t* bottom) {
  auto call = dg_call("DGGetItemRect", dialog, item);
  if (call.failed()) return false;
  item_state* i = item_mut(dialog, item);
  if (!i) return false;
  if (left) *left = i->left;
  if (top) *top = i->top;
  if (right) *right = i->right;
  if (bottom) *bottom = i->bottom;
  return true;
}

// Reads the integer value, which is stored apart from the one DGGetItemValDouble returns; setting
// one does not change the other. A missing item reads as 0.
int32_t DGGetItemValLong(int16_t dialog, int16_t item) {
  auto call = dg_call("DGGetItemValLong", dialog, item);
  if (call.failed()) return 0;
  item_state* i = item_mut(dialog, item);
  return i ? i->value_long : 0;
}
void DGSetItemValLong(int16_t dialog, int16_t item, int32_t value) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemValLong", dialog, item, value);
  item_state* i = item_mut(dialog, item);
  if (!i) return;
  // Limits that were not set do not apply. The maximum is applied last and wins if the two
  // conflict: with minimum 10 and maximum 5, a value of 7 becomes 10 and then 5.
  if (i->min_long) value = std::max(value, *i->min_long);
  if (i->max_long) value = std::min(value, *i->max_long);
  i->value_long = value;
}
// Does not touch the current value: a 3 stays 3 after the minimum is set to 5, and only the next
// DGSetItemValLong is limited. DGSetItemMaxLong and the two double limits work the same way.
void DGSetItemMinLong(int16_t dialog, int16_t item, int32_t value) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemMinLong", dialog, item, value);
  if (item_state* i = item_mut(dialog, item)) i->min_long = value;
}
void DGSetItemMaxLong(int16_t dialog, int16_t item, int32_t value) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemMaxLong", dialog, item, value);
  if (item_state* i = item_mut(dialog, item)) i->max_long = value;
}
double DGGetItemValDouble(int16_t dialog, int16_t item) {
  auto call = dg_call("DGGetItemValDouble", dialog, item);
  if (call.failed()) return 0;
  item_state* i = item_mut(dialog, item);
  return i ? i->value_double : 0.0;
}
// Limits the value in the same order as DGSetItemValLong, but against the separate double limits.
void DGSetItemValDouble(int16_t dialog, int16_t item, double value) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemValDouble", dialog, item, value);
  item_state* i = item_mut(dialog, item);
  if (!i) return;
  if (i->min_double) value = std::max(value, *i->min_double);
  if (i->max_double) value = std::min(value, *i->max_double);
  i->value_double = value;
}
void DGSetItemMinDouble(int16_t dialog, int16_t item, double value) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemMinDouble", dialog, item, value);
  if (item_state* i = item_mut(dialog, item)) i->min_double = value;
}
void DGSetItemMaxDouble(int16_t dialog, int16_t item, double value) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemMaxDouble", dialog, item, value);
  if (item_state* i = item_mut(dialog, item)) i->max_double = value;
}
// Radio buttons form a group by sharing the same code. Returns the first item of the group whose
// value is 1, or 0 if none is checked.
int16_t DGGetCheckedRadio(int16_t dialog, int16_t group) {
  auto call = dg_call("DGGetCheckedRadio", dialog, group);
  if (call.failed()) return 0;
  dialog_state* d = find_mut(dialog);
  if (!d) return 0;
  for (const auto& i : d->items)
    if (i.code == group && i.value_long == 1) return i.id;
  return 0;
}
// Checks the chosen button and clears the others with the same code and type. If items 4, 5 and 6
// form a group, selecting 5 leaves the values 0, 1, 0, and DGGetCheckedRadio then returns 5. An
// unknown item leaves the present choice alone.
void DGSelectRadio(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGSelectRadio", dialog, item);
  dialog_state* d = find_mut(dialog);
  const item_state* chosen = d ? d->item(item) : nullptr;
  if (!chosen) return;
  const int16_t group = chosen->code;
  const int16_t type = chosen->type;
  for (auto& i : d->items)
    if (i.code == group && i.type == type) i.value_long = i.id == item ? 1 : 0;
}

int32_t DGGetItemText(int16_t dialog, int16_t item, char* buffer, int32_t size) {
  // The buffer is passed on as a bare address, because it is an output and need not hold a
  // terminated string yet.
  auto call = dg_call("DGGetItemText", dialog, item, static_cast<const void*>(buffer), size);
  if (call.failed()) return 0;
  item_state* i = item_mut(dialog, item);
  return i ? copy_text(i->text, buffer, size) : 0;
}
void DGSetItemText(int16_t dialog, int16_t item, const char* text) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemText", dialog, item, text);
  // A null text is stored as empty; assigning a null pointer to a std::string is undefined.
  if (item_state* i = item_mut(dialog, item)) i->text = text ? text : "";
}
void DGSetItemFont(int16_t dialog, int16_t item, int16_t font) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemFont", dialog, item, font);
  if (item_state* i = item_mut(dialog, item)) i->font = font;
}
// The image id and the image set by DGSetItemImage are separate fields; setting one does not clear
// the other.
void DGSetItemImageId(int16_t dialog, int16_t item, int16_t image_id) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemImageId", dialog, item, image_id);
  if (item_state* i = item_mut(dialog, item)) i->image_id = image_id;
}
int16_t DGGetItemImageId(int16_t dialog, int16_t item) {
  auto call = dg_call("DGGetItemImageId", dialog, item);
  if (call.failed()) return 0;
  item_state* i = item_mut(dialog, item);
  return i ? i->image_id : 0;
}
void DGSetItemImage(int16_t dialog, int16_t item, DGImage image) {
  auto call = dg_call(library_call::no_failure{}, "DGSetItemImage", dialog, item, image);
  item_state* i = item_mut(dialog, item);
  if (!i) return;
  i->image = image;
  // Reset first, so that the size of an earlier picture does not remain when the new image is zero
  // or picture_at_place yields nothing.
  i->image_bytes = 0;
  if (image)
    if (auto bytes = picture_at_place("DGSetItemImage", image)) i->image_bytes = *bytes;
}
// Returns the image as it was set, even if no picture bytes were found for it; 0 can mean no
// image, no such item or a failed call.
DGImage DGGetItemImage(int16_t dialog, int16_t item) {
  auto call = dg_call("DGGetItemImage", dialog, item);
  if (call.failed()) return 0;
  item_state* i = item_mut(dialog, item);
  return i ? i->image : 0;
}
