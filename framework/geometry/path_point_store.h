#pragma once
// path_point_store: where a path keeps its points. Points are made in blocks the store owns
// (one heap allocation each, a new block as large as all before it together), and the place of
// a point destroyed here is taken by the next one made, so a path of n points costs a few
// allocations rather than n. A point keeps its address until it is destroyed or the store goes;
// a store moved takes its blocks along, so points keep their addresses through a path's move.
// Used by one thread at a time, as its path is.

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/geometry/path_point.h"

namespace Archi_frame {

class path_point_store {
 public:
  path_point_store() = default;
  // The first block holds `first_block` points (at least one).
  explicit path_point_store(uint32_t first_block) : next_block_(first_block) {}
  path_point_store(const path_point_store&) = delete;
  path_point_store& operator=(const path_point_store&) = delete;
  // Takes the other's blocks; the other is left with none. Points still living in this store's
  // own blocks are not ended: destroy them first.
  path_point_store(path_point_store&& other) noexcept;
  path_point_store& operator=(path_point_store&& other) noexcept;
  ~path_point_store();

  // Room for count more points before another block is needed.
  void reserve(std::size_t count);
  // A copy of p in this store; throws std::bad_alloc.
  Archi_path_point* make(const Archi_path_point& p) {
    slot* s = free_;
    if (s != nullptr) {
      unpoison(s);
      free_ = s->next;
    } else {
      if (fresh_ == fresh_end_) grow(1);
      s = fresh_++;
      unpoison(s);
    }
    return ::new (static_cast<void*>(s)) Archi_path_point(p);
  }
  // Ends a point made here; its place is taken by a later one.
  void destroy(Archi_path_point* p) noexcept {
    p->Archi_path_point::~Archi_path_point();
    slot* s = ::new (static_cast<void*>(p)) slot;
    s->next = free_;
    free_ = s;
    poison(s);
  }
  // Ends a point made here whose place only the store's reset or end takes back: a path ending
  // all its points at once files none of them for reuse.
  static void end(Archi_path_point* p) noexcept { p->Archi_path_point::~Archi_path_point(); }
  // Once every point made here is destroyed or ended: keeps only the largest block, to be filled
  // again from its start.
  void reset() noexcept;

 private:
  union slot {
    slot* next;
    alignas(Archi_path_point) unsigned char bytes[sizeof(Archi_path_point)];
  };
  struct block {
    block* next;
    std::size_t slots;
    slot* first() { return reinterpret_cast<slot*>(this + 1); }
  };
  static_assert(sizeof(block) % alignof(slot) == 0);

  // A new block with room for at least count points, from which the next points are made.
  void grow(std::size_t count);
  void free_blocks() noexcept;
  // Under the address sanitizer a place no point holds is poisoned: a point read after it was
  // destroyed shows there, as on the heap.
  static void poison(slot* s, std::size_t count = 1) noexcept {
    ASAN_POISON_MEMORY_REGION(s, count * sizeof(slot));
  }
  static void unpoison(slot* s, std::size_t count = 1) noexcept {
    ASAN_UNPOISON_MEMORY_REGION(s, count * sizeof(slot));
  }

  block* blocks_ = nullptr;
  slot* free_ = nullptr;
  slot* fresh_ = nullptr;
  slot* fresh_end_ = nullptr;
  std::size_t held_ = 0;
  std::size_t next_block_ = 5;
};

}  // namespace Archi_frame
