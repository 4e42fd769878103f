/*
 * Releases the handles of a definition record through the host, and frees them directly when that
 * fails.
 */
#include "framework/library/attribute_definitions.h"

#include "framework/base/host_handle.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"
#include "host/quiet_call.h"

namespace Archi_frame {

namespace ad = host::attribute_definitions;

void release_attribute_definitions(void* definitions) noexcept {
  // Starts as an error, so a call that ends without an answer still gets the handles freed below.
  int32_t answer = host::err_generic;
  host::release_quietly([&] { answer = host_dispose_attribute_definitions(definitions); });
  if (answer == host::no_error) return;
  for (HostHandle handle :
       {host::read<ad::skins>(definitions), host::read<ad::layer_states>(definitions)})
    kill_handle(handle);
  // Cleared so that a later release finds no freed handle.
  host::write<ad::skins>(definitions, nullptr);
  host::write<ad::layer_states>(definitions, nullptr);
}

}  // namespace Archi_frame
