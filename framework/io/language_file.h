// The add-on's language file. The application creates it on first request and owns it; reading
// the file comes with the file services.
#pragma once
#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_language_file : public host::host_allocated {
 public:
  Archi_language_file() {}
};

}  // namespace Archi_frame
