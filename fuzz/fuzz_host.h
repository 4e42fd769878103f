// What the harnesses over the simulated host share: the add-on's forwarders pointed at a host,
// and the check that whatever the host handed over was released once.
#pragma once
#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"

namespace fuzz_host {

inline void connect(hostsim::Host& h) {
  host::import_table(h.table().data());
  host::set_token(h.token());
}

inline void trap_unless_released() {
  if (!hostsim::memory::live(hostsim::memory::origin::addon).empty()) __builtin_trap();
  if (!hostsim::memory::bad_releases().empty()) __builtin_trap();
}

}  // namespace fuzz_host
