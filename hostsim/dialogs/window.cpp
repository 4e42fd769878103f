// The dialog manager's window functions: size, position, title, unit, mouse and monitor.
#include <algorithm>
#include <cstring>

#include "host/lib/dg.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/library_call.h"

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

void DGGetDialogSize(int16_t dialog, int16_t kind, int16_t* width, int16_t* height) {
  // With an unknown dialog the outputs stay as the caller left them; a null output is skipped.
  auto call = dg_call(library_call::no_failure{}, "DGGetDialogSize", dialog, kind);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  // Only bit 0 of kind counts, so 3 asks for the framed size just as 1 does. The stored size is
  // without the frame.
  const bool frame = (kind & 1) != 0;
  if (width) *width = clamp16(d->width + (frame ? frame_dw() : 0));
  if (height) *height = clamp16(d->height + (frame ? frame_dh() : 0));
}

void DGSetDialogSize(int16_t dialog, int16_t kind, int16_t width, int16_t height, int16_t anchor,
                     bool redraw) {
  auto call = dg_call(library_call::no_failure{}, "DGSetDialogSize", dialog, kind, width, height,
                      anchor, redraw);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  const bool frame = (kind & 1) != 0;
  // The frame comes off before the comparison, because the minimum is stored without it too. With
  // a minimum of 200, a request that leaves 150 gives 200.
  d->width = std::max(d->min_width, clamp16(width - (frame ? frame_dw() : 0)));
  d->height = std::max(d->min_height, clamp16(height - (frame ? frame_dh() : 0)));
}

void DGSetDialogMinSize(int16_t dialog, int16_t kind, int16_t width, int16_t height) {
  auto call =
      dg_call(library_call::no_failure{}, "DGSetDialogMinSize", dialog, kind, width, height);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  const bool frame = (kind & 1) != 0;
  d->min_width = clamp16(width - (frame ? frame_dw() : 0));
  d->min_height = clamp16(height - (frame ? frame_dh() : 0));
  // Keeps the size at or above the minimum at once: a width of 300 grows to 400 under a new
  // minimum of 400. Lowering the minimum does not shrink the dialog.
  d->width = std::max(d->width, d->min_width);
  d->height = std::max(d->height, d->min_height);
}

void DGGetDialogPosition(int16_t dialog, int16_t kind, int16_t coordinates, int16_t* x,
                         int16_t* y) {
  auto call = dg_call(library_call::no_failure{}, "DGGetDialogPosition", dialog, kind, coordinates);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  // Here kind must be exactly 1; the size functions look at bit 0 alone.
  const bool frame = kind == 1;
  // The stored corner is that of the content, and the frame's corner lies one border further left
  // and up. DGSetDialogPosition adds the same borders, so a position read and set back with the
  // same kind leaves the dialog in place, short of clamping.
  if (x) *x = clamp16(d->left - (frame ? frame_border_x : 0));
  if (y) *y = clamp16(d->top - (frame ? frame_border_top : 0));
}

void DGSetDialogPosition(int16_t dialog, int16_t kind, int16_t coordinates, int16_t x, int16_t y) {
  auto call =
      dg_call(library_call::no_failure{}, "DGSetDialogPosition", dialog, kind, coordinates, x, y);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  const bool frame = kind == 1;
  d->left = clamp16(x + (frame ? frame_border_x : 0));
  d->top = clamp16(y + (frame ? frame_border_top : 0));
}

void DGMoveDialog(int16_t dialog, int16_t dx, int16_t dy) {
  auto call = dg_call(library_call::no_failure{}, "DGMoveDialog", dialog, dx, dy);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  // The sum is an int and can pass the 16-bit range, as 32000 + 1000 does, so it goes through
  // clamp16 before it is stored.
  d->left = clamp16(d->left + dx);
  d->top = clamp16(d->top + dy);
}

int32_t DGGetDialogTitle(int16_t dialog, char* buffer, int32_t size) {
  auto call = dg_call("DGGetDialogTitle", dialog, static_cast<const void*>(buffer), size);
  if (call.failed()) return 0;
  dialog_state* d = find_mut(dialog);
  return d ? copy_text(d->title, buffer, size) : 0;
}

void DGSetDialogTitle(int16_t dialog, const char* title) {
  auto call = dg_call(library_call::no_failure{}, "DGSetDialogTitle", dialog, title);
  // A null title is stored as an empty one.
  if (dialog_state* d = find_mut(dialog)) d->title = title ? title : "";
}

DGUnitData DGGetUnit(int16_t dialog) {
  auto call = dg_call("DGGetUnit", dialog);
  if (call.failed()) return DGUnitData{};
  return DGUnitData{};
}

void DGGetMousePosition(int16_t dialog, DGMousePosData* position) {
  auto call = dg_call(library_call::no_failure{}, "DGGetMousePosition", dialog);
  if (!position) return;
  *position = DGMousePosData{};
  // The record was zeroed just before, so bytes beyond the stored mouse data read as 0. The dialog
  // is not looked up; the position is the same for each one.
  std::memcpy(position->bytes, st().mouse, sizeof st().mouse);
}

void DGGetMonitorRectFromRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
  // The incoming values are passed to dg_call before they are overwritten, a null side as 0.
  auto call = dg_call(library_call::no_failure{}, "DGGetMonitorRectFromRect", left ? *left : 0,
                      top ? *top : 0, right ? *right : 0, bottom ? *bottom : 0);
  // One monitor answers for any rectangle, its sides held in the order left, top, right, bottom.
  const auto& m = st().monitor;
  if (left) *left = m[0];
  if (top) *top = m[1];
  if (right) *right = m[2];
  if (bottom) *bottom = m[3];
}
