/*
 * Frees one host handle; the caller's own copy is not nulled afterwards.
 */
#include "framework/base/memory_handles.h"

namespace Archi_frame {

void kill_handle(GSHandle handle) {
  if (handle) BMKillHandle(&handle);
}

}  // namespace Archi_frame
