/*
 * Wraps the accounted memory library in malloc, realloc and free calls, counts the first two, and
 * lets a chosen call of either answer null. The counts live in one static state here, while the
 * armed faults live in the host's shared registry.
 */
#include "hostsim/core/root_memory.h"

#include <stdexcept>
#include <string>

#include "host/lib/root_memory.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/library_call.h"
#include "hostsim/core/memory.h"

namespace hostsim::root_memory {
namespace {

struct state {
  uint64_t malloc_calls = 0, realloc_calls = 0;
};

state& st() {
  static state s;
  return s;
}

// Rejects an unknown name, for which calls() would otherwise answer the realloc count.
void check(std::string_view function) {
  if (function != "HostRoot_malloc" && function != "HostRoot_realloc")
    throw std::invalid_argument("no such root memory function: " + std::string(function));
}

}  // namespace

// A fault of the host's one registry: the chosen call answers null, as when memory is out.
void fail_call(std::string_view function, uint64_t nth) {
  check(function);
  // Drops the earlier fault first, so that only the new request stands.
  faults::disarm(function);
  faults::arm({std::string(function), std::nullopt, nth, host::err_memory_full,
               fault_answer::out_of_memory});
}

void clear_faults() {
  faults::disarm("HostRoot_malloc");
  faults::disarm("HostRoot_realloc");
}

uint64_t calls(std::string_view function) {
  check(function);
  return function == "HostRoot_malloc" ? st().malloc_calls : st().realloc_calls;
}

void reset() { st() = state{}; }

}  // namespace hostsim::root_memory

using namespace hostsim::root_memory;

void* HostRoot_malloc(std::size_t size) {
  hostsim::library_call call("HostRoot_malloc", size);
  // Counted before the fault check, so calls() includes the calls that were made to fail.
  ++st().malloc_calls;
  if (call.failed()) return nullptr;
  return hostsim::memory::allocate_block(size);
}

void* HostRoot_realloc(void* block, std::size_t size) {
  hostsim::library_call call("HostRoot_realloc", block, size);
  ++st().realloc_calls;
  // The old block has not been touched at this point, so the caller still owns it.
  if (call.failed()) return nullptr;
  return hostsim::memory::reallocate_block(block, size);
}

void HostRoot_free(void* block) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "HostRoot_free", block);
  hostsim::memory::free_block(block);
}
