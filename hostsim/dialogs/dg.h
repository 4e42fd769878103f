// The simulated dialog manager: dialogs as data, no window. Tests script what the user does in
// each modal run and read back what the user would have seen.
//
// Geometry: a dialog has a client area (its items' coordinate space) and a frame around it,
// frame_border_x on the left and right, frame_border_top above and frame_border_bottom below.
// Size kinds: odd (1, 3) the frame, even (0, 2) the client area. Position kinds: 1 the frame's
// top-left corner, anything else the client area's; the coordinate kind does not matter, the
// simulated screen has one coordinate system.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/dg.h"
#include "hostsim/dialogs/lists.h"

namespace hostsim::dg {

constexpr int16_t frame_border_x = 8;
constexpr int16_t frame_border_top = 31;
constexpr int16_t frame_border_bottom = 8;
// The client area of a dialog opened without a resource, and where new dialogs appear.
constexpr int16_t empty_dialog_width = 320;
constexpr int16_t empty_dialog_height = 200;
constexpr int16_t default_left = 100;
constexpr int16_t default_top = 100;

// A page is the dialog of one page of a tab control; it lives and closes with its owner.
enum class dialog_kind { modal, modeless, palette, page };

struct item_state {
  int16_t id = 0;
  int16_t type = 0;
  int16_t subtype = 0;
  int16_t code = 0;  // the third code; radio items of one group share it
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
  int32_t value_long = 0;
  double value_double = 0;
  std::optional<int32_t> min_long, max_long;
  std::optional<double> min_double, max_double;
  bool visible = false;
  bool enabled = true;
  int16_t font = 0;
  int16_t image_id = 0;
  DGImage image = 0;
  uint64_t image_bytes = 0;  // of the picture read when the image was set
  std::vector<int16_t> enabled_messages;
  // Of list boxes, tree views and pop-ups.
  list_state list;
  tree_state tree;
  popup_state popup;
  list_view_state list_view;
  push_menu_state push_menu;
};

struct dialog_state {
  int16_t id = 0;
  int16_t resource_id = 0;
  dialog_kind kind = dialog_kind::modal;
  std::string title;
  int16_t width = 0, height = 0;  // client area
  int16_t min_width = 0, min_height = 0;
  int16_t left = 0, top = 0;  // client area's top-left corner on the screen
  bool visible = false;
  bool processing_events = false;
  int16_t status = 0;
  int16_t focus = 0;
  int move_grow_depth = 0;  // open DGBeginMoveGrowItems brackets
  std::vector<item_state> items;
  // Pages of tab controls: (tab control item, index) -> page dialog id.
  std::vector<std::pair<std::pair<int16_t, int16_t>, int16_t>> pages;
  DGDialCallBack callback = nullptr;
  DGUserData user_data = 0;
  int16_t owner = 0;                                // of a page
  std::optional<std::array<int16_t, 4>> page_rect;  // of a page, as a test set it
  bool aborted = false;
  bool closing = false;
  int16_t closed_by = 0;  // the answer that ended a modal run

  const item_state* item(int16_t id) const;
  // The first item with this text, or none.
  const item_state* item_with_text(const std::string& text) const;
};

// A resource dialog: items are numbered from 1 in this order.
struct item_template {
  int16_t type = 0, subtype = 0, code = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::string text;
};
struct dialog_template {
  std::string title;
  int16_t width = empty_dialog_width, height = empty_dialog_height;
  std::vector<item_template> items;
};
void define_resource(int16_t resource_id, dialog_template t);

// ---- Scripts of modal runs ----

struct step {
  enum class kind { click_item, click_text, message, call };
  kind what = kind::click_item;
  int16_t code = DG_MSG_CLICK;
  int16_t item = 0;
  DGMessageData data = 0;
  std::string text;
  // A message for a page of a tab control instead of the dialog itself.
  std::optional<std::pair<int16_t, int16_t>> page;
  std::function<void(const dialog_state&)> hook;
};
step click(int16_t item);
// Clicks the first item that carries this text.
step click(std::string text);
step message(int16_t code, int16_t item = 0, DGMessageData data = 0);
step page_message(int16_t tab_control, int16_t index, int16_t code, int16_t item = 0,
                  DGMessageData data = 0);
// Runs the hook with the dialog as it stands at that point of the run.
step call(std::function<void(const dialog_state&)> hook);

// Queues a script for the next modal run whose title, once initialised, equals the given one
// (empty: any title). Each script is played once.
void script_modal(std::vector<step> steps, std::string title = {});
std::size_t pending_scripts();

// Queues the answer of the next alert: a button number or a button's text.
void script_alert(int16_t button);
void script_alert(std::string button_text);

// ---- Driving open modeless dialogs and palettes ----

// Sends one message to an open dialog; answers the callback's answer, 0 without the dialog.
int16_t send(int16_t dialog, int16_t code, int16_t item = 0, DGMessageData data = 0);

// ---- What happened ----

// The open dialog with this id, or none.
const dialog_state* find(int16_t dialog);
std::vector<int16_t> open_dialogs();
// Every closed dialog as it was when it closed, in closing order.
const std::vector<dialog_state>& closed();
// Every alert and dialog, with its items' texts, and the user's clicks, line by line, in UTF-8.
// While a Host lives the same lines go to its transcript (kinds "dialog" and "alert").
const std::vector<std::string>& transcript();
// Every call of the dialog manager with its arguments, such as "DGGrowItem 1 4 0 0".
const std::vector<std::string>& calls();
// Script steps that could not be played (no item with the text, steps after the end).
const std::vector<std::string>& errors();

// ---- The screen ----
// (The dialog manager's functions fail through the host's one fault registry,
// hostsim/core/faults.h: a faulted function answers 0, false or nothing without doing its work.)

void set_monitor(int16_t left, int16_t top, int16_t right, int16_t bottom);
void set_mouse(int16_t dialog, int16_t item, int16_t x, int16_t y);
// The named call does its work and then answers the value instead of its own (texts are still
// bounded by the caller's buffer); for the list, tree, pop-up and tab-page calls.
void override_answer(std::string call_name, int64_t value);
// What DGGetTabPageRect answers for a page (else the page's tab control item's rectangle).
void set_tab_page_rect(int16_t page, int16_t left, int16_t top, int16_t right, int16_t bottom);

// An open dialog's item for a test to set what the resource or the user would: push-menu
// entries, a list view's shared image and layout counts. Null without the item.
item_state* test_item(int16_t dialog, int16_t item);

// A fresh dialog manager: no dialogs, scripts or transcript; ids start at 1 again.
// Every Host does this when it is made and when it goes.
void reset();

}  // namespace hostsim::dg
