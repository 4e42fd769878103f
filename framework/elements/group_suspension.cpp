/*
 * Reads the host's suspension flag and toggles it on a mismatch; after a failed read, asking for
 * false succeeds without a toggle.
 */
#include "framework/elements/group_suspension.h"

#include "host/forwarders.h"

namespace Archi_frame {

bool group_suspension() {
  unsigned char suspended = 0;
  if (host_environment_call('ISSG', &suspended, nullptr, nullptr) != host::no_error) return false;
  return suspended != 0;
}

bool set_group_suspension(bool wanted) {
  if (group_suspension() == wanted) return true;
  return host_element_tool(nullptr, 0, 'SUSP', nullptr) == host::no_error;
}

}  // namespace Archi_frame
