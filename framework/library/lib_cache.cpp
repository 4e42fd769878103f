#include "framework/library/lib_cache.h"

namespace Archi_frame {

Archi_lib_cache::~Archi_lib_cache() { clear(); }

}  // namespace Archi_frame
