/*
 * Simulates a dialog manager without a screen: dialogs, pages and items are plain records in one
 * static state, and the DG calls log themselves and then read or change those records. A modal
 * dialog plays a script queued beforehand and an alert takes a queued answer, so scripts, answers,
 * resources and refusals must be set before the call that needs them. Add-on callbacks run inside
 * these calls, with message 1 at opening, 4 for a click and 3 at closing. They may change or close
 * dialogs, so dialogs are looked up again by id afterwards.
 */
#include "hostsim/dg.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "hostsim/cp1252.h"
#include "hostsim/host.h"

namespace hostsim::dg {
namespace {

// Steps for one modal dialog. An empty title fits whichever modal dialog opens next.
struct script {
  std::string title;
  std::vector<step> steps;
};

// The answer to one alert. number counts from 1 and matters only while text is empty.
struct alert_answer {
  int16_t number = 1;
  std::string text;  // when not empty, the button with this text
};

struct state {
  // Owns open dialogs and their tab pages alike, under ids from the one counter next_id.
  std::map<int16_t, std::unique_ptr<dialog_state>> dialogs;
  std::map<int16_t, dialog_template> resources;
  std::deque<script> scripts;
  std::deque<alert_answer> alerts;
  // Copies taken by finish(), so a dialog can still be inspected after its record is gone.
  std::vector<dialog_state> closed;
  std::vector<std::string> transcript;
  std::vector<std::string> calls;
  std::vector<std::string> errors;
  std::set<std::string> refused;
  int16_t next_id = 1;
  // Left, top, right, bottom.
  int16_t monitor[4] = {0, 0, 1920, 1080};
  // Dialog, item, x, y, in the order DGGetMousePosition copies them out.
  int16_t mouse[4] = {0, 0, 0, 0};
};

state& st() {
  static state s;
  return s;
}

// Shown to the user: kept here and, while a host lives, in its transcript. Texts are the host's
// narrow code page, shown in UTF-8.
void note(std::string line, const char* kind = "dialog") {
  line = cp1252::to_utf8(line);
  if (Host* h = Host::current()) h->add_to_transcript(kind, line);
  st().transcript.push_back(std::move(line));
}
void error(std::string line) { st().errors.push_back(std::move(line)); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// These overloads win over the template below. They write null pointers as a word and other
// pointers as "ptr" or "palette", not as addresses, so the log does not vary with memory layout.
void put(std::ostringstream& out, const char* text) { out << (text ? quoted(text) : "null"); }
void put(std::ostringstream& out, const DGPaletteId* palette) {
  out << (palette ? "palette" : "null");
}
void put(std::ostringstream& out, const void* p) { out << (p ? "ptr" : "null"); }
void put(std::ostringstream& out, bool b) { out << (b ? 1 : 0); }
template <class T>
void put(std::ostringstream& out, const T& v) {
  out << v;
}

// Records a call as its name and arguments parted by spaces: DGShowItem(3, 2) becomes "DGShowItem
// 3 2". The DG functions call this first, so refused calls and calls with unknown ids are logged
// too.
template <class... A>
void log_call(const char* name, const A&... args) {
  std::ostringstream out;
  out << name;
  ((out << ' ', put(out, args)), ...);
  st().calls.push_back(out.str());
}

bool refused(const char* name) { return st().refused.count(name) != 0; }

// Null for an id that is unknown or already closed; the DG functions rely on this to ignore such
// ids.
dialog_state* find_mut(int16_t id) {
  auto it = st().dialogs.find(id);
  return it == st().dialogs.end() ? nullptr : it->second.get();
}

// The pointer leads into the dialog's item vector, so it holds only until an item is appended.
item_state* item_mut(int16_t dialog, int16_t item) {
  dialog_state* d = find_mut(dialog);
  if (!d) return nullptr;
  for (auto& i : d->items)
    if (i.id == item) return &i;
  return nullptr;
}

const char* kind_name(dialog_kind k) {
  switch (k) {
    case dialog_kind::modal:
      return "modal";
    case dialog_kind::modeless:
      return "modeless";
    case dialog_kind::palette:
      return "palette";
    case dialog_kind::page:
      return "page";
  }
  return "?";
}

// Dialogs and pages draw from the same counter. It starts at 1, which leaves 0 free to mean "no
// dialog".
int16_t new_id() { return st().next_id++; }

// Builds a dialog, enters it in the manager and answers a pointer to it. Resource 0 gives an empty
// dialog of default size; another number copies title, size and items from the template defined
// under it. A missing resource is recorded as an error and gives null.
dialog_state* create(dialog_kind kind, int16_t resource_id, DGDialCallBack cb, DGUserData ud) {
  auto d = std::make_unique<dialog_state>();
  d->id = new_id();
  d->resource_id = resource_id;
  d->kind = kind;
  d->callback = cb;
  d->user_data = ud;
  d->left = default_left;
  d->top = default_top;
  d->width = empty_dialog_width;
  d->height = empty_dialog_height;
  if (resource_id != 0) {
    auto r = st().resources.find(resource_id);
    if (r == st().resources.end()) {
      error("dialog resource " + std::to_string(resource_id) + " does not exist");
      // Gives the id back. This works because nothing else has drawn an id since new_id() above.
      --st().next_id;
      return nullptr;
    }
    const dialog_template& t = r->second;
    d->title = t.title;
    d->width = t.width;
    d->height = t.height;
    for (const item_template& it : t.items) {
      item_state i;
      // Item ids are positions counted from 1. DGAppendDialogItem goes on from there: after a
      // template with three items, the first appended item is 4.
      i.id = static_cast<int16_t>(d->items.size() + 1);
      i.type = it.type;
      i.subtype = it.subtype;
      i.code = it.code;
      i.left = it.x;
      i.top = it.y;
      // Templates hold sizes, items hold edges: x 10 with width 80 gives left 10 and right 90.
      i.right = static_cast<int16_t>(it.x + it.width);
      i.bottom = static_cast<int16_t>(it.y + it.height);
      i.text = it.text;
      i.visible = true;
      d->items.push_back(std::move(i));
    }
  }
  // Taken before the move. The dialog itself stays where it is on the heap, so the pointer remains
  // good until the entry is erased.
  dialog_state* raw = d.get();
  st().dialogs[raw->id] = std::move(d);
  return raw;
}

// Writes the dialog and then its items to the transcript, one line for each. "hidden" and
// "disabled" appear only when they apply, and item sizes are worked out from the edges.
void describe(const dialog_state& d, const std::string& what) {
  std::ostringstream out;
  out << "dialog " << d.id << " " << what << " (" << kind_name(d.kind) << "): " << quoted(d.title)
      << " " << d.width << "x" << d.height;
  note(out.str());
  for (const item_state& i : d.items) {
    std::ostringstream line;
    line << "  item " << i.id << " type " << i.type << "/" << i.subtype << " at " << i.left << ","
         << i.top << " size " << (i.right - i.left) << "x" << (i.bottom - i.top)
         << (i.visible ? "" : " hidden") << (i.enabled ? "" : " disabled") << ": "
         << quoted(i.text);
    note(line.str());
  }
}

// Takes the dialog and its pages out of the manager, keeping a copy of the dialog.
void finish(int16_t id) {
  auto& s = st();
  auto it = s.dialogs.find(id);
  if (it == s.dialogs.end()) return;
  // Described before anything is erased, so the transcript shows the state at closing.
  describe(*it->second, "closed");
  // Pages are entries of their own in the map and would stay behind if only the owner were erased.
  for (auto& [key, page] : it->second->pages) s.dialogs.erase(page);
  s.closed.push_back(*it->second);
  // The kept copy is for reading only; without the callback it cannot lead back into the add-on.
  s.closed.back().callback = nullptr;
  s.dialogs.erase(id);
}

// Removes a dialog whose callback threw, so that the manager stays consistent.
struct unwind_guard {
  int16_t id;
  // Cleared once the callback has returned. Left armed, the guard would remove a modeless dialog
  // as soon as DGModelessInit returned.
  bool armed = true;
  ~unwind_guard() {
    if (!armed) return;
    auto& s = st();
    auto it = s.dialogs.find(id);
    // The callback may have closed the dialog before it threw.
    if (it == s.dialogs.end()) return;
    note("dialog " + std::to_string(id) + " left by an exception");
    for (auto& [key, page] : it->second->pages) s.dialogs.erase(page);
    s.dialogs.erase(it);
  }
};

// The item number, followed by its quoted text if it has one, as in 3 "OK".
std::string item_label(const dialog_state& d, int16_t item) {
  const item_state* i = d.item(item);
  return std::to_string(item) + (i && !i->text.empty() ? " " + quoted(i->text) : "");
}

// Calls the callback of dialog id and writes the answer to the transcript. target is the id the
// callback is told; it differs from id when a page is addressed, since pages use their owner's
// callback. A dialog without a callback answers 0.
int16_t send_to(int16_t id, int16_t target, int16_t code, int16_t item, DGMessageData data) {
  dialog_state* d = find_mut(id);
  if (!d || !d->callback) return 0;
  // Callback, user data and label are all taken before the call, because the callback may change
  // the item or close the dialog, and d is not used after it.
  DGDialCallBack cb = d->callback;
  DGUserData ud = d->user_data;
  std::string label = code == 4 ? item_label(*d, item) : std::to_string(item);
  int16_t answer = cb(code, target, item, ud, data);
  std::ostringstream out;
  if (code == 4)
    out << "dialog " << target << " click " << label << " -> " << answer;
  else
    out << "dialog " << target << " message " << code << " item " << item << " data " << data
        << " -> " << answer;
  // Noted after the call, so lines the callback causes itself stand above this one.
  note(out.str());
  return answer;
}

// Takes the first queued script whose title is empty or equal to the given one. Others keep their
// place: with scripts for "B" and for any title queued, a dialog "A" takes the second and leaves
// the first.
std::optional<script> take_script(const std::string& title) {
  auto& q = st().scripts;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (it->title.empty() || it->title == title) {
      script s = std::move(*it);
      q.erase(it);
      return s;
    }
  }
  return std::nullopt;
}

// Answers the page of a tab control at an index, creating it on first request and giving the same
// id afterwards. Answers 0 if the dialog has no such item.
int16_t page_id(dialog_state& owner, int16_t tab_control, int16_t index) {
  for (auto& [key, id] : owner.pages)
    if (key.first == tab_control && key.second == index) return id;
  const item_state* tab = owner.item(tab_control);
  if (!tab) return 0;
  int16_t owner_id = owner.id;
  auto page = std::make_unique<dialog_state>();
  page->id = new_id();
  page->kind = dialog_kind::page;
  page->owner = owner_id;
  // The size is taken from the tab control's edges at creation; growing the control later does not
  // change the page.
  page->width = static_cast<int16_t>(tab->right - tab->left);
  page->height = static_cast<int16_t>(tab->bottom - tab->top);
  int16_t id = page->id;
  // Noted with the owner, so that finish() and unwind_guard can erase the page along with it.
  owner.pages.push_back({{tab_control, index}, id});
  st().dialogs[id] = std::move(page);
  return id;
}

// The target id of a script message: the dialog itself or one of its pages.
int16_t target_of(dialog_state& d, const step& s) {
  if (!s.page) return d.id;
  return page_id(d, s.page->first, s.page->second);
}

// Client and frame measures of one dialog.
int16_t frame_dw() { return 2 * frame_border_x; }
int16_t frame_dh() { return frame_border_top + frame_border_bottom; }

// Keeps a sum of 16-bit values within range instead of wrapping: 32000 + 1000 gives 32767.
int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

const item_state* dialog_state::item(int16_t id_) const {
  for (const auto& i : items)
    if (i.id == id_) return &i;
  return nullptr;
}

// The first item whose text is exactly equal. The stored bytes are compared, before the conversion
// to UTF-8 that note() makes for the transcript.
const item_state* dialog_state::item_with_text(const std::string& text) const {
  for (const auto& i : items)
    if (i.text == text) return &i;
  return nullptr;
}

// Replaces an earlier template of the same id. Dialogs already open keep the items they copied.
void define_resource(int16_t resource_id, dialog_template t) {
  st().resources[resource_id] = std::move(t);
}

step click(int16_t item) {
  step s;
  s.what = step::kind::click_item;
  s.item = item;
  return s;
}
// The text is looked up when the step is played, so the item may be created after the script is
// queued.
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
// An ordinary message step with a page set; target_of() turns that into the page's id when the
// step is played.
step page_message(int16_t tab_control, int16_t index, int16_t code, int16_t item,
                  DGMessageData data) {
  step s = message(code, item, data);
  s.page = std::make_pair(tab_control, index);
  return s;
}
// Runs the hook between messages with a read-only view of the dialog. It has no answer, so it does
// not itself end the dialog.
step call(std::function<void(const dialog_state&)> hook) {
  step s;
  s.what = step::kind::call;
  s.hook = std::move(hook);
  return s;
}

// Scripts wait in the order they were queued, and each serves one dialog only.
void script_modal(std::vector<step> steps, std::string title) {
  st().scripts.push_back({std::move(title), std::move(steps)});
}
// A count above 0 after a run means that some scripts found no dialog with their title.
std::size_t pending_scripts() { return st().scripts.size(); }

void script_alert(int16_t button) { st().alerts.push_back({button, {}}); }
// The 1 counts only if the text is empty, which then picks the first button.
void script_alert(std::string button_text) { st().alerts.push_back({1, std::move(button_text)}); }

// Delivers a message from outside a script. For a page it goes to the owner's callback with the
// page's id as target. The answer is only handed back: a non-zero one does not close the dialog
// here.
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

// Ascending by id, since the map is sorted. Pages are left out because they open and close with
// their owner.
std::vector<int16_t> open_dialogs() {
  std::vector<int16_t> ids;
  for (auto& [id, d] : st().dialogs)
    if (d->kind != dialog_kind::page) ids.push_back(id);
  return ids;
}

// These references show the live state: later calls add to them and reset() empties them.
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

// Has an effect on the calls that ask refused(): DGModalDialog, DGModelessInit,
// DGCreateDockablePalette and DGAppendDialogItem, which then answer 0.
void refuse(std::string call_name) { st().refused.insert(std::move(call_name)); }

// Open dialogs are dropped without a closing message to their callbacks.
void reset() { st() = state{}; }

}  // namespace hostsim::dg

using namespace hostsim::dg;

// ---- Dialogs ----

int16_t DGModalDialog(int16_t resource_id, DGDialCallBack callback, DGUserData user_data) {
  // The dialog lives entirely within this call: it is created, told message 1, played from a
  // script, told message 3 and removed. The result is the non-zero click answer that ended it, or
  // 0 if it did not open, was aborted, or answered the host's own close with 0.
  log_call("DGModalDialog", resource_id, reinterpret_cast<const void*>(callback), user_data);
  if (refused("DGModalDialog") || !callback) return 0;
  dialog_state* d = create(dialog_kind::modal, resource_id, callback, user_data);
  if (!d) return 0;
  const int16_t id = d->id;
  // Covers all callbacks and hooks from here on: if one throws, the dialog and its pages still
  // leave the manager.
  unwind_guard guard{id};
  d->visible = true;
  // Runs before the description and the script lookup, so items and a title set by the callback
  // count for both.
  callback(1, id, 0, user_data, 0);

  d = find_mut(id);
  describe(*d, "opened");
  // The script is moved out of the queue, so a nested modal dialog opened by a callback takes a
  // different one and cannot disturb these steps.
  std::optional<script> run = take_script(d->title);
  int16_t answer = 0;
  bool ended = false;
  std::size_t played = 0;
  if (run) {
    for (; played < run->steps.size() && !ended; ++played) {
      d = find_mut(id);
      // An abort only sets a mark. It is noticed here, before the next step is played.
      if (d->aborted) break;
      const step& s = run->steps[played];
      switch (s.what) {
        case step::kind::call:
          s.hook(*d);
          break;
        case step::kind::click_text: {
          const item_state* i = d->item_with_text(s.text);
          // The step is recorded as an error and counts as played; the break leaves only the
          // switch, so the script goes on.
          if (!i) {
            error("dialog " + std::to_string(id) + ": no item " + quoted(s.text) + " to click");
            break;
          }
          answer = send_to(id, id, 4, i->id, 0);
          // A non-zero answer to a click means the dialog is done; 0 keeps it open.
          ended = answer != 0;
          break;
        }
        case step::kind::click_item:
          answer = send_to(id, id, 4, s.item, 0);
          ended = answer != 0;
          break;
        case step::kind::message: {
          int16_t target = target_of(*d, s);
          answer = send_to(id, target, s.code, s.item, s.data);
          // A message ends the dialog only when it is a click on the dialog itself. A click on a
          // page, or another code, may answer non-zero and the dialog stays open.
          ended = s.code == 4 && target == id && answer != 0;
          // Drops that answer, so it cannot become the dialog's result.
          if (!ended) answer = 0;
          break;
        }
      }
    }
    // The step that ended the dialog counts as played: if the second of three steps ends it, one
    // is reported.
    if (played < run->steps.size())
      error("dialog " + std::to_string(id) + ": " + std::to_string(run->steps.size() - played) +
            " script steps not played");
  }
  d = find_mut(id);
  // An abort overrides a closing answer given in the same step, and the host's own close is not
  // sent.
  if (d->aborted) {
    note("dialog " + std::to_string(id) + " aborted");
    answer = 0;
  } else if (!ended) {
    // The user closes the window the host's own way.
    answer = send_to(id, id, 4, -1, 0);
    if (answer == 0) note("dialog " + std::to_string(id) + " closed by the host");
  }
  d = find_mut(id);
  // Set before the last message, so both the callback and the copy kept by finish() have it.
  d->closed_by = answer;
  d->closing = true;
  // The closing message carries the answer in the place of the item number.
  callback(3, id, answer, user_data, 0);
  guard.armed = false;
  finish(id);
  return answer;
}

// Opens a dialog that outlives the call; script steps are not played for it, and messages reach it
// through send(). Answers its id, or 0 if refused, without a callback, or for a missing resource.
int16_t DGModelessInit(int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                       int16_t show) {
  log_call("DGModelessInit", resource_id, reinterpret_cast<const void*>(callback), user_data, show);
  if (refused("DGModelessInit") || !callback) return 0;
  dialog_state* d = create(dialog_kind::modeless, resource_id, callback, user_data);
  if (!d) return 0;
  const int16_t id = d->id;
  unwind_guard guard{id};
  // Set before the callback, which can therefore still show or hide the dialog itself. Only 1
  // shows it; other values leave it hidden.
  d->visible = show == 1;
  callback(1, id, 0, user_data, 0);
  guard.armed = false;
  describe(*find_mut(id), "opened");
  return id;
}

// Like DGModelessInit, but the visible flag keeps its default until DGShowModelessDialog or
// DGHideModelessDialog sets it. The palette id goes only to the log.
int16_t DGCreateDockablePalette(int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                                const DGPaletteId* palette) {
  log_call("DGCreateDockablePalette", resource_id, reinterpret_cast<const void*>(callback),
           user_data, palette);
  if (refused("DGCreateDockablePalette") || !callback) return 0;
  dialog_state* d = create(dialog_kind::palette, resource_id, callback, user_data);
  if (!d) return 0;
  const int16_t id = d->id;
  unwind_guard guard{id};
  callback(1, id, 0, user_data, 0);
  guard.armed = false;
  describe(*find_mut(id), "opened");
  return id;
}

// Only marks the dialog; no event loop runs here.
void DGBeginProcessEvents(int16_t dialog) {
  log_call("DGBeginProcessEvents", dialog);
  if (dialog_state* d = find_mut(dialog)) d->processing_events = true;
}

void DGShowModelessDialog(int16_t dialog, int16_t refer) {
  log_call("DGShowModelessDialog", dialog, refer);
  if (dialog_state* d = find_mut(dialog)) d->visible = true;
}

void DGHideModelessDialog(int16_t dialog) {
  log_call("DGHideModelessDialog", dialog);
  if (dialog_state* d = find_mut(dialog)) d->visible = false;
}

// Tells the callback message 3 and then removes the dialog. If the callback throws, the guard
// removes it without keeping a copy in closed().
void DGModelessClose(int16_t dialog) {
  log_call("DGModelessClose", dialog);
  dialog_state* d = find_mut(dialog);
  // The closing mark stops recursion: a callback that answers message 3 by closing the same dialog
  // again returns here. Pages go only with their owner.
  if (!d || d->closing || d->kind == dialog_kind::page) return;
  // A modal dialog is removed by DGModalDialog, which is still using it at this point.
  if (d->kind == dialog_kind::modal) {
    error("DGModelessClose on the modal dialog " + std::to_string(dialog));
    return;
  }
  d->closing = true;
  // Taken before the call, so d is not needed once the callback runs.
  DGDialCallBack cb = d->callback;
  DGUserData ud = d->user_data;
  {
    unwind_guard guard{dialog};
    cb(3, dialog, 0, ud, 0);
    guard.armed = false;
  }
  finish(dialog);
}

void DGActivateModelessDialog(int16_t dialog) { log_call("DGActivateModelessDialog", dialog); }

// Ends nothing at once: DGModalDialog sees the mark after the current step, still sends message 3,
// and answers 0.
void DGAbortModalDialog(int16_t dialog) {
  log_call("DGAbortModalDialog", dialog);
  dialog_state* d = find_mut(dialog);
  if (d && d->kind == dialog_kind::modal) d->aborted = true;
}

int16_t DGIsModelessDialogVisible(int16_t dialog) {
  log_call("DGIsModelessDialogVisible", dialog);
  dialog_state* d = find_mut(dialog);
  return d && d->visible ? 1 : 0;
}

void DGSetModelessDialogStatus(int16_t dialog, int16_t status) {
  log_call("DGSetModelessDialogStatus", dialog, status);
  if (dialog_state* d = find_mut(dialog)) d->status = status;
}

int16_t DGGetModelessDialogStatus(int16_t dialog) {
  log_call("DGGetModelessDialogStatus", dialog);
  dialog_state* d = find_mut(dialog);
  return d ? d->status : 0;
}

// Answers the id itself instead of 1. Pages count as open too.
int16_t DGIsDialogOpen(int16_t dialog) {
  log_call("DGIsDialogOpen", dialog);
  return find_mut(dialog) ? dialog : 0;
}

// Asking is enough to create the page, so a callback can fetch the id at message 1 and append
// items to it.
int16_t DGTabControlGetTabPageId(int16_t dialog, int16_t tab_control, int16_t index) {
  log_call("DGTabControlGetTabPageId", dialog, tab_control, index);
  dialog_state* d = find_mut(dialog);
  return d ? page_id(*d, tab_control, index) : 0;
}

// Shows nothing and waits for nobody: it takes the next queued answer, or the first button if none
// is queued, and writes the alert with its outcome to the transcript.
int16_t DGAlert(int16_t kind, const char* title, const char* large_text, const char* small_text,
                const char* button1, const char* button2, const char* button3) {
  log_call("DGAlert", kind, title, large_text, small_text, button1, button2, button3);
  std::vector<std::string> buttons;
  // Null buttons are skipped and the rest are counted from 1: with "OK", null and "Cancel", the
  // answer for "Cancel" is 2.
  for (const char* b : {button1, button2, button3})
    if (b) buttons.emplace_back(b);
  int16_t answer = 1;
  auto& q = st().alerts;
  if (!q.empty()) {
    alert_answer a = q.front();
    // Used up even if it does not fit. An answer that fits no button is recorded as an error, and
    // the result stays 1.
    q.pop_front();
    if (!a.text.empty()) {
      auto it = std::find(buttons.begin(), buttons.end(), a.text);
      if (it == buttons.end())
        error("alert without the button " + quoted(a.text));
      else
        answer = static_cast<int16_t>(it - buttons.begin() + 1);
    } else if (a.number < 1 ||
               a.number > static_cast<int16_t>(std::max<std::size_t>(buttons.size(), 1))) {
      // The upper bound is at least 1, so the number 1 is accepted for an alert without buttons.
      error("alert without a button " + std::to_string(a.number));
    } else {
      answer = a.number;
    }
  }
  std::ostringstream out;
  out << "alert "
      << (kind == -1   ? "error"
          : kind == -2 ? "warning"
          : kind == -3 ? "information"
                       : std::to_string(kind))
      << " " << quoted(title ? title : "") << ": " << quoted(large_text ? large_text : "");
  if (small_text) out << " / " << quoted(small_text);
  for (auto& b : buttons) out << " [" << b << "]";
  out << " -> " << answer;
  note(out.str(), "alert");
  return answer;
}

// ---- Items ----

int16_t DGAppendDialogItem(int16_t dialog, int16_t type, int16_t subtype, int16_t code, int16_t x,
                           int16_t y, int16_t width, int16_t height) {
  log_call("DGAppendDialogItem", dialog, type, subtype, code, x, y, width, height);
  dialog_state* d = find_mut(dialog);
  if (!d || refused("DGAppendDialogItem")) return 0;
  item_state i;
  // Counts on from the items already there. Items are not removed one by one in this code, so ids
  // stay unique within the dialog.
  i.id = static_cast<int16_t>(d->items.size() + 1);
  i.type = type;
  i.subtype = subtype;
  i.code = code;
  i.left = x;
  i.top = y;
  i.right = clamp16(x + width);
  i.bottom = clamp16(y + height);
  d->items.push_back(std::move(i));
  // Read from the stored item, since i has been moved from.
  return d->items.back().id;
}

// Like the other item setters, does nothing but log when the dialog or item is unknown.
void DGEnableItem(int16_t dialog, int16_t item) {
  log_call("DGEnableItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->enabled = true;
}
void DGDisableItem(int16_t dialog, int16_t item) {
  log_call("DGDisableItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->enabled = false;
}
int16_t DGIsItemEnabled(int16_t dialog, int16_t item) {
  log_call("DGIsItemEnabled", dialog, item);
  item_state* i = item_mut(dialog, item);
  return i && i->enabled ? 1 : 0;
}
void DGShowItem(int16_t dialog, int16_t item) {
  log_call("DGShowItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->visible = true;
}
void DGHideItem(int16_t dialog, int16_t item) {
  log_call("DGHideItem", dialog, item);
  if (item_state* i = item_mut(dialog, item)) i->visible = false;
}
int16_t DGIsItemVisible(int16_t dialog, int16_t item) {
  log_call("DGIsItemVisible", dialog, item);
  item_state* i = item_mut(dialog, item);
  // -1 tells an unknown item apart from a hidden one, which answers 0.
  if (!i) return -1;
  return i->visible ? 1 : 0;
}
void DGRedrawItem(int16_t dialog, int16_t item) { log_call("DGRedrawItem", dialog, item); }
void DGSetFocus(int16_t dialog, int16_t item) {
  log_call("DGSetFocus", dialog, item);
  // Focus moves only to an item that exists; otherwise the old focus stays.
  if (dialog_state* d = find_mut(dialog); d && d->item(item)) d->focus = item;
}
void DGEnableMessage(int16_t dialog, int16_t item, int16_t message, int16_t reserved) {
  log_call("DGEnableMessage", dialog, item, message, reserved);
  // Adds to a list without checking for repeats. send_to() does not consult it, so messages arrive
  // whether enabled or not.
  if (item_state* i = item_mut(dialog, item)) i->enabled_messages.push_back(message);
}

void DGMoveItem(int16_t dialog, int16_t item, int16_t dx, int16_t dy) {
  log_call("DGMoveItem", dialog, item, dx, dy);
  if (item_state* i = item_mut(dialog, item)) {
    // Each edge is clamped by itself, so an item pushed against the limit gets narrower: edges
    // 32000 and 32700 moved by 100 become 32100 and 32767.
    i->left = clamp16(i->left + dx);
    i->right = clamp16(i->right + dx);
    i->top = clamp16(i->top + dy);
    i->bottom = clamp16(i->bottom + dy);
  }
}
void DGGrowItem(int16_t dialog, int16_t item, int16_t dw, int16_t dh) {
  log_call("DGGrowItem", dialog, item, dw, dh);
  if (item_state* i = item_mut(dialog, item)) {
    // Left and top stay put, and negative amounts shrink the item.
    i->right = clamp16(i->right + dw);
    i->bottom = clamp16(i->bottom + dh);
  }
}
void DGMoveGrowItem(int16_t dialog, int16_t item, int16_t dx, int16_t dy, int16_t dw, int16_t dh) {
  log_call("DGMoveGrowItem", dialog, item, dx, dy, dw, dh);
  if (item_state* i = item_mut(dialog, item)) {
    i->left = clamp16(i->left + dx);
    i->top = clamp16(i->top + dy);
    // The far edges take both the move and the growth: edges 10 and 50 with dx 5 and dw 20 become
    // 15 and 75, so the width goes from 40 to 60.
    i->right = clamp16(i->right + dx + dw);
    i->bottom = clamp16(i->bottom + dy + dh);
  }
}
void DGBeginMoveGrowItems(int16_t dialog) {
  log_call("DGBeginMoveGrowItems", dialog);
  // A counter rather than a flag, so that begin and end calls may nest.
  if (dialog_state* d = find_mut(dialog)) ++d->move_grow_depth;
}
void DGEndMoveGrowItems(int16_t dialog) {
  log_call("DGEndMoveGrowItems", dialog);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  // An unmatched end is recorded as an error, and the depth does not go below 0.
  if (d->move_grow_depth == 0)
    error("DGEndMoveGrowItems without DGBeginMoveGrowItems on dialog " + std::to_string(dialog));
  else
    --d->move_grow_depth;
}
bool DGGetItemRect(int16_t dialog, int16_t item, int16_t* left, int16_t* top, int16_t* right,
                   int16_t* bottom) {
  log_call("DGGetItemRect", dialog, item);
  item_state* i = item_mut(dialog, item);
  // The output values are left untouched for an unknown item. Otherwise null pointers are skipped,
  // so a caller can ask for single edges.
  if (!i) return false;
  if (left) *left = i->left;
  if (top) *top = i->top;
  if (right) *right = i->right;
  if (bottom) *bottom = i->bottom;
  return true;
}

int32_t DGGetItemValLong(int16_t dialog, int16_t item) {
  log_call("DGGetItemValLong", dialog, item);
  item_state* i = item_mut(dialog, item);
  return i ? i->value_long : 0;
}
void DGSetItemValLong(int16_t dialog, int16_t item, int32_t value) {
  log_call("DGSetItemValLong", dialog, item, value);
  item_state* i = item_mut(dialog, item);
  if (!i) return;
  // The limits apply only if set, the minimum first, so the maximum wins if they cross: with
  // minimum 10 and maximum 5, the value 7 ends as 5.
  if (i->min_long) value = std::max(value, *i->min_long);
  if (i->max_long) value = std::min(value, *i->max_long);
  i->value_long = value;
}
void DGSetItemMinLong(int16_t dialog, int16_t item, int32_t value) {
  log_call("DGSetItemMinLong", dialog, item, value);
  // A new limit works on the next DGSetItemValLong; the value already stored is not adjusted.
  if (item_state* i = item_mut(dialog, item)) i->min_long = value;
}
void DGSetItemMaxLong(int16_t dialog, int16_t item, int32_t value) {
  log_call("DGSetItemMaxLong", dialog, item, value);
  if (item_state* i = item_mut(dialog, item)) i->max_long = value;
}
double DGGetItemValDouble(int16_t dialog, int16_t item) {
  log_call("DGGetItemValDouble", dialog, item);
  item_state* i = item_mut(dialog, item);
  return i ? i->value_double : 0.0;
}
void DGSetItemValDouble(int16_t dialog, int16_t item, double value) {
  log_call("DGSetItemValDouble", dialog, item, value);
  item_state* i = item_mut(dialog, item);
  if (!i) return;
  // Same order of limits as in DGSetItemValLong.
  if (i->min_double) value = std::max(value, *i->min_double);
  if (i->max_double) value = std::min(value, *i->max_double);
  i->value_double = value;
}
void DGSetItemMinDouble(int16_t dialog, int16_t item, double value) {
  log_call("DGSetItemMinDouble", dialog, item, value);
  if (item_state* i = item_mut(dialog, item)) i->min_double = value;
}
void DGSetItemMaxDouble(int16_t dialog, int16_t item, double value) {
  log_call("DGSetItemMaxDouble", dialog, item, value);
  if (item_state* i = item_mut(dialog, item)) i->max_double = value;
}
// A radio group is the set of items sharing a code. Answers the first one whose value is 1, or 0
// if none is checked.
int16_t DGGetCheckedRadio(int16_t dialog, int16_t group) {
  log_call("DGGetCheckedRadio", dialog, group);
  dialog_state* d = find_mut(dialog);
  if (!d) return 0;
  for (const auto& i : d->items)
    if (i.code == group && i.value_long == 1) return i.id;
  return 0;
}
void DGSelectRadio(int16_t dialog, int16_t item) {
  log_call("DGSelectRadio", dialog, item);
  dialog_state* d = find_mut(dialog);
  const item_state* chosen = d ? d->item(item) : nullptr;
  if (!chosen) return;
  // Group and type come from the chosen item. Others that match both are set to 0, which keeps one
  // radio checked; an unknown item changes nothing.
  const int16_t group = chosen->code;
  const int16_t type = chosen->type;
  for (auto& i : d->items)
    if (i.code == group && i.type == type) i.value_long = i.id == item ? 1 : 0;
}

namespace {
// With a null buffer, answers the size needed including the terminator. Otherwise copies what
// fits, terminates it and answers the bytes written: "Hello" needs 6, and a size of 4 gives "Hel"
// and 4.
int32_t copy_text(const std::string& text, char* buffer, int32_t size) {
  if (!buffer) return static_cast<int32_t>(text.size() + 1);
  if (size <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int32_t>(n + 1);
}
}  // namespace

int32_t DGGetItemText(int16_t dialog, int16_t item, char* buffer, int32_t size) {
  // The cast makes the log write "ptr". As a char pointer, the buffer would be read as text before
  // anything has been put in it.
  log_call("DGGetItemText", dialog, item, static_cast<const void*>(buffer), size);
  item_state* i = item_mut(dialog, item);
  return i ? copy_text(i->text, buffer, size) : 0;
}
void DGSetItemText(int16_t dialog, int16_t item, const char* text) {
  log_call("DGSetItemText", dialog, item, text);
  if (item_state* i = item_mut(dialog, item)) i->text = text ? text : "";
}
void DGSetItemFont(int16_t dialog, int16_t item, int16_t font) {
  log_call("DGSetItemFont", dialog, item, font);
  if (item_state* i = item_mut(dialog, item)) i->font = font;
}
// Stored apart from the image set by DGSetItemImage; setting one does not change the other.
void DGSetItemImageId(int16_t dialog, int16_t item, int16_t image_id) {
  log_call("DGSetItemImageId", dialog, item, image_id);
  if (item_state* i = item_mut(dialog, item)) i->image_id = image_id;
}
int16_t DGGetItemImageId(int16_t dialog, int16_t item) {
  log_call("DGGetItemImageId", dialog, item);
  item_state* i = item_mut(dialog, item);
  return i ? i->image_id : 0;
}
void DGSetItemImage(int16_t dialog, int16_t item, DGImage image) {
  log_call("DGSetItemImage", dialog, item, image);
  if (item_state* i = item_mut(dialog, item)) i->image = image;
}
DGImage DGGetItemImage(int16_t dialog, int16_t item) {
  log_call("DGGetItemImage", dialog, item);
  item_state* i = item_mut(dialog, item);
  return i ? i->image : 0;
}

// ---- The dialog window ----

void DGGetDialogSize(int16_t dialog, int16_t kind, int16_t* width, int16_t* height) {
  log_call("DGGetDialogSize", dialog, kind);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  // The lowest bit of kind asks for the frame. Dialogs store their client size, so the borders are
  // added on the way out.
  const bool frame = (kind & 1) != 0;
  if (width) *width = clamp16(d->width + (frame ? frame_dw() : 0));
  if (height) *height = clamp16(d->height + (frame ? frame_dh() : 0));
}

// Takes the borders off a frame size, then raises the result to the minimum size if it is smaller.
// The anchor and redraw arguments are only logged, and the position stays as it is.
void DGSetDialogSize(int16_t dialog, int16_t kind, int16_t width, int16_t height, int16_t anchor,
                     bool redraw) {
  log_call("DGSetDialogSize", dialog, kind, width, height, anchor, redraw);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  const bool frame = (kind & 1) != 0;
  d->width = std::max(d->min_width, clamp16(width - (frame ? frame_dw() : 0)));
  d->height = std::max(d->min_height, clamp16(height - (frame ? frame_dh() : 0)));
}

void DGSetDialogMinSize(int16_t dialog, int16_t kind, int16_t width, int16_t height) {
  log_call("DGSetDialogMinSize", dialog, kind, width, height);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  const bool frame = (kind & 1) != 0;
  // The minimum is stored as a client size, like the size it is compared with.
  d->min_width = clamp16(width - (frame ? frame_dw() : 0));
  d->min_height = clamp16(height - (frame ? frame_dh() : 0));
  // A dialog already below the new minimum grows at once.
  d->width = std::max(d->width, d->min_width);
  d->height = std::max(d->height, d->min_height);
}

void DGGetDialogPosition(int16_t dialog, int16_t kind, int16_t coordinates, int16_t* x,
                         int16_t* y) {
  log_call("DGGetDialogPosition", dialog, kind, coordinates);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  // The position calls compare kind with 1, while the size calls test its lowest bit.
  const bool frame = kind == 1;
  // left and top are the client corner; the frame's corner lies one border further left and up.
  // The coordinates argument is only logged.
  if (x) *x = clamp16(d->left - (frame ? frame_border_x : 0));
  if (y) *y = clamp16(d->top - (frame ? frame_border_top : 0));
}

void DGSetDialogPosition(int16_t dialog, int16_t kind, int16_t coordinates, int16_t x, int16_t y) {
  log_call("DGSetDialogPosition", dialog, kind, coordinates, x, y);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  const bool frame = kind == 1;
  // The reverse of DGGetDialogPosition: setting a frame position and reading it back gives the
  // same numbers unless a value was clamped.
  d->left = clamp16(x + (frame ? frame_border_x : 0));
  d->top = clamp16(y + (frame ? frame_border_top : 0));
}

void DGMoveDialog(int16_t dialog, int16_t dx, int16_t dy) {
  log_call("DGMoveDialog", dialog, dx, dy);
  dialog_state* d = find_mut(dialog);
  if (!d) return;
  d->left = clamp16(d->left + dx);
  d->top = clamp16(d->top + dy);
}

int32_t DGGetDialogTitle(int16_t dialog, char* buffer, int32_t size) {
  log_call("DGGetDialogTitle", dialog, static_cast<const void*>(buffer), size);
  dialog_state* d = find_mut(dialog);
  return d ? copy_text(d->title, buffer, size) : 0;
}

// A title set during message 1 of a modal dialog is the one take_script() matches.
void DGSetDialogTitle(int16_t dialog, const char* title) {
  log_call("DGSetDialogTitle", dialog, title);
  if (dialog_state* d = find_mut(dialog)) d->title = title ? title : "";
}

// Answers default unit data for any dialog, known or not.
DGUnitData DGGetUnit(int16_t dialog) {
  log_call("DGGetUnit", dialog);
  return DGUnitData{};
}

void DGGetMousePosition(int16_t dialog, DGMousePosData* position) {
  log_call("DGGetMousePosition", dialog);
  if (!position) return;
  *position = DGMousePosData{};
  // Fills the first eight bytes with the four values from set_mouse(). The dialog argument does
  // not have to match the one stored there.
  std::memcpy(position->bytes, st().mouse, sizeof st().mouse);
}

void DGGetMonitorRectFromRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
  // Logged before the assignments below, since the same pointers carry the rectangle in and the
  // monitor out.
  log_call("DGGetMonitorRectFromRect", left ? *left : 0, top ? *top : 0, right ? *right : 0,
           bottom ? *bottom : 0);
  const auto& m = st().monitor;
  // The rectangle passed in does not affect the result: there is one monitor, 0, 0, 1920, 1080
  // unless set_monitor() changed it.
  if (left) *left = m[0];
  if (top) *top = m[1];
  if (right) *right = m[2];
  if (bottom) *bottom = m[3];
}
