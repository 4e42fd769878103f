// The library cache: keeps the definition it has made for each library index.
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
  // Deletes every cached definition.
  ~Archi_lib_cache() override;

  void clear() { cache_.clear(); }
  std::size_t cached_count() const { return cache_.size(); }

 private:
  std::map<uint32_t, std::unique_ptr<Archi_libpart_definition>> cache_;
};

}  // namespace Archi_frame
