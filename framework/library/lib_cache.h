// The library cache: a library that keeps the definition it has made for each library index
// and answers the kept object from then on.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "framework/library/library.h"

namespace Archi_frame {

class Archi_lib_cache : public Archi_library {
 public:
  explicit Archi_lib_cache(Archi_project* project) : Archi_library(project) {}
  Archi_lib_cache() = default;
  // Deletes every kept definition.
  ~Archi_lib_cache() override;

  // A clone of the kept definition, owned by the caller; null when none can be made.
  std::unique_ptr<Archi_libpart_definition> definition(uint32_t index) override;
  // The kept definition, made and kept on a miss; the cache owns it until the index is dropped
  // or the cache cleared. Null, and nothing kept, when the library cannot make one.
  virtual Archi_libpart_definition* cached_definition(uint32_t index);

  void drop(uint32_t index) { cache_.erase(index); }
  void clear() { cache_.clear(); }
  std::size_t cached_count() const { return cache_.size(); }

 private:
  std::map<uint32_t, std::unique_ptr<Archi_libpart_definition>> cache_;
};

}  // namespace Archi_frame
