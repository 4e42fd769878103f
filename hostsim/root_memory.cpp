/*
 * Stands in for the host's root memory functions by passing each call on to hostsim::memory, and
 * makes chosen allocations fail by returning null. Calls and faults are kept per function in one
 * shared state. fail_call arms a fault, may_run counts the call and decides whether it goes
 * through, and reset clears counts and faults together.
 */
#include "hostsim/root_memory.h"

#include <stdexcept>
#include <string>

#include "host/lib/root_memory.h"
#include "hostsim/memory.h"

namespace hostsim::root_memory {
namespace {

struct function_state {
  uint64_t calls = 0;
  bool armed = false;
  uint64_t fail_at = 0;  // 0 while armed: every call
};

struct state {
  function_state malloc_fn, realloc_fn;
};

state& st() {
  static state s;
  return s;
}

function_state& of(std::string_view function) {
  if (function == "GS_malloc") return st().malloc_fn;
  if (function == "GS_realloc") return st().realloc_fn;
  throw std::invalid_argument("no such root memory function: " + std::string(function));
}

// One more call; false when it is the one chosen to fail.
bool may_run(function_state& f) {
  // Counted before the fault is looked at, so refused calls count too.
  ++f.calls;
  if (!f.armed) return true;
  if (f.fail_at == 0) return false;
  if (f.calls != f.fail_at) return true;
  // A numbered fault disarms itself after one refusal, while fail_at 0 keeps refusing until it is
  // cleared or replaced.
  f.armed = false;
  return false;
}

}  // namespace

void fail_call(std::string_view function, uint64_t nth) {
  auto& f = of(function);
  f.armed = true;
  // nth counts from now: after 3 calls, nth 2 refuses call 5.
  f.fail_at = nth ? f.calls + nth : 0;
}

void clear_faults() {
  st().malloc_fn.armed = false;
  st().realloc_fn.armed = false;
}

uint64_t calls(std::string_view function) { return of(function).calls; }

void reset() { st() = state{}; }

}  // namespace hostsim::root_memory

using namespace hostsim::root_memory;

void* GS_malloc(std::size_t size) {
  if (!may_run(st().malloc_fn)) return nullptr;
  return hostsim::memory::allocate_block(size);
}

void* GS_realloc(void* block, std::size_t size) {
  if (!may_run(st().realloc_fn)) return nullptr;
  return hostsim::memory::reallocate_block(block, size);
}

void GS_free(void* block) { hostsim::memory::free_block(block); }
