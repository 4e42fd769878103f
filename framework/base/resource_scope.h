// Makes the add-on's own resource module active for as long as it lives, and restores the module
// that was active before on every way out.
#pragma once
#include <cstdint>

#include "host/forwarders.h"

namespace Archi_frame {

class Archi_resource_scope {
 public:
  Archi_resource_scope() : previous_(host_resource_module_activate()) {}
  ~Archi_resource_scope() { host_resource_module_restore(previous_); }
  Archi_resource_scope(const Archi_resource_scope&) = delete;
  Archi_resource_scope& operator=(const Archi_resource_scope&) = delete;

 private:
  int32_t previous_;
};

}  // namespace Archi_frame
