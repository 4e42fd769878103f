/*
 * Adds a map of kept definitions in front of the library's own lookup; callers get either the kept
 * object or a clone of it.
 */
#include "framework/library/lib_cache.h"

namespace Archi_frame {

Archi_lib_cache::~Archi_lib_cache() { clear(); }

std::unique_ptr<Archi_libpart_definition> Archi_lib_cache::definition(uint32_t index) {
  const Archi_libpart_definition* kept = cached_definition(index);
  return kept ? kept->clone() : nullptr;
}

Archi_libpart_definition* Archi_lib_cache::cached_definition(uint32_t index) {
  auto it = cache_.find(index);
  if (it != cache_.end()) return it->second.get();
  // The qualified name calls the base class directly; a virtual call would come back here through
  // definition and never end.
  auto made = Archi_library::definition(index);
  if (!made) return nullptr;
  return cache_.emplace(index, std::move(made)).first->second.get();
}

}  // namespace Archi_frame
