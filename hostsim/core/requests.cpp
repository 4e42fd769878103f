// Requests: the callbacks the host makes into the running add-on on the user's behalf.
#include "hostsim/core/host.h"

#include "hostsim/elements/elements.h"
#include "hostsim/core/names.h"
#include "hostsim/records/layouts.h"

namespace hostsim {

// Runs after the menu, module command and element event callbacks. An undo step must not outlive
// the callback that opened it, so one still open is reported and closed here; otherwise
// may_change() would go on allowing changes.
void Host::after_callback(const char* what) {
  if (undo_open_) {
    problem(std::string(what) + " returned with the undo step \"" + undo_name_ + "\" open");
    say("undo", "closed by the host: " + undo_name_);
    undo_open_ = false;
  }
}

// Plays the user's choice of a menu item. Answers nothing when the add-on is not running or the
// list has no handler, and otherwise what call_addon gave.
std::optional<int32_t> Host::menu_command(int16_t list, int16_t item) {
  if (phase_ != phase::running) return std::nullopt;
  auto it = menu_handlers_.find(list);
  if (it == menu_handlers_.end()) return std::nullopt;
  std::string shown = std::to_string(list) + "/" + std::to_string(item);
  // item counts the commands from 1, after the path strings: with a path of two, item 1 is
  // m.items[2]. A number out of range keeps the plain list/item label and still goes to the
  // handler.
  for (auto& m : menus_)
    if (m.menu_list == list && item >= 1 && std::size_t(item) + menu_path_items <= m.items.size())
      shown = "\"" + menu_text(m.items[item - 1 + menu_path_items]) + "\" (" + shown + ")";
  say("menu", "chose " + shown);
  host::menu_params_record rec;
  rec.set<hostsim::layout::menu_params::menu_list>(list);
  rec.set<hostsim::layout::menu_params::item_index>(item);
  // Copied out of the map, so the call does not depend on the map entry if the handler installs
  // another one meanwhile.
  auto handler = it->second;
  in_callback_ = true;
  auto r = call_addon("menu handler", [&] { return handler(rec.data()); });
  in_callback_ = false;
  after_callback("the menu handler");
  return r;
}

std::optional<int32_t> Host::module_command(host::fourcc command, int32_t version,
                                            HostHandle params, void* result, bool silent) {
  if (phase_ != phase::running) return std::nullopt;
  auto it = command_handlers_.find({command, version});
  if (it == command_handlers_.end()) return std::nullopt;
  auto handler = it->second;
  say("module command", "ran " + fourcc_text(command) + " version " + std::to_string(version));
  in_callback_ = true;
  auto r = call_addon("module command handler", [&] { return handler(params, result, silent); });
  in_callback_ = false;
  after_callback("the module command handler");
  return r;
}

// Sends one record; element_batch uses the same path for its marks. The type shown in the log is
// read from the element header inside the record.
std::optional<int32_t> Host::element_event(const host::notification_record& rec) {
  if (phase_ != phase::running || !element_handler_) return std::nullopt;
  auto handler = element_handler_;
  say("notify", "element event " +
                    std::to_string(rec.get<hostsim::layout::notification::event_code>()) +
                    ", type " +
                    std::to_string(host::read<hostsim::layout::element_header::type>(
                        rec.data() + hostsim::layout::notification::header::offset)));
  in_callback_ = true;
  auto r = call_addon("element event handler", [&] { return handler(rec.data()); });
  in_callback_ = false;
  after_callback("the element event handler");
  return r;
}

// Brackets the records with two marks, event code -1 before them and -2 after. While the batch is
// open, may_change() lets the add-on change elements without an undo step.
bool Host::element_batch(const std::vector<host::notification_record>& records) {
  elements().begin_batch();
  host::notification_record mark;
  mark.set<hostsim::layout::notification::event_code>(-1);
  bool all = element_event(mark).has_value();
  // If the opening mark cannot be delivered, the records and the closing mark are left out, but
  // end_batch() still runs.
  if (all) {
    // The call stands left of && so that a record is still sent after an earlier one has failed.
    for (auto& rec : records) all = element_event(rec).has_value() && all;
    mark.set<hostsim::layout::notification::event_code>(-2);
    all = element_event(mark).has_value() && all;
  }
  elements().end_batch();
  return all;
}

// The add-on's changes while it follows the user's action belong to that action's step.
int32_t Host::may_change() const {
  return undo_open_ || opts_.changes_outside_undo || elements_->in_batch()
             ? host::no_error
             : host::err_bad_parameter;
}

}  // namespace hostsim
