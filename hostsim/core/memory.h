// Accounting of every block and handle handed out by the simulated memory library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hostsim::memory {

enum class origin { addon, host };

struct block_info {
  const void* address;
  std::size_t size;
  origin from;
  std::string kind;  // "handle", "pointer", "object"
  uint64_t serial;   // allocation order, for stable reports
};

// Blocks allocated while a host_side guard lives count as the host's own.
class host_side {
 public:
  host_side();
  ~host_side();
  host_side(const host_side&) = delete;
  host_side& operator=(const host_side&) = delete;

 private:
  bool previous_;
};

// Live blocks in allocation order, optionally only those of one origin.
std::vector<block_info> live();
std::vector<block_info> live(origin from);
// Whether [start, start + bytes) lies within one live block's data: a handle's data block, a
// pointer block or an object. For the libraries that read what the add-on points them at.
bool within_live_block(const void* start, uint64_t bytes);
// The data size of a live handle, or none when the value is no live handle.
std::optional<uint64_t> live_handle_size(const void* handle);
// Releases of blocks that were not live (double or foreign releases).
std::vector<std::string> bad_releases();

// Fault injection: the n-th allocation from now (1 = the next) fails; 0 turns it off.
void fail_allocation(uint64_t nth);
uint64_t allocation_count();
// The bytes the host copied while reallocated handles grew beyond their blocks.
uint64_t bytes_moved();

// Plain blocks of the root library (kind "block"), accounted like the others: null when fault
// injection fails the allocation (a reallocation counts as one); a failed reallocation keeps the
// block. False from free_block for a block that is not live (a bad release).
void* allocate_block(std::size_t size);
void* reallocate_block(void* block, std::size_t size);
bool free_block(void* block);

bool manager_started();
int32_t manager_start_value();

// A list handle filled whole, cut to its first `size` bytes before it is handed out: the bytes it
// loses stay behind its end, as a host that shrank the list in place leaves them, so that a reader
// that reads past the end meets real entries in any build; under the address sanitizer the list
// moves to a handle of exactly its cut size instead, so that the read itself is caught. Answers
// the handle to hand out (null, with the filled one released, when the move cannot be had).
char** cut_short(char** filled, int32_t size);

// Forgets every block and error (a fresh host). Blocks still live are freed.
void reset();

}  // namespace hostsim::memory
