// A host handle read as an array of fixed-size entries. Counts and indices come from the host, so
// each is checked in 64-bit arithmetic against what the handle really holds before anything is
// read: an index outside it gives no entry, never a read past the block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_handle_view {
 public:
  Archi_handle_view(HostHandle handle, std::size_t entry_size)
      : block_(handle ? *handle : nullptr), entry_size_(entry_size) {
    const int64_t bytes = block_ ? int64_t(BMGetHandleSize(handle)) : 0;
    entries_ = bytes > 0 && entry_size > 0 ? bytes / int64_t(entry_size) : 0;
  }

  // Entries the handle holds whole; 0 for a null handle or block.
  int64_t entries() const { return entries_; }
  // The entries of a host count that the handle holds: none for a negative count.
  int64_t bounded(int64_t count) const {
    return count < 0 ? 0 : count < entries_ ? count : entries_;
  }
  bool holds(int64_t index) const { return index >= 0 && index < entries_; }
  // Entry `index`, or null outside the handle.
  const unsigned char* entry(int64_t index) const {
    if (!holds(index)) return nullptr;
    return reinterpret_cast<const unsigned char*>(block_) + std::size_t(index) * entry_size_;
  }
  // Copies entry `index` out; false (and nothing copied) outside the handle.
  bool copy(int64_t index, void* to) const {
    const unsigned char* at = entry(index);
    if (at) std::memcpy(to, at, entry_size_);
    return at != nullptr;
  }

 private:
  const char* block_;
  std::size_t entry_size_;
  int64_t entries_;
};

}  // namespace Archi_frame
