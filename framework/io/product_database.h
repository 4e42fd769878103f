// The project's product database, kept in the project's add-on data. The project context owns
// it; reading and writing the records come with the file services.
#pragma once
#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_product_database : public host::host_allocated {
 public:
  Archi_product_database() = default;
  Archi_product_database(const Archi_product_database&) = delete;
  Archi_product_database& operator=(const Archi_product_database&) = delete;
};

}  // namespace Archi_frame
