/*
 * Wraps the host's item calls for a single control, addressed by its dialog id and item id.
 * Position and size are changed by differences, each change inside its own begin and end pair.
 * Text controls add row and column counts kept on this side, and pass each cell through check_item
 * before the host is called.
 */
#include "framework/app/dialog_control.h"

#include <cstring>

#include "framework/app/dialog_items.h"
#include "framework/app/dialog_units.h"
#include "host/lib/dg.h"
#include "host/quiet_call.h"

namespace Archi_frame {
namespace {

// Every move or resize of one control is a batch of its own. It ends by end(); the destructor
// ends it only when an exception left it open.
class move_grow_batch {
 public:
  explicit move_grow_batch(int16_t dialog) : dialog_(dialog) { DGBeginMoveGrowItems(dialog_); }
  ~move_grow_batch() {
    // A destructor that throws while an exception is unwinding ends the program, hence the quiet
    // call.
    if (open_) host::call_quietly([this] { DGEndMoveGrowItems(dialog_); });
  }
  move_grow_batch(const move_grow_batch&) = delete;
  move_grow_batch& operator=(const move_grow_batch&) = delete;

  void end() {
    // Cleared before the host call, so that if the call throws, the destructor does not end the
    // batch a second time.
    open_ = false;
    DGEndMoveGrowItems(dialog_);
  }

 private:
  int16_t dialog_;
  bool open_ = true;
};

}  // namespace

// ---- Archi_control ----

int16_t Archi_control::get_item() const { return item_id_; }
void Archi_control::show() { DGShowItem(dialog_id_, item_id_); }
void Archi_control::hide() { DGHideItem(dialog_id_, item_id_); }
void Archi_control::disable() { DGDisableItem(dialog_id_, item_id_); }
void Archi_control::enable() { DGEnableItem(dialog_id_, item_id_); }
bool Archi_control::is_enabled() const { return DGIsItemEnabled(dialog_id_, item_id_) != 0; }

Archi_rect Archi_control::get_rect() const {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  DGGetItemRect(dialog_id_, item_id_, &left, &top, &right, &bottom);
  return Archi_rect(Archi_point(left, top, 0), Archi_point(right, bottom, 0));
}

void Archi_control::set_rect(const Archi_rect& box) {
  const Archi_point first = box.min_corner();
  const Archi_point second = box.max_corner();
  const int16_t left = to_dialog_units(first.x());
  const int16_t top = to_dialog_units(first.y());
  // Width and height are converted from the differences of the box's own coordinates, not taken as
  // differences of converted corners.
  const int16_t width = to_dialog_units(second.x() - first.x());
  const int16_t height = to_dialog_units(second.y() - first.y());
  int16_t now_left = 0, now_top = 0, now_right = 0, now_bottom = 0;
  DGGetItemRect(dialog_id_, item_id_, &now_left, &now_top, &now_right, &now_bottom);
  const auto dx = static_cast<int16_t>(left - now_left);
  const auto dy = static_cast<int16_t>(top - now_top);
  // The host takes changes, not targets. For an item spanning 10 to 50 and a box converted to left
  // 20 and width 60, dx is 20 - 10 = 10 and dw is 60 - 40 = 20.
  const auto dw = static_cast<int16_t>(width - (now_right - now_left));
  const auto dh = static_cast<int16_t>(height - (now_bottom - now_top));
  const bool moves = dx != 0 || dy != 0;
  const bool grows = dw != 0 || dh != 0;
  // An item already in place causes no batch.
  if (!moves && !grows) return;
  move_grow_batch batch(dialog_id_);
  if (moves && grows)
    DGMoveGrowItem(dialog_id_, item_id_, dx, dy, dw, dh);
  else if (moves)
    DGMoveItem(dialog_id_, item_id_, dx, dy);
  else
    DGGrowItem(dialog_id_, item_id_, dw, dh);
  batch.end();
}

void Archi_control::move_by(const Archi_point& offset) {
  move_grow_batch batch(dialog_id_);
  DGMoveItem(dialog_id_, item_id_, to_dialog_units(offset.x()), to_dialog_units(offset.y()));
  batch.end();
}

void Archi_control::grow_by(const Archi_point& offset) {
  move_grow_batch batch(dialog_id_);
  DGGrowItem(dialog_id_, item_id_, to_dialog_units(offset.x()), to_dialog_units(offset.y()));
  batch.end();
}

// ---- Archi_text_control ----

bool Archi_text_control::check_item(int16_t, int16_t) const { return true; }

void Archi_text_control::set_counts(int16_t rows, int16_t columns) {
  // A negative count leaves the stored one as it is: set_counts(-1, 3) changes only the columns.
  if (rows >= 0) rows_ = rows;
  if (columns >= 0) columns_ = columns;
}

// Only the count changes here; the position is not used and no host call is made.
void Archi_text_control::insert_item(int16_t) { rows_ = static_cast<int16_t>(rows_ + 1); }

void Archi_text_control::delete_item(int16_t position) {
  // Position 0 resets the count to 1 instead of lowering it: from 5 rows, delete_item(3) leaves 4
  // and delete_item(0) leaves 1.
  rows_ = position == 0 ? int16_t{1} : static_cast<int16_t>(rows_ - 1);
}

void Archi_text_control::set_icon(int16_t icon_id, int16_t row, int16_t column) {
  // Row and column serve only the check; the icon goes to the item as a whole.
  if (check_item(row, column)) DGSetItemImageId(dialog_id(), get_item(), icon_id);
}

void Archi_text_control::set_text(const std::string& text, int16_t row, int16_t column) {
  if (check_item(row, column)) DGSetItemText(dialog_id(), get_item(), text.c_str());
}

void Archi_text_control::get_icon(int16_t& icon_id, int16_t row, int16_t column) const {
  // A refused cell gives icon 0, whereas get_text leaves the caller's string untouched.
  icon_id = check_item(row, column) ? DGGetItemImageId(dialog_id(), get_item()) : int16_t{0};
}

void Archi_text_control::get_text(std::string& text, int16_t row, int16_t column) const {
  if (!check_item(row, column)) return;
  char buffer[256] = {};
  DGGetItemText(dialog_id(), get_item(), buffer, sizeof buffer);
  // The length search is bounded by the buffer, so it stays inside even if the host fills all 256
  // bytes without a terminator.
  text.assign(buffer, strnlen(buffer, sizeof buffer));
}

// ---- Archi_static_text ----

int16_t Archi_static_text::create() {
  // The item starts at the origin with zero width and height, so it needs set_rect or grow_by
  // before it covers any area.
  return DGAppendDialogItem(dialog_id(), dialog_item::static_text, 0, 0, 0, 0, 0, 0);
}

bool Archi_static_text::is_selected(int16_t) const { return false; }
// Static text has no selection, so the answer is -1 for any argument, in step with is_selected.
int32_t Archi_static_text::selected_item(int16_t) const { return -1; }

}  // namespace Archi_frame
