// Host memory handles the framework is handed and must free.
#pragma once
#include "host/lib/memory.h"

namespace Archi_frame {

// Frees a host memory handle (BMKillHandle); a null handle is left alone.
void kill_handle(GSHandle handle);

}  // namespace Archi_frame
