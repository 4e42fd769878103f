// A host handle holding a copy of some bytes, as a host hands over the arrays of a record a test
// writes directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/lib/memory.h"

namespace testkit {

inline HostHandle handle_of(const void* bytes, std::size_t size) {
  HostHandle h = BMAllocateHandle(static_cast<int32_t>(size), 2, 0);
  if (h && size) std::memcpy(*h, bytes, size);
  return h;
}

}  // namespace testkit
