// Makes the add-on's own resource module active until the owner's explicit restore(), which makes
// the module that was active before active again. While an exception passes, the scope restores
// it itself, through the path that cannot throw (host/quiet_call.h): that exception stays the
// one the user hears of.
#pragma once
#include <cstdint>
#include <exception>

#include "host/forwarders.h"
#include "host/quiet_call.h"

namespace Archi_frame {

class Archi_resource_scope {
 public:
  Archi_resource_scope()
      : previous_(host_resource_module_activate()), unwinding_(std::uncaught_exceptions()) {}
  // Calls the host only while an exception unwinds.
  ~Archi_resource_scope() {
    if (restored_ || std::uncaught_exceptions() <= unwinding_) return;
    restored_ = true;
    host::call_quietly([this] { host_resource_module_restore(previous_); });
  }
  Archi_resource_scope(const Archi_resource_scope&) = delete;
  Archi_resource_scope& operator=(const Archi_resource_scope&) = delete;

  // Once; a failure here travels, and the module counts as restored.
  void restore() {
    if (restored_) return;
    restored_ = true;
    host_resource_module_restore(previous_);
  }

 private:
  int32_t previous_;
  int unwinding_;  // exceptions under way when the scope began
  bool restored_ = false;
};

}  // namespace Archi_frame
