/*
 * Keeps one record for each live block, keyed by the address its caller holds, and serves the
 * plain blocks, objects, handles and pointers of the host's memory library from malloc. An
 * allocation passes may_allocate, which counts it and lets a fault fail it, and is then entered by
 * track; a release goes through untrack, which checks address and kind before memory is freed.
 * Misuse is recorded in a list instead of crashing. The records, counters and last error sit in
 * one shared state without a lock, so calls must not run in parallel.
 */
#include "hostsim/core/memory.h"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "host/codes.h"
#include "host/lib/memory.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/library_call.h"

namespace hostsim::memory {
namespace {

struct state {
  // A handle is keyed by its master block, not by its data, so the key stays the same when the
  // data moves.
  std::map<const void*, block_info> blocks;
  std::vector<std::string> bad;
  uint64_t serial = 0;
  // Counts attempts, also those a fault failed, while serial counts only blocks that were tracked.
  uint64_t allocations = 0;
  uint64_t bytes_moved = 0;
  bool host_side = false;
  bool started = false;
  int32_t start_value = 0;
  HostErrCode last_error = 0;
};

// Built at first use, so an allocation made during static initialization finds it ready.
state& st() {
  static state s;
  return s;
}

std::string describe(const void* p) {
  std::ostringstream out;
  out << p;
  return out.str();
}

// One more allocation, the add-on's or the host's in its name; false when an allocation fault
// fails it.
bool may_allocate(const char* call) {
  auto& s = st();
  ++s.allocations;
  // A code fault leaves its own code as the last error; the other kinds leave the out-of-memory
  // code.
  if (const fault* f = faults::allocation(call)) {
    s.last_error = f->kind == fault_answer::code ? f->answer : host::err_memory_full;
    return false;
  }
  return true;
}

// The origin is fixed here by whether a host_side guard lives at this moment; who frees the block
// later doesn't matter.
void track(const void* p, std::size_t size, const char* kind) {
  auto& s = st();
  s.blocks[p] = block_info{p, size, s.host_side ? origin::host : origin::addon, kind, ++s.serial};
}

// Only takes the record away; the caller frees the memory, and only after a true. A wrong kind is
// refused like an unknown address, since the kinds are freed differently: a handle has two parts,
// the rest one.
bool untrack(const void* p, const char* kind) {
  auto& s = st();
  auto it = s.blocks.find(p);
  if (it == s.blocks.end() || it->second.kind != kind) {
    s.bad.push_back(std::string("release of a ") + kind + " that is not live: " + describe(p));
    return false;
  }
  s.blocks.erase(it);
  return true;
}

// The states an access brackets a handle with.
constexpr int32_t handle_locked = 1, handle_unlocked = 3;

// An allocation knows the flag 2 (the bytes cleared) and a reserved argument of 0; a caller that
// passes another has mistaken the call, which is refused and recorded.
bool known_allocation(const char* call, int32_t flags, int32_t reserved) {
  // Masking out 2 leaves 0 for the flags 0 and 2; flags of 3 leave 1 and are refused.
  if ((flags & ~2) == 0 && reserved == 0) return true;
  auto& s = st();
  s.bad.push_back(std::string(call) + " flags " + std::to_string(flags) + " (reserved " +
                  std::to_string(reserved) + ") are none the memory manager knows");
  s.last_error = host::err_bad_parameter;
  return false;
}

// A handle is a master pointer block pointing at a data block.
struct handle_block {
  // Must stay the first member: callers hold the handle as a char** and read the data pointer by
  // dereferencing it.
  char* data;
  // The size the caller asked for. It never exceeds capacity, and only the first size bytes count
  // as the handle's data.
  std::size_t size;
  int32_t state;
  std::size_t capacity;
};

handle_block* as_block(HostHandle h) { return reinterpret_cast<handle_block*>(h); }

}  // namespace

// Keeps the former value, so guards can nest and the inner one's end doesn't switch the outer one
// off.
host_side::host_side() : previous_(st().host_side) { st().host_side = true; }
host_side::~host_side() { st().host_side = previous_; }

std::vector<block_info> live() {
  std::vector<block_info> out;
  for (auto& [p, b] : st().blocks) out.push_back(b);
  // The map is ordered by address, which changes from run to run; the serial gives a stable order.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.serial < b.serial; });
  return out;
}

std::vector<block_info> live(origin from) {
  std::vector<block_info> out;
  for (auto& b : live())
    if (b.from == from) out.push_back(b);
  return out;
}

bool within_live_block(const void* start, uint64_t bytes) {
  const auto at = reinterpret_cast<uintptr_t>(start);
  for (auto& [p, b] : st().blocks) {
    uintptr_t begin = reinterpret_cast<uintptr_t>(p);
    uint64_t size = b.size;
    // The record's address is that of the master block, so the range to test comes from its data
    // pointer.
    if (b.kind == "handle") {
      begin = reinterpret_cast<uintptr_t>(
          as_block(reinterpret_cast<HostHandle>(const_cast<void*>(p)))->data);
      size = as_block(reinterpret_cast<HostHandle>(const_cast<void*>(p)))->size;
    }
    // Compares by subtraction, so a huge byte count can't wrap around. In a block of 100 bytes, a
    // start at offset 90 leaves 10: 10 bytes fit, 11 don't. Zero bytes at the very end still fit.
    if (at >= begin && at - begin <= size && bytes <= size - (at - begin)) return true;
  }
  return false;
}

// Looks the value up before reading through it, so a stray pointer is never dereferenced.
std::optional<uint64_t> live_handle_size(const void* handle) {
  auto it = st().blocks.find(handle);
  if (it == st().blocks.end() || it->second.kind != "handle") return std::nullopt;
  return as_block(reinterpret_cast<HostHandle>(const_cast<void*>(handle)))->size;
}

std::vector<std::string> bad_releases() { return st().bad; }
void fail_allocation(uint64_t nth) {
  // Always takes the former fault away first, so at most one set here is armed, and 0 only
  // disarms.
  faults::disarm(allocation_calls);
  if (nth)
    faults::arm({std::string(allocation_calls), std::nullopt, nth, host::err_memory_full,
                 fault_answer::out_of_memory});
}
uint64_t allocation_count() { return st().allocations; }
uint64_t bytes_moved() { return st().bytes_moved; }
bool manager_started() { return st().started; }
int32_t manager_start_value() { return st().start_value; }

void reset() {
  auto& s = st();
  for (auto& [p, b] : s.blocks) {
    // Handles have a data block from malloc and a master block from new, and each must go back the
    // way it came.
    if (b.kind == "handle") {
      auto* hb = reinterpret_cast<handle_block*>(const_cast<void*>(p));
      std::free(hb->data);
      delete hb;
    } else {
      std::free(const_cast<void*>(p));
    }
  }
  // Also sets the counters, the start value and the last error back, so serials begin at 1 again.
  s = state{};
}

void* allocate_block(std::size_t size) {
  if (!may_allocate("HostRoot_malloc")) return nullptr;
  // malloc(0) may answer null, which would look like a failure, so an empty block gets one byte.
  // It is still recorded with size 0.
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  track(p, size, "block");
  st().last_error = 0;
  return p;
}

void* reallocate_block(void* block, std::size_t size) {
  if (!block) return allocate_block(size);
  auto& s = st();
  auto it = s.blocks.find(block);
  // Checked before the fault registry is asked, so a bad reallocation isn't counted as an
  // allocation.
  if (it == s.blocks.end() || it->second.kind != "block") {
    s.bad.push_back("reallocation of a block that is not live: " + describe(block));
    return nullptr;
  }
  // Fails before realloc is called, so the old block and its record stay valid.
  if (!may_allocate("HostRoot_realloc")) return nullptr;
  void* p = std::realloc(block, size ? size : 1);
  if (!p) return nullptr;
  // Only address and size change: the block keeps its serial and origin, so a leak report names
  // the first allocation.
  block_info info = it->second;
  s.blocks.erase(it);
  info.address = p;
  info.size = size;
  s.blocks[p] = info;
  s.last_error = 0;
  return p;
}

bool free_block(void* block) {
  if (!block) return true;
  if (!untrack(block, "block")) return false;
  std::free(block);
  return true;
}

}  // namespace hostsim::memory

using namespace hostsim::memory;

void MemoryManagerStart(int32_t value) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "MemoryManagerStart", value);
  st().started = true;
  st().start_value = value;
}

// Frees after the end stay legal: the application deletes its tasks at unload, after free_data.
void MemoryManagerEnd() {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "MemoryManagerEnd");
  st().started = false;
}

// Its only failure is the out-of-memory exception, whatever the fault's code.
void* HostMemAllocate(std::size_t size) {
  hostsim::library_call call("HostMemAllocate", size);
  // A fault on the call itself ends here before the allocation is counted; otherwise may_allocate
  // counts it and can still fail it.
  if (call.failed() || !may_allocate("HostMemAllocate")) throw host::out_of_memory();
  void* p = std::malloc(size ? size : 1);
  if (!p) throw host::out_of_memory();
  track(p, size, "object");
  return p;
}

void HostMemFree(void* block) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "HostMemFree", block);
  if (!block) return;
  // A block that is not live is recorded as a bad release and not freed, so a double free leaves
  // the heap intact.
  if (untrack(block, "object")) std::free(block);
}

HostHandle BMAllocateHandle(int32_t size, int32_t flags, int32_t reserved) {
  hostsim::library_call call("BMAllocateHandle", size, flags, reserved);
  if (call.failed()) {
    st().last_error = call.code();
    return nullptr;
  }
  if (!known_allocation("BMAllocateHandle", flags, reserved)) return nullptr;
  // A negative size is refused before may_allocate, so it isn't counted and doesn't use up an
  // armed fault.
  if (size < 0 || !may_allocate("BMAllocateHandle")) {
    if (size < 0) st().last_error = host::err_memory_full;
    return nullptr;
  }
  auto* hb = new handle_block{static_cast<char*>(std::malloc(size ? size : 1)),
                              static_cast<std::size_t>(size), 0, static_cast<std::size_t>(size)};
  if (flags & 2) std::memset(hb->data, 0, size ? size : 1);
  track(hb, size, "handle");
  st().last_error = 0;
  return reinterpret_cast<HostHandle>(hb);
}

HostHandle BMReallocHandle(HostHandle h, int32_t size, int32_t flags, int32_t reserved) {
  hostsim::library_call call("BMReallocHandle", h, size, flags, reserved);
  if (call.failed()) {
    st().last_error = call.code();
    return nullptr;
  }
  // A null or unknown handle is refused here and, unlike in BMKillHandle, not recorded as a bad
  // release.
  if (!h || size < 0 || !st().blocks.count(h)) {
    st().last_error = host::err_bad_parameter;
    return nullptr;
  }
  if (!known_allocation("BMReallocHandle", flags, reserved)) return nullptr;
  // The block grows geometrically inside the host: what a handle that grows step by step costs
  // is the add-on's calls, not the host's copying.
  auto* hb = as_block(h);
  const auto wanted = static_cast<std::size_t>(size);
  // With a capacity of 100, asking for 101 moves the data to a block of 200, and asking for 150
  // next only changes the size. Shrinking never gives capacity back, which cut_short relies on.
  if (wanted > hb->capacity) {
    const std::size_t capacity = std::max(wanted, 2 * hb->capacity);
    char* data = static_cast<char*>(std::realloc(hb->data, capacity ? capacity : 1));
    if (!data) return nullptr;
    // Counts the old size, the bytes worth copying, and not the new capacity.
    st().bytes_moved += hb->size;
    hb->data = data;
    hb->capacity = capacity;
  }
  // Clears from the old size, not from the old capacity: after a shrink the bytes in between still
  // hold old data.
  if ((flags & 2) && wanted > hb->size) std::memset(hb->data + hb->size, 0, wanted - hb->size);
  hb->size = size;
  // The record repeats the size, so both must change together, or leak reports and handle sizes
  // would disagree.
  st().blocks[h].size = size;
  st().last_error = 0;
  // The master block stays in place, so the caller's handle is still valid; a data pointer read
  // from it earlier may not be.
  return h;
}

namespace hostsim::memory {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// GCC tells of the address sanitizer by a macro, Clang by __has_feature.
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif
}  // namespace

// Cuts only: a negative size, or one not below the present size, gives the handle back unchanged.
// The caller must go on with the answer, since the filled handle may be gone.
char** cut_short(char** filled, int32_t size) {
  if (!filled || size < 0 || int64_t(size) >= int64_t(BMGetHandleSize(filled))) return filled;
  // The size drops within the capacity, so nothing moves: a list of 160 bytes cut to 96 keeps its
  // last 64 behind the end.
  if (!sanitized) return BMReallocHandle(filled, size, 0, 0);
  HostHandle exact = BMAllocateHandle(size, 0, 0);
  if (exact && size) std::memcpy(*exact, *filled, std::size_t(size));
  // Released whether or not the copy was had, so the caller never has two handles to look after.
  BMKillHandle(&filled);
  return exact;
}

}  // namespace hostsim::memory

HostErrCode BMKillHandle(HostHandle* h) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "BMKillHandle", h);
  if (!h || !*h) return 0;
  // The caller's variable is set to null even when the handle was not live; a second release
  // through a copy of it is recorded here.
  if (untrack(*h, "handle")) {
    auto* hb = as_block(*h);
    std::free(hb->data);
    delete hb;
  }
  *h = nullptr;
  return 0;
}

int32_t BMGetHandleSize(HostHandle h) {
  hostsim::library_call call("BMGetHandleSize", h);
  if (call.failed()) return 0;
  // Zero is also the size of an empty handle, so the answer alone doesn't tell that from an
  // unknown one.
  if (!h || !st().blocks.count(h)) return 0;
  return static_cast<int32_t>(as_block(h)->size);
}

HostErrCode BMModifyHandleState(HostHandle h, int32_t state, int32_t reserved) {
  hostsim::library_call call("BMModifyHandleState", h, state, reserved);
  if (call.failed()) return call.code();
  if (!h || !st().blocks.count(h)) return host::err_bad_parameter;
  // A state other than the two known ones is recorded besides being refused, and the handle keeps
  // its state.
  if ((state != handle_locked && state != handle_unlocked) || reserved != 0) {
    st().bad.push_back("handle state " + std::to_string(state) + " (reserved " +
                       std::to_string(reserved) + ") is none the memory manager knows");
    return host::err_bad_parameter;
  }
  as_block(h)->state = state;
  return 0;
}

HostErrCode BMHandleToHandle(HostHandle source, HostHandle* copy) {
  hostsim::library_call call("BMHandleToHandle", source, copy);
  // The copy is set to null before the other checks, so after a failure the caller holds no stale
  // handle.
  if (!copy) return host::err_bad_parameter;
  *copy = nullptr;
  if (call.failed()) return call.code();
  if (!source || !st().blocks.count(source)) return host::err_bad_parameter;
  auto size = static_cast<int32_t>(as_block(source)->size);
  // Called inside this call, so it skips the fault registry's entry, but it still counts as an
  // allocation and an allocation fault can fail it. BMError then gives the code that fault left.
  HostHandle h = BMAllocateHandle(size, 0, 0);
  if (!h) return BMError();
  std::memcpy(*h, *source, size);
  *copy = h;
  return 0;
}

HostPtr BMAllocatePtr(int32_t size, int32_t flags, int32_t reserved) {
  hostsim::library_call call("BMAllocatePtr", size, flags, reserved);
  if (call.failed()) {
    st().last_error = call.code();
    return nullptr;
  }
  if (!known_allocation("BMAllocatePtr", flags, reserved)) return nullptr;
  // As with handles, a negative size fails without being counted.
  if (size < 0 || !may_allocate("BMAllocatePtr")) {
    if (size < 0) st().last_error = host::err_memory_full;
    return nullptr;
  }
  auto* p = static_cast<char*>(std::malloc(size ? size : 1));
  if (flags & 2) std::memset(p, 0, size ? size : 1);
  track(p, size, "pointer");
  st().last_error = 0;
  return p;
}

HostErrCode BMKillPtr(HostPtr* p) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "BMKillPtr", p);
  if (!p || !*p) return 0;
  if (untrack(*p, "pointer")) std::free(*p);
  *p = nullptr;
  return 0;
}

int32_t BMGetPtrSize(HostPtr p) {
  hostsim::library_call call("BMGetPtrSize", p);
  if (call.failed()) return 0;
  auto it = st().blocks.find(p);
  // Looks up the address only, so a live block of another kind answers its size as well.
  return it == st().blocks.end() ? 0 : static_cast<int32_t>(it->second.size);
}

HostErrCode BMError() {
  hostsim::library_call call("BMError");
  if (call.failed()) return call.code();
  // Successful allocations set this to 0, while releases and size queries leave it, so it can be
  // read after them.
  return st().last_error;
}
