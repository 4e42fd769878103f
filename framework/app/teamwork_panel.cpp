/*
 * Shows a reservation status through a group of dialog items. Update turns the host's status and
 * the project's sharing and online state into a panel state, and apply_state stores it and calls
 * repaint only if it changed. Repaint resets the items to a common base, then sets the image,
 * texts and extra items of that state. The helpers that touch a single item skip absent ones, so
 * the drawing code need not test for them.
 */
#include "framework/app/teamwork_panel.h"

#include <cstring>
#include <string>

#include "framework/base/charset.h"
#include "framework/base/host_handle.h"
#include "framework/base/text_helpers.h"
#include "host/forwarders.h"
#include "host/lib/dg.h"

namespace Archi_frame {
namespace {

// The first text of a names list, read within the handle.
std::string first_name(HostHandle names) {
  if (!names || !*names) return {};
  const int32_t bytes = BMGetHandleSize(names);
  std::u16string wide;
  // Stops at the first zero or at the handle's end, so a missing terminator is harmless. A
  // leftover odd byte is ignored: 5 bytes give the units at offsets 0 and 2. The 64-bit offset
  // keeps the sum from overflowing.
  for (int64_t at = 0; at + int64_t(sizeof(char16_t)) <= int64_t(bytes); at += 2) {
    char16_t unit;
    std::memcpy(&unit, *names + at, sizeof unit);
    if (unit == 0) break;
    wide.push_back(unit);
  }
  return narrow(wide);
}

}  // namespace

Archi_teamwork_panel::Archi_teamwork_panel(int16_t dialog, int16_t icon, int16_t first_text,
                                           int16_t second_text, int16_t frame, int16_t side,
                                           int16_t detail_text, int16_t state4_item,
                                           int16_t state2_item, int16_t state3_item,
                                           int16_t state3_item_2, int16_t state2_image,
                                           int16_t state3_image, int16_t state4_image,
                                           int16_t state56_image, int16_t string_list)
    : fields_{dialog,       icon,         first_text,    second_text, frame,         side,
              detail_text,  state4_item,  state2_item,   state3_item, state3_item_2, state2_image,
              state3_image, state4_image, state56_image, string_list} {}

void Archi_teamwork_panel::show(field item, bool visible) {
  if (!present(item)) return;
  if (visible)
    DGShowItem(fields_[dialog_id], fields_[item]);
  else
    DGHideItem(fields_[dialog_id], fields_[item]);
}

void Archi_teamwork_panel::move(field item, int16_t h, int16_t v) {
  if (present(item)) DGMoveItem(fields_[dialog_id], fields_[item], h, v);
}

void Archi_teamwork_panel::move_and_stretch(field item, int16_t h, int16_t v) {
  // The item moves down by v and grows in width by h; its left edge and height stay.
  if (present(item)) DGMoveGrowItem(fields_[dialog_id], fields_[item], 0, v, h, 0);
}

void Archi_teamwork_panel::set_image(int16_t image) {
  if (present(icon_item)) DGSetItemImageId(fields_[dialog_id], fields_[icon_item], image);
}

void Archi_teamwork_panel::set_text(field item, int16_t string_index) {
  if (!present(item)) return;
  std::string text;
  load_localised_string(text, fields_[string_list_field], string_index);
  DGSetItemText(fields_[dialog_id], fields_[item], text.c_str());
}

void Archi_teamwork_panel::set_text(field item, int16_t string_index, const std::string& argument) {
  if (!present(item)) return;
  std::string text;
  load_localised_string(text, fields_[string_list_field], string_index, argument);
  DGSetItemText(fields_[dialog_id], fields_[item], text.c_str());
}

void Archi_teamwork_panel::move_by(int16_t h, int16_t v) {
  move(icon_item, 0, v);
  for (field f : {first_text_item, second_text_item, frame_item, detail_text_item})
    move_and_stretch(f, h, v);
  move(side_item, h, v);
  move(state3_item_2_field, h, v);
  // A side item keeps its width, so the items of states 2 to 4 shift with it; without one they
  // take up the extra width.
  for (field f : {state4_item_field, state2_item_field, state3_item_field}) {
    if (present(side_item))
      move(f, h, v);
    else
      move_and_stretch(f, h, v);
  }
}

void Archi_teamwork_panel::hide_all() {
  // Relies on the enum order: the item fields run without a break from icon_item to
  // state3_item_2_field. A new item field must stand within that run to be hidden here.
  for (std::size_t f = icon_item; f <= state3_item_2_field; ++f) show(field(f), false);
}

void Archi_teamwork_panel::collapse() {
  for (std::size_t f = icon_item; f <= state3_item_2_field; ++f)
    if (f != frame_item) show(field(f), false);
  // No status leads update to state 7, so the next update finds a changed state and repaints the
  // collapsed items.
  state_ = 7;
}

void Archi_teamwork_panel::reset_items() {
  for (std::size_t f = icon_item; f <= state3_item_2_field; ++f)
    show(field(f), f == icon_item || f == frame_item || f == side_item);
}

bool Archi_teamwork_panel::update(int32_t status, HostHandle names) {
  // Adopted before any test, so the names are released even when there is no panel to draw.
  const host_handle owned = host_handle::adopting(names);
  bool answer = true;
  if (fields_[dialog_id] != 0) {
    int32_t state = 2;
    // The later test wins: a project that is neither shared nor online gets 6, not 1.
    if (!host_teamwork_is_shared()) state = 1;
    if (!host_teamwork_is_online()) state = 6;
    // Shared and online, statuses 0 to 4 become states 1 to 5, so a free kind (1) shows state 2
    // and one held by this user (2) shows state 3. A status outside that range leaves state 2.
    if (state == 2 && status >= 0 && status <= 4) state = status + 1;
    answer = apply_state(state, first_name(names));
  }
  return answer;
}

void Archi_teamwork_panel::repaint(int32_t state, const std::string& name) {
  switch (state) {
    case 1:
      hide_all();
      return;
    case 2:
      // The reset hides what the previous state had shown; without it the items of two states
      // would stand together.
      reset_items();
      set_image(fields_[state2_image_field]);
      set_text(first_text_item, 6);
      show(state2_item_field, true);
      return;
    case 3:
    case 8:
      reset_items();
      set_image(fields_[state3_image_field]);
      set_text(first_text_item, 2);
      show(state3_item_field, true);
      show(state3_item_2_field, true);
      return;
    case 4:
      reset_items();
      set_image(fields_[state4_image_field]);
      set_text(second_text_item, 1);
      // String 5 takes the name as its argument; string 4 is the wording without one.
      if (name.empty())
        set_text(detail_text_item, 4);
      else
        set_text(detail_text_item, 5, name);
      show(state4_item_field, true);
      return;
    case 5:
      reset_items();
      set_image(fields_[state56_image_field]);
      set_text(first_text_item, 7);
      return;
    case 6:
      reset_items();
      set_image(fields_[state56_image_field]);
      set_text(second_text_item, 3);
      set_text(detail_text_item, 9);
      return;
    default:
      return;
  }
}

bool Archi_teamwork_panel::apply_state(int32_t state, const std::string& name) {
  // The member starts at 0, which update never asks for, so its first call that reaches here
  // repaints.
  const bool changed = state != state_;
  state_ = state;
  if (changed) repaint(state, name);
  // False for states 2, 4, 5 and 6, whether or not anything was repainted; states 1, 3, 7 and 8
  // give true.
  return !(state == 2 || state == 4 || state == 5 || state == 6);
}

}  // namespace Archi_frame
