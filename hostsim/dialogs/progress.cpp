/*
 * Keeps one process window's state and drives it through five interface codes. The expected order
 * is open, then for each phase a start followed by advances, then close; a call that needs an open
 * window or a missing argument is refused without changing the state or the transcript. The state
 * is shared by all hosts and outlives them until reset.
 */
#include "hostsim/dialogs/progress.h"

#include <algorithm>

#include "host/codes.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/core/host.h"

namespace hostsim::progress {
namespace {

state& st() {
  static state s;
  return s;
}

std::string text_of(const void* p) { return p ? cp1252::to_utf8(static_cast<const char*>(p)) : ""; }

}  // namespace

const state& current() { return st(); }
// A request made before the window opens is lost, because opening builds a fresh state.
void request_cancel() { st().cancel_requested = true; }
void reset() { st() = state{}; }

void install(Host& h) {
  h.set_family_handler("interface_call", 'IPWD', [&h](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    auto& s = st();
    // A second open replaces the window: there is only one.
    s = state{true,        text_of(p1), *static_cast<int16_t*>(p2), 0, "", 0, 0, false,
              s.opens + 1, s.closes};
    h.add_to_transcript("progress",
                        "open \"" + s.title + "\", " + std::to_string(s.phases) + " phases");
    return host::no_error;
  });
  h.set_family_handler("interface_call", 'SPRP', [&h](void* p1, void* p2, void*) {
    auto& s = st();
    if (!s.open || !p1 || !p2) return host::err_bad_parameter;
    // The number of phases announced at opening is not enforced here.
    ++s.phase;
    s.phase_text = text_of(p1);
    s.maximum = *static_cast<int32_t*>(p2);
    s.position = 0;
    h.add_to_transcript("progress", "phase " + std::to_string(s.phase) + " \"" + s.phase_text +
                                        "\", maximum " + std::to_string(s.maximum));
    return host::no_error;
  });
  // The value advances the bar; the bar stops at the phase's maximum.
  h.set_family_handler("interface_call", 'IPRV', [&h](void* p1, void*, void*) {
    auto& s = st();
    if (!s.open || !p1) return host::err_bad_parameter;
    int32_t by = *static_cast<int32_t*>(p1);
    // At 8 of 10, an advance by 5 stops at 10, though the transcript still shows +5. A negative
    // maximum counts as 0, so the clamp's bounds stay in order.
    s.position = std::clamp(s.position + by, 0, std::max(s.maximum, 0));
    h.add_to_transcript("progress", "value +" + std::to_string(by) + ", " +
                                        std::to_string(s.position) + " of " +
                                        std::to_string(s.maximum));
    return host::no_error;
  });
  h.set_family_handler("interface_call", 'CPWD', [&h](void*, void*, void*) {
    auto& s = st();
    if (!s.open) return host::err_bad_parameter;
    // Title, phase and position remain readable through current after closing.
    s.open = false;
    s.cancel_requested = false;
    ++s.closes;
    h.add_to_transcript("progress", "close \"" + s.title + "\"");
    return host::no_error;
  });
  h.set_family_handler("interface_call", 'CANC', [&h](void*, void*, void*) {
    auto& s = st();
    // Asking does not use up the request, so repeated questions get the same answer.
    bool cancel = s.open && s.cancel_requested;
    h.add_to_transcript("progress", std::string("cancel asked: ") + (cancel ? "yes" : "no"));
    return cancel ? host::err_cancel : host::no_error;
  });
}

}  // namespace hostsim::progress
