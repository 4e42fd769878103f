/*
 * Answers a tool's settings dialog from a queue and lets accepted changes alter the host's
 * defaults. The handler checks the tool type, takes the next answer, passes an ok to accept, then
 * records the outcome in the history and the transcript. Queue and history are shared by all
 * hosts, and install clears both, so answers must be queued after it.
 */
#include "hostsim/dialogs/settings_dialog.h"

#include <cstring>
#include <deque>
#include <sstream>

#include "host/codes.h"
#include "host/element_records.h"
#include "host/settings_records.h"
#include "hostsim/core/host.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim::settings_dialog {
namespace {

struct state {
  std::deque<answer> scripts;
  std::vector<opened> history;
};

state& st() {
  static state s;
  return s;
}

std::string shown_variation(uint32_t variation) {
  char c[4];
  static_assert(sizeof c == sizeof variation);
  std::memcpy(c, &variation, sizeof c);
  std::string text;
  // The bytes are read from last to first, which on a little-endian machine puts the highest byte
  // first: 0x41424300 shows as 'ABC?', the zero byte being unprintable.
  for (int i = 3; i >= 0; --i) text += (c[i] >= 32 && c[i] < 127) ? c[i] : '?';
  return "'" + text + "'";
}

// The scripted changes into the tool's defaults; a parameter the defaults lack is a problem of
// the test, not a change.
void accept(Host& h, uint32_t type, uint32_t variation, const answer& a) {
  element_store& store = h.elements();
  // A reference, so the layer set below changes the store's own record and later requests start
  // from it.
  host::element_record& defaults = store.defaults(type, variation);
  if (a.layer) defaults.set<hostsim::layout::element_header::layer>(*a.layer);
  if (a.parameters.empty()) return;
  memo_parts& parts = store.default_memo(type, variation);
  parameter_list list = kept_parameters(parts);
  for (const auto& [name, value] : a.parameters) {
    const stored_parameter* p = find_parameter(list, name);
    if (!p) {
      h.report_problem("settings dialog: the defaults have no parameter " + name);
      continue;
    }
    // find_parameter gives a read-only pointer into the list; its distance from the start is the
    // index of the writable entry.
    list[std::size_t(p - list.data())].record.set<hostsim::layout::parameter::number>(value);
  }
  // Names that were found are kept even if others were reported as missing.
  keep_parameter_list(list, parts);
}

}  // namespace

void script(answer a) { st().scripts.push_back(std::move(a)); }
std::size_t pending() { return st().scripts.size(); }
const std::vector<opened>& history() { return st().history; }

void install(Host& host) {
  st() = state{};
  host.set_family_handler(
      "interface_call", host::settings_dialog_code, [&host](void* p1, void*, void*) {
        if (!p1) return host::err_bad_parameter;
        const host::settings_dialog_record rec(p1);
        const uint32_t type = rec.get<hostsim::layout::settings_dialog::type>();
        const uint32_t variation = rec.get<hostsim::layout::settings_dialog::variation>();
        // An unknown type is refused before the queue is touched, so the answer waits for the next
        // dialog.
        if (!element_store::known_type(type)) return host::err_bad_parameter;
        const std::string tool = "type " + std::to_string(type) + " " + shown_variation(variation);
        answer a;
        if (st().scripts.empty()) {
          // A missing script is reported as a problem, then played as a cancel.
          host.report_problem("settings dialog of " + tool + " opened without a scripted answer");
          a.what = answer::kind::cancel;
        } else {
          a = st().scripts.front();
          st().scripts.pop_front();
        }
        int32_t code = host::no_error;
        std::string shown = "ok";
        switch (a.what) {
          case answer::kind::ok:
            accept(host, type, variation, a);
            if (a.layer) shown += ", layer " + std::to_string(*a.layer);
            // The transcript lists the changes asked for, including a parameter that accept could
            // not find.
            for (const auto& [name, value] : a.parameters) {
              std::ostringstream v;
              v << value;
              shown += ", " + name + " = " + v.str();
            }
            break;
          case answer::kind::cancel:
            code = host::err_cancel;
            shown = "cancelled";
            break;
          case answer::kind::error:
            // An error answer with code 0 would read as success, so it becomes the bad parameter
            // code.
            code = a.code ? a.code : host::err_bad_parameter;
            shown = "failed";
            break;
        }
        st().history.push_back({type, variation, code});
        host.add_to_transcript("dialog", "settings of " + tool + ": " + shown);
        return code;
      });
}

}  // namespace hostsim::settings_dialog
