/*
 * Builds the internal-error dialog in code and lets the user fold its details area in and out.
 * create_items sizes the window, appends the items and keeps the ids the host gives them; on_click
 * compares against those ids, so it depends on create_items having run. Folding changes the window
 * height and the button's label, while the details text stays in place below the folded edge.
 */
#include "framework/app/exception_dlg.h"

#include <utility>

#include "framework/app/addon_module.h"
#include "framework/app/application.h"
#include "framework/app/dialog_items.h"

using namespace Archi_frame;

namespace {

const char* const message =
    "An internal error has occurred in the current tool.  Please record this error including "
    "information shown by the details button, and forward this fault to Veltrane Ltd.";
const char* const unfold_text = "Details >>";
const char* const fold_text = "Details <<";

// One row per item, in the order of item_slot, because create_items uses the same index for both.
// The details area starts at y 71, just below the folded height of 70, and ends at 71 + 139 = 210,
// the unfolded height.
struct item_layout {
  int16_t type, subtype, x, y, w, h;
};
// Icon, "Close", the details button, the message, the details area.
constexpr item_layout layout[] = {
    {dialog_item::icon, 0, 17, 10, 32, 32},
    {dialog_item::push_button, 1, 420, 10, 70, 20},
    {dialog_item::push_button, 1, 420, 40, 70, 20},
    {dialog_item::static_text, 0, 64, 10, 342, 50},
    {dialog_item::multi_line_text, 10, 0, 71, 500, 139},
};

std::string title() {
  std::string name = addon_name(the_application());
  // Without the resource the product name still tells the user which tool failed.
  if (name.empty()) name = the_application().product_name();
  return name.empty() ? std::string("Internal Error") : name + " - Internal Error";
}

}  // namespace

Archi_exception_dlg::Archi_exception_dlg() : Archi_exception_dlg(std::string()) {}

Archi_exception_dlg::Archi_exception_dlg(std::string details)
    : Archi_dialog(0, false), details_(std::move(details)) {}

Archi_exception_dlg::~Archi_exception_dlg() = default;

std::string Archi_exception_dlg::name() const { return "Exception Dialog"; }

void Archi_exception_dlg::create_items(int64_t) {
  set_size(width, folded_height, 0);
  set_title(title());
  for (int i = 0; i < slot_count; ++i) {
    const item_layout& l = layout[i];
    items_[i] = append_item(l.type, l.subtype, 0, l.x, l.y, l.w, l.h);
  }
  set_item_image_id(static_cast<int16_t>(items_[icon]), 0);
  set_item_text(static_cast<int16_t>(items_[close_button]), "Close");
  set_item_text(static_cast<int16_t>(items_[details_area]), details_);
  set_item_text(static_cast<int16_t>(items_[message_text]), message);
  for (int32_t id : items_) show_item(static_cast<int16_t>(id));

  int16_t w = 0, h = 0;
  // The label and details_shown_ follow the height the window really has, not the one asked for
  // above.
  get_size(w, h, 0);
  details_shown_ = h > folded_height;
  set_item_text(static_cast<int16_t>(items_[details_button]),
                details_shown_ ? fold_text : unfold_text);
}

int16_t Archi_exception_dlg::on_click(int16_t item, int64_t data) {
  // Returns the item itself instead of going through the base class, which ends the run.
  if (item == items_[close_button]) return item;
  if (item == items_[details_button]) {
    toggle_details();
    return Archi_dialog::on_click(item, data);
  }
  return Archi_dialog::on_click(item, data);
}

// The label names what the next click does. From the folded state it becomes "Details <<", the
// height goes to 210 and details_shown_ turns true; the flag flips last because both choices read
// the old state.
void Archi_exception_dlg::toggle_details() {
  set_item_text(static_cast<int16_t>(items_[details_button]),
                details_shown_ ? unfold_text : fold_text);
  set_size(width, details_shown_ ? folded_height : unfolded_height, 0);
  details_shown_ = !details_shown_;
}
