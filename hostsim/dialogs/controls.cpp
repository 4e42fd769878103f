// What tests drive and read of the dialog manager: resources, scripts, messages to open
// dialogs, what was shown, the screen and chosen answers.
#include "hostsim/dialogs/dg.h"
#include "hostsim/dialogs/manager.h"

namespace hostsim::dg {

using namespace detail;

// The pointer leads into the dialog's own item vector; adding or removing items can leave it
// dangling.
const item_state* dialog_state::item(int16_t id_) const {
  for (const auto& i : items)
    if (i.id == id_) return &i;
  return nullptr;
}

// The text must match exactly, including case.
const item_state* dialog_state::item_with_text(const std::string& text) const {
  for (const auto& i : items)
    if (i.text == text) return &i;
  return nullptr;
}

// Defining an id again replaces its earlier template.
void define_resource(int16_t resource_id, dialog_template t) {
  st().resources[resource_id] = std::move(t);
}

step click(int16_t item) {
  step s;
  s.what = step::kind::click_item;
  s.item = item;
  return s;
}
step click(std::string text) {
  step s;
  s.what = step::kind::click_text;
  s.text = std::move(text);
  return s;
}
step message(int16_t code, int16_t item, DGMessageData data) {
  step s;
  s.what = step::kind::message;
  s.code = code;
  s.item = item;
  s.data = data;
  return s;
}
// Builds an ordinary message step and then sets its page, the one field that distinguishes it from
// a message for the dialog itself.
step page_message(int16_t tab_control, int16_t index, int16_t code, int16_t item,
                  DGMessageData data) {
  step s = message(code, item, data);
  s.page = std::make_pair(tab_control, index);
  return s;
}
step call(std::function<void(const dialog_state&)> hook) {
  step s;
  s.what = step::kind::call;
  s.hook = std::move(hook);
  return s;
}

void script_modal(std::vector<step> steps, std::string title) {
  st().scripts.push_back({std::move(title), std::move(steps)});
}
std::size_t pending_scripts() { return st().scripts.size(); }

// Both overloads queue the same pair of number and text; this one leaves the text empty.
void script_alert(int16_t button) { st().alerts.push_back({button, {}}); }
void script_alert(std::string button_text) { st().alerts.push_back({1, std::move(button_text)}); }

// A page's message is sent through its owner, with the page still named as the target: for page 5
// of dialog 2 the call is send_to(2, 5, ...). Any other dialog fills both places itself. A page
// whose owner cannot be found answers 0, as an unknown dialog does.
int16_t send(int16_t dialog, int16_t code, int16_t item, DGMessageData data) {
  dialog_state* d = find_mut(dialog);
  if (!d) return 0;
  if (d->kind == dialog_kind::page) {
    dialog_state* owner = find_mut(d->owner);
    return owner ? send_to(owner->id, dialog, code, item, data) : 0;
  }
  return send_to(dialog, dialog, code, item, data);
}

const dialog_state* find(int16_t dialog) { return find_mut(dialog); }

std::vector<int16_t> open_dialogs() {
  std::vector<int16_t> ids;
  // Pages are left out because they live and close with their owner, so a test counts only dialogs
  // in their own right.
  for (auto& [id, d] : st().dialogs)
    if (d->kind != dialog_kind::page) ids.push_back(id);
  return ids;
}

// These four return references to the live records, not copies. A test that needs the contents
// after reset() must copy them first.
const std::vector<dialog_state>& closed() { return st().closed; }
const std::vector<std::string>& transcript() { return st().transcript; }
const std::vector<std::string>& calls() { return st().calls; }
const std::vector<std::string>& errors() { return st().errors; }

void set_monitor(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  auto& m = st().monitor;
  m[0] = left;
  m[1] = top;
  m[2] = right;
  m[3] = bottom;
}

void set_mouse(int16_t dialog, int16_t item, int16_t x, int16_t y) {
  auto& m = st().mouse;
  m[0] = dialog;
  m[1] = item;
  m[2] = x;
  m[3] = y;
}

// A second value for the same call name replaces the first.
void override_answer(std::string call_name, int64_t value) {
  st().answers[std::move(call_name)] = value;
}

// Replaces the whole state at once, so resource definitions, queued scripts and alerts, overridden
// answers, and the monitor and mouse settings go too. Tests must set these up after the reset,
// which includes the one made when a Host is created.
void reset() { st() = state{}; }

}  // namespace hostsim::dg
