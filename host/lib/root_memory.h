// The host's plain memory blocks (root library): allocation, growth and release. Declared here
// under the names the add-on uses; the host (here: hostsim) implements them.
#pragma once
#include <cstddef>

#include "host/lib/memory.h"

// A block of the size, or null when the host has no memory for it.
HOST_LIB void* HostRoot_malloc(std::size_t size);
// The block grown or shrunk to the size, its bytes kept; null when the host cannot, and then the
// block stays as it was. A null block allocates.
HOST_LIB void* HostRoot_realloc(void* block, std::size_t size);
HOST_LIB void HostRoot_free(void* block);
