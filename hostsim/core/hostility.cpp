// Hostility: absent slots, faults answered instead of the host's work, processor faults. The
// faults themselves live in the one registry (hostsim/core/faults.h).
#include <cstdio>
#include <stdexcept>

#include "hostsim/core/dispatch.h"

#include "hostsim/core/faults.h"
#include "hostsim/core/host.h"
#include "hostsim/core/library_call.h"
#include "hostsim/system/windows.h"

namespace hostsim {

void Host::make_absent(std::string_view op) {
  if (handle_) throw std::logic_error("make_absent after load: the add-on has its table already");
  int32_t s = host::slot_of(op);
  if (!s) throw std::invalid_argument("no such operation: " + std::string(op));
  table_[s] = nullptr;
}

void Host::inject(fault f) { faults::arm(std::move(f)); }

void Host::clear_faults() { faults::disarm(); }

void Host::set_family_handler(std::string_view family, host::fourcc code, family_handler handler) {
  int32_t s = host::slot_of(family);
  if (!is_family(s))
    throw std::invalid_argument("not a four-character-code family: " + std::string(family));
  family_handlers_[{s, code}] = std::move(handler);
}

void Host::raise_processor_fault(processor_fault f) {
  faults::disarm_unspent(fault_answer::processor_fault);
  faults::arm({f.op, f.code, 1, int32_t(f.fault_code), fault_answer::processor_fault});
}

bool Host::processor_fault_pending() const { return faults::armed_processor_fault(); }

std::vector<fault> Host::unfired_faults() const { return faults::unfired(); }

// A plain call of the translator from inside the call: its exception unwinds from here back into
// the add-on, as a translated fault would on the platform.
void Host::fault_in_call(uint32_t fault_code, std::string_view call) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", fault_code);
  say("fault", std::string("processor fault ") + code + " in " + std::string(call));
  if (auto translator = windows::installed_translator()) translator(fault_code, nullptr);
  throw unhandled_processor_fault{fault_code};
}

void library_processor_fault(uint32_t code, const char* call) {
  Host* h = Host::current();
  if (!h) throw unhandled_processor_fault{code};
  h->fault_in_call(code, call);
}

bool library_call_in_callback() {
  Host* h = Host::current();
  return h && h->in_callback();
}

}  // namespace hostsim
