// The simulated dialog manager's own state and the steps its library functions share: making,
// describing and finishing dialogs, sending messages, the call log. Not for tests: they use
// hostsim/dialogs/dg.h.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/core/library_call.h"
#include "hostsim/dialogs/dg.h"

namespace hostsim::dg::detail {

struct script {
  std::string title;
  std::vector<step> steps;
};

struct alert_answer {
  int16_t number = 1;
  std::string text;  // when not empty, the button with this text
};

struct state {
  std::map<int16_t, std::unique_ptr<dialog_state>> dialogs;
  std::map<int16_t, dialog_template> resources;
  std::deque<script> scripts;
  std::deque<alert_answer> alerts;
  std::vector<dialog_state> closed;
  std::vector<std::string> transcript;
  std::vector<std::string> calls;
  std::vector<std::string> errors;
  std::map<std::string, int64_t> answers;  // overrides by call name
  int16_t next_id = 1;
  int16_t monitor[4] = {0, 0, 1920, 1080};
  int16_t mouse[4] = {0, 0, 0, 0};
};

state& st();

// Shown to the user: kept here and, while a host lives, in its transcript. Texts are the host's
// narrow code page, shown in UTF-8.
void note(std::string line, const char* kind = "dialog");
// A script step that could not be played, or a call out of order.
void error(std::string line);

std::string quoted(const std::string& text);

// Answers an alert with the next scripted answer (1 when none) and shows it: "alert <source>
// warning "title": "text" [button]... -> answer"; the source names a resource alert ("32550 ").
int16_t answer_alert(int16_t kind, const std::string& title, const std::string& large_text,
                     const std::optional<std::string>& small_text,
                     const std::vector<std::string>& buttons, const std::string& source);

inline void put(std::ostringstream& out, const char* text) {
  out << (text ? quoted(text) : "null");
}
inline void put(std::ostringstream& out, const DGPaletteId* palette) {
  out << (palette ? "palette" : "null");
}
inline void put(std::ostringstream& out, const void* p) { out << (p ? "ptr" : "null"); }
inline void put(std::ostringstream& out, bool b) { out << (b ? 1 : 0); }
template <class T>
void put(std::ostringstream& out, const T& v) {
  out << v;
}

// One line of the manager's call log: the function's name and its arguments.
template <class... A>
void log_call(const char* name, const A&... args) {
  std::ostringstream out;
  out << name;
  ((out << ' ', put(out, args)), ...);
  st().calls.push_back(out.str());
}

// The entry of a dialog-manager function: its line in the manager's log, then the host's library
// call (the fault registry and the call log), named once.
template <class... A>
library_call dg_call(const char* name, const A&... args) {
  log_call(name, args...);
  return library_call(name, args...);
}
template <class... A>
library_call dg_call(library_call::no_failure, const char* name, const A&... args) {
  log_call(name, args...);
  return library_call(library_call::no_failure{}, name, args...);
}

// The answer a test chose for the call, else the call's own.
template <class T>
T answered(const char* name, T own) {
  auto it = st().answers.find(name);
  return it == st().answers.end() ? own : static_cast<T>(it->second);
}

dialog_state* find_mut(int16_t id);
item_state* item_mut(int16_t dialog, int16_t item);
// The item when it is of the type (a list box, tree view or pop-up), else null.
item_state* item_of_type(int16_t dialog, int16_t item, int16_t type);

// A new dialog from its resource (0: an empty one); null when the resource does not exist.
dialog_state* create(dialog_kind kind, int16_t resource_id, DGDialCallBack cb, DGUserData ud);
// The dialog resource of the active resource module, or none when it has none or its bytes do
// not hold a whole dialog.
std::optional<dialog_template> module_resource(int16_t resource_id);
// The dialog and its items, line by line, in the transcript.
void describe(const dialog_state& d, const std::string& what);
// Takes the dialog and its pages out of the manager, keeping a copy of the dialog.
void finish(int16_t id);

// Removes a dialog whose callback threw, so that the manager stays consistent.
struct unwind_guard {
  int16_t id;
  bool armed = true;
  ~unwind_guard();
};

// The add-on's callback, called from inside the manager: what the add-on calls meanwhile is its
// own call, not the manager's.
int16_t call_back(DGDialCallBack cb, int16_t code, int16_t dialog, int16_t item, DGUserData ud,
                  DGMessageData data);
// Sends one message through the callback of dialog id, addressed to target (the dialog or one
// of its pages), and shows it.
int16_t send_to(int16_t id, int16_t target, int16_t code, int16_t item, DGMessageData data);
// The first queued script for this title (or for any title).
std::optional<script> take_script(const std::string& title);
// The page of a tab control, made on first request; 0 without such a tab control.
int16_t page_id(dialog_state& owner, int16_t tab_control, int16_t index);
// The target id of a script message: the dialog itself or one of its pages.
int16_t target_of(dialog_state& d, const step& s);

// Client and frame measures of one dialog.
inline int16_t frame_dw() { return 2 * frame_border_x; }
inline int16_t frame_dh() { return frame_border_top + frame_border_bottom; }
int16_t clamp16(int v);

// Without a buffer the length with the terminator; with one at most size - 1 bytes and the
// terminator, answering the bytes written.
int32_t copy_text(const std::string& text, char* buffer, int32_t size);
// The rule of list, tree and pop-up texts: without a buffer the length without the terminator;
// with one at most size bytes and a terminator after them, answering the bytes copied.
int32_t copy_row_text(const std::string& text, char* buffer, int32_t size);

}  // namespace hostsim::dg::detail
