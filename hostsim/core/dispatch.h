// The simulated host's side of the operation table: one stub per operation of host/ops.def,
// through which every slot call passes (faults, the call log, the token check, then the host).
#pragma once
#include <cstdint>

#include "host/ops.h"

namespace hostsim {

// Puts the stub of every operation into its slot.
void install_stubs(host::operation_table& table);

// The four-character-code families: database_call ... action_call.
constexpr bool is_family(int32_t s) {
  return s == int32_t(host::slot::database_call) || s == int32_t(host::slot::environment_call) ||
         s == int32_t(host::slot::interface_call) || s == int32_t(host::slot::utility_call) ||
         s == int32_t(host::slot::action_call);
}

}  // namespace hostsim
