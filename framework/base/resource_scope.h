// Makes the add-on's own resource module active until the owner's explicit restore(), which makes
// the module that was active before active again. While an exception passes, the scope restores
// it itself and keeps that exception: a failing restore is swallowed there.
#pragma once
#include <cstdint>
#include <exception>

#include "host/forwarders.h"

namespace Archi_frame {

class Archi_resource_scope {
 public:
  Archi_resource_scope()
      : previous_(host_resource_module_activate()), unwinding_(std::uncaught_exceptions()) {}
  // Calls the host only while an exception unwinds.
  ~Archi_resource_scope() {
    if (restored_ || std::uncaught_exceptions() <= unwinding_) return;
    restored_ = true;
    try {
      host_resource_module_restore(previous_);
    } catch (...) {
      // The failure already under way is the one the user hears of.
    }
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
