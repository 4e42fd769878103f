/*
 * Drives the host's process window by four-character calls, keeping only the phase prefix and
 * whether the window is open.
 */
#include "framework/app/progress.h"

#include <utility>

#include "host/forwarders.h"
#include "host/quiet_call.h"

namespace Archi_frame {

Archi_progress::~Archi_progress() {
  // Made with 0 exceptions under way, the record closes the window only if the count is now 1 or
  // more; a normal exit compares 0 with 0 and returns.
  if (!open_ || !close_on_destruction_ || std::uncaught_exceptions() <= unwinding_) return;
  host::call_quietly([this] { close(); });
}

void Archi_progress::open(std::string title, int16_t phase_count) {
  prefix_.clear();
  host_interface_call('IPWD', const_cast<char*>(title.c_str()), &phase_count, nullptr);
  open_ = true;
}

void Archi_progress::close() {
  // Cleared before the call, so that if it throws, the destructor does not close again.
  open_ = false;
  host_interface_call('CPWD', nullptr, nullptr, nullptr);
}

void Archi_progress::set_phase(std::string text, int32_t maximum) {
  std::string shown = prefix_ + text;
  host_interface_call('SPRP', const_cast<char*>(shown.c_str()), &maximum, nullptr);
}

void Archi_progress::set_value(int32_t value) {
  host_interface_call('IPRV', &value, nullptr, nullptr);
}

bool Archi_progress::cancelled() {
  return host_interface_call('CANC', nullptr, nullptr, nullptr) == host::err_cancel;
}

void Archi_progress::set_prefix(std::string text) {
  prefix_ = text.empty() ? std::string() : std::move(text) + " ";
}

}  // namespace Archi_frame
