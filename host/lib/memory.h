// The host's memory library: the memory manager, relocatable handles and plain blocks.
// Declared here under the names the add-on uses; the host (here: hostsim) implements them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "host/quiet_call.h"

using HostHandle = char**;
using HostPtr = char*;
using HostErrCode = int32_t;

namespace host {

// What host-memory allocation throws when the memory is exhausted.
class out_of_memory : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "Host memory manager: out of memory."; }
};

}  // namespace host

#define HOST_LIB __attribute__((visibility("default")))

// The memory manager is started by the application with a value (64 here) and ended at exit.
HOST_LIB void MemoryManagerStart(int32_t value);
HOST_LIB void MemoryManagerEnd();

// Host-memory allocation for objects the add-on creates (tasks, the project context ...):
// throws host::out_of_memory on failure, never answers null.
HOST_LIB void* HostMemAllocate(std::size_t size);
HOST_LIB void HostMemFree(void* block);

// Handles. Flags: 2 clears the block. States for BMModifyHandleState: 1 locks, 3 unlocks.
HOST_LIB HostHandle BMAllocateHandle(int32_t size, int32_t flags, int32_t reserved);
HOST_LIB HostHandle BMReallocHandle(HostHandle handle, int32_t size, int32_t flags,
                                    int32_t reserved);
HOST_LIB HostErrCode BMKillHandle(HostHandle* handle);
HOST_LIB int32_t BMGetHandleSize(HostHandle handle);
HOST_LIB HostErrCode BMModifyHandleState(HostHandle handle, int32_t state, int32_t reserved);
HOST_LIB HostErrCode BMHandleToHandle(HostHandle source, HostHandle* copy);
HOST_LIB HostPtr BMAllocatePtr(int32_t size, int32_t flags, int32_t reserved);
HOST_LIB HostErrCode BMKillPtr(HostPtr* block);
HOST_LIB int32_t BMGetPtrSize(HostPtr block);
// The code of the last failed memory call, 0 after a success.
HOST_LIB HostErrCode BMError();

namespace host {

// Base of objects whose memory comes from the host memory manager. The std::nothrow form answers
// null where the plain one raises the host's out-of-memory exception.
struct host_allocated {
  static void* operator new(std::size_t size) { return HostMemAllocate(size); }
  // A delete may not throw: the free is a release (host/quiet_call.h).
  static void operator delete(void* block) noexcept {
    release_quietly([block] { HostMemFree(block); });
  }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
      return HostMemAllocate(size);
    } catch (...) {
      return nullptr;
    }
  }
  static void operator delete(void* block, const std::nothrow_t&) noexcept {
    release_quietly([block] { HostMemFree(block); });
  }
};

}  // namespace host
