// The dialog manager's dialogs: modal runs, modeless dialogs and palettes, tab pages, alerts.
#include <algorithm>
#include <optional>

#include "host/lib/dg.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/library_call.h"

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

// Runs the whole life of a modal dialog inside this one call: DG_MSG_INIT, the script taken for
// its title, then DG_MSG_CLOSE. Returns the nonzero callback answer to the click that ended it.
// Returns 0 when the dialog was aborted, when no click was accepted, and when the call failed, the
// callback is null or create gave no dialog.
int16_t DGModalDialog(int16_t resource_id, DGDialCallBack callback, DGUserData user_data) {
  auto call =
      dg_call("DGModalDialog", resource_id, reinterpret_cast<const void*>(callback), user_data);
  if (call.failed()) return 0;
  if (!callback) return 0;
  dialog_state* d = create(dialog_kind::modal, resource_id, callback, user_data);
  if (!d) return 0;
  const int16_t id = d->id;
  // Armed for as long as callbacks and script hooks may run; the normal path disarms it right
  // before calling finish itself.
  unwind_guard guard{id};
  d->visible = true;
  call_back(callback, DG_MSG_INIT, id, 0, user_data, 0);

  // The state is fetched again by id after add-on code has run, here and below, instead of reusing
  // the pointer from before the callback.
  d = find_mut(id);
  describe(*d, "opened");
  // The title is read only after DG_MSG_INIT, so a title changed during that callback decides
  // which script plays.
  std::optional<script> run = take_script(d->title);
  int16_t answer = 0;
  bool ended = false;
  std::size_t played = 0;
  if (run) {
    // The step that ends the dialog still counts as played. With five steps of which the second
    // gets a nonzero answer, played stops at 2 and three steps are reported as not played.
    for (; played < run->steps.size() && !ended; ++played) {
      d = find_mut(id);
      // DGAbortModalDialog only sets this flag, from a callback or a hook, so it is tested before
      // each step; an abort during the last step is caught after the loop.
      if (d->aborted) break;
      const step& s = run->steps[played];
      switch (s.what) {
        case step::kind::call:
          s.hook(*d);
          break;
        case step::kind::click_text: {
          // The text is looked up when the step is reached, so it matches the items as earlier
          // steps left them. Without a match the error is recorded and the break leaves only the
          // switch: the next step still plays.
          const item_state* i = d->item_with_text(s.text);
          if (!i) {
            error("dialog " + std::to_string(id) + ": no item " + quoted(s.text) + " to click");
            break;
          }
          answer = send_to(id, id, DG_MSG_CLICK, i->id, 0);
          ended = answer != 0;
          break;
        }
        case step::kind::click_item:
          answer = send_to(id, id, DG_MSG_CLICK, s.item, 0);
          ended = answer != 0;
          break;
        case step::kind::message: {
          int16_t target = target_of(*d, s);
          answer = send_to(id, target, s.code, s.item, s.data);
          // Only a click sent to the dialog itself can end it. A nonzero reply to another message,
          // or from another target, is dropped, so answer is nonzero between steps only when ended
          // is true.
          ended = s.code == DG_MSG_CLICK && target == id && answer != 0;
          if (!ended) answer = 0;
          break;
        }
      }
    }
    if (played < run->steps.size())
      error("dialog " + std::to_string(id) + ": " + std::to_string(run->steps.size() - played) +
            " script steps not played");
  }
  d = find_mut(id);
  // An abort outranks a click: if the callback aborts and also answers 1 to the same click, the
  // result is still 0.
  if (d->aborted) {
    note("dialog " + std::to_string(id) + " aborted");
    answer = 0;
  } else if (!ended) {
    // The user closes the window the host's own way.
    answer = send_to(id, id, DG_MSG_CLICK, DG_CLOSE_ITEM, 0);
    // The callback cannot keep the dialog open by answering 0 to the close item; the dialog closes
    // anyway and 0 is returned.
    if (answer == 0) note("dialog " + std::to_string(id) + " closed by the host");
  }
  d = find_mut(id);
  d->closed_by = answer;
  // Set before DG_MSG_CLOSE, so that a DGModelessClose from within the close handler returns at
  // once instead of reporting an error about a modal dialog.
  d->closing = true;
  call_back(callback, DG_MSG_CLOSE, id, answer, user_data, 0);
  guard.armed = false;
  finish(id);
  return answer;
}

// Sends DG_MSG_INIT before returning, so the callback learns the id before the caller does. The
// dialog then stays open until it is closed separately; 0 means none was opened.
int16_t DGModelessInit(int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                       int16_t show) {
  auto call = dg_call("DGModelessInit", resource_id, reinterpret_cast<const void*>(callback),
                      user_data, show);
  if (call.failed()) return 0;
  if (!callback) return 0;
  dialog_state* d = create(dialog_kind::modeless, resource_id, callback, user_data);
  if (!d) return 0;
  const int16_t id = d->id;
  unwind_guard guard{id};
  // Only a show of exactly 1 starts the dialog visible. It is set before DG_MSG_INIT, so the
  // callback already sees the right visibility.
  d->visible = show == 1;
  call_back(callback, DG_MSG_INIT, id, 0, user_data, 0);
  guard.armed = false;
  describe(*find_mut(id), "opened");
  return id;
}

// Takes the same path as DGModelessInit, but leaves the visibility as create set it; palette is
// handed to dg_call and not used further.
int16_t DGCreateDockablePalette(int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                                const DGPaletteId* palette) {
  auto call = dg_call("DGCreateDockablePalette", resource_id,
                      reinterpret_cast<const void*>(callback), user_data, palette);
  if (call.failed()) return 0;
  if (!callback) return 0;
  dialog_state* d = create(dialog_kind::palette, resource_id, callback, user_data);
  if (!d) return 0;
  const int16_t id = d->id;
  unwind_guard guard{id};
  call_back(callback, DG_MSG_INIT, id, 0, user_data, 0);
  guard.armed = false;
  describe(*find_mut(id), "opened");
  return id;
}

// Like the other void calls here, it passes no_failure and does not test for a failed call; an id
// that is not found changes nothing.
void DGBeginProcessEvents(int16_t dialog) {
  auto call = dg_call(library_call::no_failure{}, "DGBeginProcessEvents", dialog);
  if (dialog_state* d = find_mut(dialog)) d->processing_events = true;
}

void DGShowModelessDialog(int16_t dialog, int16_t refer) {
  auto call = dg_call(library_call::no_failure{}, "DGShowModelessDialog", dialog, refer);
  if (dialog_state* d = find_mut(dialog)) d->visible = true;
}

void DGHideModelessDialog(int16_t dialog) {
  auto call = dg_call(library_call::no_failure{}, "DGHideModelessDialog", dialog);
  if (dialog_state* d = find_mut(dialog)) d->visible = false;
}

// Closes modeless dialogs and palettes. An unknown id, a tab page or a dialog already closing is
// ignored in silence, while a modal dialog is reported as an error and left open.
void DGModelessClose(int16_t dialog) {
  auto call = dg_call(library_call::no_failure{}, "DGModelessClose", dialog);
  dialog_state* d = find_mut(dialog);
  if (!d || d->closing || d->kind == dialog_kind::page) return;
  if (d->kind == dialog_kind::modal) {
    error("DGModelessClose on the modal dialog " + std::to_string(dialog));
    return;
  }
  // Marked before the callback runs, so a nested DGModelessClose from its DG_MSG_CLOSE handler
  // stops at the first check instead of sending the message again.
  d->closing = true;
  DGDialCallBack cb = d->callback;
  DGUserData ud = d->user_data;
  {
    unwind_guard guard{dialog};
    call_back(cb, DG_MSG_CLOSE, dialog, 0, ud, 0);
    guard.armed = false;
  }
  finish(dialog);
}

void DGActivateModelessDialog(int16_t dialog) {
  auto call = dg_call(library_call::no_failure{}, "DGActivateModelessDialog", dialog);
}

// Does not interrupt the callback that calls it: DGModalDialog acts on the flag once control is
// back in its loop. Dialogs of other kinds are left alone.
void DGAbortModalDialog(int16_t dialog) {
  auto call = dg_call(library_call::no_failure{}, "DGAbortModalDialog", dialog);
  dialog_state* d = find_mut(dialog);
  if (d && d->kind == dialog_kind::modal) d->aborted = true;
}

int16_t DGIsModelessDialogVisible(int16_t dialog) {
  auto call = dg_call("DGIsModelessDialogVisible", dialog);
  if (call.failed()) return 0;
  dialog_state* d = find_mut(dialog);
  return d && d->visible ? 1 : 0;
}

void DGSetModelessDialogStatus(int16_t dialog, int16_t status) {
  auto call = dg_call(library_call::no_failure{}, "DGSetModelessDialogStatus", dialog, status);
  if (dialog_state* d = find_mut(dialog)) d->status = status;
}

int16_t DGGetModelessDialogStatus(int16_t dialog) {
  auto call = dg_call("DGGetModelessDialogStatus", dialog);
  if (call.failed()) return 0;
  dialog_state* d = find_mut(dialog);
  return d ? d->status : 0;
}

// Returns the id itself rather than 1: 3 for an open dialog 3, and 0 if it is not found.
int16_t DGIsDialogOpen(int16_t dialog) {
  auto call = dg_call("DGIsDialogOpen", dialog);
  if (call.failed()) return 0;
  return find_mut(dialog) ? dialog : 0;
}

int16_t DGTabControlGetTabPageId(int16_t dialog, int16_t tab_control, int16_t index) {
  auto call = dg_call("DGTabControlGetTabPageId", dialog, tab_control, index);
  if (call.failed()) return 0;
  dialog_state* d = find_mut(dialog);
  return d ? page_id(*d, tab_control, index) : 0;
}

int16_t DGAlert(int16_t kind, const char* title, const char* large_text, const char* small_text,
                const char* button1, const char* button2, const char* button3) {
  auto call = dg_call("DGAlert", kind, title, large_text, small_text, button1, button2, button3);
  if (call.failed()) return 0;
  std::vector<std::string> buttons;
  // Null buttons leave no gap, so positions can shift: with button2 null, button3 becomes the
  // second entry and is answered as 2.
  for (const char* b : {button1, button2, button3})
    if (b) buttons.emplace_back(b);
  return answer_alert(kind, title ? title : "", large_text ? large_text : "",
                      small_text ? std::optional<std::string>(small_text) : std::nullopt, buttons,
                      "");
}

// Takes one scripted answer from the front of the queue and returns a button number counted from
// 1. With nothing queued, or with an answer that fits no button, the result is 1; an answer that
// does not fit is still used up.
int16_t hostsim::dg::detail::answer_alert(int16_t kind, const std::string& title,
                                          const std::string& large_text,
                                          const std::optional<std::string>& small_text,
                                          const std::vector<std::string>& buttons,
                                          const std::string& source) {
  int16_t answer = 1;
  auto& q = st().alerts;
  if (!q.empty()) {
    alert_answer a = q.front();
    q.pop_front();
    // A button text takes precedence over the number, which is looked at only when the text is
    // empty.
    if (!a.text.empty()) {
      auto it = std::find(buttons.begin(), buttons.end(), a.text);
      if (it == buttons.end())
        error("alert without the button " + quoted(a.text));
      else
        answer = static_cast<int16_t>(it - buttons.begin() + 1);
    } else if (a.number < 1 ||
               a.number > static_cast<int16_t>(std::max<std::size_t>(buttons.size(), 1))) {
      // With two buttons 1 and 2 are accepted and 3 ends up here. An alert given no buttons still
      // accepts 1, because the upper bound is at least 1.
      error("alert without a button " + std::to_string(a.number));
    } else {
      answer = a.number;
    }
  }
  std::ostringstream out;
  out << "alert " << source
      << (kind == DG_ALERT_ERROR         ? "error"
          : kind == DG_ALERT_WARNING     ? "warning"
          : kind == DG_ALERT_INFORMATION ? "information"
                                         : std::to_string(kind))
      << " " << quoted(title) << ": " << quoted(large_text);
  if (small_text) out << " / " << quoted(*small_text);
  for (auto& b : buttons) out << " [" << b << "]";
  out << " -> " << answer;
  note(out.str(), "alert");
  return answer;
}
