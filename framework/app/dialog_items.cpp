// Items of an open dialog and the dialog window: each operation forwards to the host's dialog
// manager with the dialog id first. None checks the ids: the host's answer passes through.
#include "framework/app/dialog_items.h"

#include <cstring>
#include <vector>

#include "framework/app/dialog_units.h"

namespace Archi_frame {

// Wraps the host's item and window calls for one open dialog, named by dialog_id_. Most methods
// are a single call, while the item setters for position, size and bounds first read the current
// rectangle and turn an absolute target into the relative move or grow the host takes. An item
// rectangle's width is right minus left, but the dialog rectangles built here include their last
// unit, so they end at left plus width minus 1. The monitor functions at the end build on those
// rectangles to bring a dialog back on screen.
int16_t Archi_dialog::append_item(int16_t type, int16_t subtype, int16_t code, int16_t x, int16_t y,
                                  int16_t width, int16_t height) {
  return DGAppendDialogItem(dialog_id_, type, subtype, code, x, y, width, height);
}

void Archi_dialog::enable_item(int16_t item) { DGEnableItem(dialog_id_, item); }
void Archi_dialog::disable_item(int16_t item) { DGDisableItem(dialog_id_, item); }
// Hands back the host's own number, unlike is_item_visible, which turns the answer into a bool.
int16_t Archi_dialog::is_item_enabled(int16_t item) { return DGIsItemEnabled(dialog_id_, item); }
void Archi_dialog::show_item(int16_t item) { DGShowItem(dialog_id_, item); }
void Archi_dialog::hide_item(int16_t item) { DGHideItem(dialog_id_, item); }
// Only an answer of exactly 1 counts as visible; any other value reads as false.
bool Archi_dialog::is_item_visible(int16_t item) { return DGIsItemVisible(dialog_id_, item) == 1; }
void Archi_dialog::redraw_item(int16_t item) { DGRedrawItem(dialog_id_, item); }
void Archi_dialog::set_focus(int16_t item) { DGSetFocus(dialog_id_, item); }
void Archi_dialog::enable_message(int16_t item, int16_t message) {
  DGEnableMessage(dialog_id_, item, message, 0);
}

// ---- Item geometry ----

void Archi_dialog::move_item(int16_t item, int16_t dx, int16_t dy) {
  DGMoveItem(dialog_id_, item, dx, dy);
}
void Archi_dialog::grow_item(int16_t item, int16_t dw, int16_t dh) {
  DGGrowItem(dialog_id_, item, dw, dh);
}
void Archi_dialog::move_grow_item(int16_t item, int16_t dx, int16_t dy, int16_t dw, int16_t dh) {
  DGMoveGrowItem(dialog_id_, item, dx, dy, dw, dh);
}
// Opens a batch of item moves and grows; it has to be closed with end_move_grow or
// move_grow_items(true).
void Archi_dialog::begin_move_grow() { DGBeginMoveGrowItems(dialog_id_); }
void Archi_dialog::end_move_grow() { DGEndMoveGrowItems(dialog_id_); }
// One entry point for both ends of a batch: false opens it and true closes it, so callers must
// pass the flag in that order.
void Archi_dialog::move_grow_items(bool end) {
  if (end)
    DGEndMoveGrowItems(dialog_id_);
  else
    DGBeginMoveGrowItems(dialog_id_);
}

void Archi_dialog::get_item_bounds(int16_t item, int16_t& left, int16_t& top, int16_t& right,
                                   int16_t& bottom) {
  DGGetItemRect(dialog_id_, item, &left, &top, &right, &bottom);
}

Archi_rect Archi_dialog::get_item_rect(int16_t item) {
  // The zeros stand if the host writes nothing, so the caller then gets an empty box at the
  // origin.
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  DGGetItemRect(dialog_id_, item, &left, &top, &right, &bottom);
  return Archi_rect(Archi_point(left, top, 0), Archi_point(right, bottom, 0));
}

void Archi_dialog::get_item_size(int16_t item, int16_t& width, int16_t& height) {
  const Archi_rect box = get_item_rect(item);
  // The box holds doubles, so each difference is cut back to 16 bits. An item from left 10 to
  // right 110 is 100 wide, with no extra unit added.
  width = to_dialog_units(box.max_corner().x() - box.min_corner().x());
  height = to_dialog_units(box.max_corner().y() - box.min_corner().y());
}

void Archi_dialog::set_item_position(int16_t item, int16_t x, int16_t y) {
  const Archi_rect box = get_item_rect(item);
  // The host moves by an offset, so the current corner is subtracted from the target: an item at x
  // 40 asked to go to 100 is moved by 60. The size stays as it is.
  DGMoveItem(dialog_id_, item, to_dialog_units(x - box.min_corner().x()),
             to_dialog_units(y - box.min_corner().y()));
}

void Archi_dialog::set_item_size(int16_t item, int16_t width, int16_t height) {
  const Archi_rect box = get_item_rect(item);
  // Growing is relative too: for a box 100 wide and a wanted width of 120 the host is told 20, and
  // for a wanted 80 it is told -20. The top left corner is not part of the request.
  DGGrowItem(dialog_id_, item,
             to_dialog_units(width - (box.max_corner().x() - box.min_corner().x())),
             to_dialog_units(height - (box.max_corner().y() - box.min_corner().y())));
}

void Archi_dialog::set_item_bounds(int16_t item, int16_t x, int16_t y, int16_t width,
                                   int16_t height) {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  DGGetItemRect(dialog_id_, item, &left, &top, &right, &bottom);
  // Position and size change in one host call, both worked out from the same rectangle read above.
  // With left 10, right 110, x 30 and width 80, the item moves by 20 and grows by -20.
  DGMoveGrowItem(dialog_id_, item, static_cast<int16_t>(x - left), static_cast<int16_t>(y - top),
                 static_cast<int16_t>(width - (right - left)),
                 static_cast<int16_t>(height - (bottom - top)));
}

// ---- Item values ----

int32_t Archi_dialog::get_value_long(int16_t item) { return DGGetItemValLong(dialog_id_, item); }
void Archi_dialog::set_value_long(int16_t item, int32_t value) {
  DGSetItemValLong(dialog_id_, item, value);
}
void Archi_dialog::set_min_long(int16_t item, int32_t value) {
  DGSetItemMinLong(dialog_id_, item, value);
}
void Archi_dialog::set_max_long(int16_t item, int32_t value) {
  DGSetItemMaxLong(dialog_id_, item, value);
}
void Archi_dialog::set_range_long(int16_t item, int32_t minimum, int32_t maximum) {
  // The limits go to the host in two calls, the minimum first, and nothing here checks that
  // minimum is not above maximum.
  DGSetItemMinLong(dialog_id_, item, minimum);
  DGSetItemMaxLong(dialog_id_, item, maximum);
}
double Archi_dialog::get_value_double(int16_t item) { return DGGetItemValDouble(dialog_id_, item); }
void Archi_dialog::set_value_double(int16_t item, double value) {
  DGSetItemValDouble(dialog_id_, item, value);
}
void Archi_dialog::set_min_double(int16_t item, double value) {
  DGSetItemMinDouble(dialog_id_, item, value);
}
void Archi_dialog::set_max_double(int16_t item, double value) {
  DGSetItemMaxDouble(dialog_id_, item, value);
}
int32_t Archi_dialog::get_selected_radio(int16_t group) {
  return DGGetCheckedRadio(dialog_id_, group);
}
void Archi_dialog::select_radio(int16_t item) { DGSelectRadio(dialog_id_, item); }

// ---- Item text, font and images ----

std::string Archi_dialog::get_item_text(int16_t item) {
  // The length the host reports includes the terminator.
  const int32_t length = DGGetItemText(dialog_id_, item, nullptr, 0);
  // Nothing to read, or a negative answer, ends here, before the length is used as a buffer size.
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length), '\0');
  // The second call fills the buffer; an answer of 0 is taken as failure and gives an empty
  // string.
  if (DGGetItemText(dialog_id_, item, buffer.data(), length) == 0) return {};
  // Stops at the first terminator or at the end of the buffer, whichever comes first. For "Wall"
  // the host reports 5, the buffer has 5 bytes and the string gets 4.
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

void Archi_dialog::set_item_text(int16_t item, const std::string& text) {
  DGSetItemText(dialog_id_, item, text.c_str());
}
void Archi_dialog::set_item_font(int16_t item, int16_t font) {
  DGSetItemFont(dialog_id_, item, font);
}
void Archi_dialog::set_item_image_id(int16_t item, int16_t image_id) {
  DGSetItemImageId(dialog_id_, item, image_id);
}
void Archi_dialog::set_item_image(int16_t item, DGImage image) {
  DGSetItemImage(dialog_id_, item, image);
}
DGImage Archi_dialog::get_item_image(int16_t item) { return DGGetItemImage(dialog_id_, item); }

// ---- The dialog window ----

void Archi_dialog::get_size(int16_t& width, int16_t& height, int16_t kind) {
  DGGetDialogSize(dialog_id_, kind, &width, &height);
}
void Archi_dialog::set_size(int16_t width, int16_t height, int16_t kind) {
  DGSetDialogSize(dialog_id_, kind, width, height, 1, true);
}
void Archi_dialog::set_min_size(int16_t width, int16_t height, int16_t kind) {
  DGSetDialogMinSize(dialog_id_, kind, width, height);
}
void Archi_dialog::get_position(int16_t& x, int16_t& y, int16_t first_kind, int16_t second_kind) {
  DGGetDialogPosition(dialog_id_, first_kind, second_kind, &x, &y);
}
void Archi_dialog::set_position(int16_t x, int16_t y, int16_t first_kind, int16_t second_kind) {
  DGSetDialogPosition(dialog_id_, first_kind, second_kind, x, y);
}
void Archi_dialog::move_dialog(int16_t dx, int16_t dy) { DGMoveDialog(dialog_id_, dx, dy); }

void Archi_dialog::get_rect(Archi_rect& rect, bool a, bool b) {
  int16_t width = 0, height = 0, left = 0, top = 0;
  // The flag b picks size kind 2 over 0, and a picks 1 over 0 as the second position kind; the
  // first position kind stays 0.
  DGGetDialogSize(dialog_id_, b ? 2 : 0, &width, &height);
  DGGetDialogPosition(dialog_id_, 0, a ? 1 : 0, &left, &top);
  // The far corner lies inside the dialog: left 100 and width 300 give a right edge of 399. Code
  // that wants the width back has to add 1.
  rect = Archi_rect(Archi_point(left, top, 0), Archi_point(left + width - 1, top + height - 1, 0));
}

void Archi_dialog::get_rect_kind1(Archi_rect& rect, bool a, bool b) {
  int16_t width = 0, height = 0, left = 0, top = 0;
  // Differs from get_rect only in the kinds: size kind 3 or 1, and first position kind 1. With
  // both flags false these are the kinds fit_to_monitor reads, so the two agree on the same frame.
  DGGetDialogSize(dialog_id_, b ? 3 : 1, &width, &height);
  DGGetDialogPosition(dialog_id_, 1, a ? 1 : 0, &left, &top);
  rect = Archi_rect(Archi_point(left, top, 0), Archi_point(left + width - 1, top + height - 1, 0));
}

std::string Archi_dialog::get_title() {
  // The fixed buffer bounds the title at 1024 bytes, terminator included; there is no length query
  // first as in get_item_text.
  char buffer[1024] = {};
  if (DGGetDialogTitle(dialog_id_, buffer, sizeof buffer) == 0) return {};
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

void Archi_dialog::set_title(const std::string& title) {
  DGSetDialogTitle(dialog_id_, title.c_str());
}

DGUnitData Archi_dialog::get_unit() { return DGGetUnit(dialog_id_); }

void Archi_dialog::get_mouse_position(DGMousePosData& position) {
  DGGetMousePosition(dialog_id_, &position);
}

void Archi_dialog::monitor_size(int16_t& width, int16_t& height) {
  Archi_rect frame;
  get_rect_kind1(frame, false, false);
  // The host takes pointers to 16-bit values, so the corners are converted into locals it can
  // write to.
  int16_t left = to_dialog_units(frame.min_corner().x());
  int16_t top = to_dialog_units(frame.min_corner().y());
  int16_t right = to_dialog_units(frame.max_corner().x());
  int16_t bottom = to_dialog_units(frame.max_corner().y());
  // The four values go in as the dialog's frame and come back as the monitor's rectangle, so from
  // here on they no longer describe the dialog.
  DGGetMonitorRectFromRect(&left, &top, &right, &bottom);
  width = static_cast<int16_t>(right - left);
  height = static_cast<int16_t>(bottom - top);
}

bool Archi_dialog::fit_to_monitor(bool move) {
  int16_t left = 0, top = 0, width = 0, height = 0, monitor_width = 0, monitor_height = 0;
  get_position(left, top, 1, 0);
  get_size(width, height, 1);
  monitor_size(monitor_width, monitor_height);
  // The height is counted with 70 extra units, held in 32 bits. For a height of 600 on a monitor
  // 1080 high, needed is 670.
  const int32_t needed = height + 70;
  // With those numbers a top of 300 ends at 970 and the dialog stays where it is. Only the
  // vertical direction is tested; the widths play no part.
  if (top + needed < monitor_height) return true;
  // Taller than the monitor: no position would help, so the answer is false even when moving is
  // allowed.
  if (needed > monitor_height) return false;
  if (!move) return false;
  // Only reached when needed is at most the monitor height, so the new top is not negative. A top
  // of 500 in the example becomes 1080 - 670 = 410, and left is kept.
  set_position(left, static_cast<int16_t>(monitor_height - needed), 1, 0);
  return true;
}

}  // namespace Archi_frame
