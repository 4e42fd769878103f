/*
 * Hands out places for path points from a chain of heap blocks and gives the blocks back. New
 * points take a place from the free list first, then the next one of the fresh range in the newest
 * block, and grow runs when both are used up. The free list and the fresh range point into the
 * blocks, so a move, a reset or a release has to update them together. No point destructor runs
 * here: the owner ends its points before it resets or drops the store.
 */
#include "framework/geometry/path_point_store.h"

#include <algorithm>
#include <new>
#include <utility>

namespace Archi_frame {

path_point_store::path_point_store(path_point_store&& other) noexcept
    : blocks_(std::exchange(other.blocks_, nullptr)),
      free_(std::exchange(other.free_, nullptr)),
      fresh_(std::exchange(other.fresh_, nullptr)),
      fresh_end_(std::exchange(other.fresh_end_, nullptr)),
      held_(std::exchange(other.held_, 0)),
      next_block_(other.next_block_) {}

path_point_store& path_point_store::operator=(path_point_store&& other) noexcept {
  // Without this test a self-move would free the very blocks it is about to take.
  if (this == &other) return *this;
  free_blocks();
  blocks_ = std::exchange(other.blocks_, nullptr);
  free_ = std::exchange(other.free_, nullptr);
  fresh_ = std::exchange(other.fresh_, nullptr);
  fresh_end_ = std::exchange(other.fresh_end_, nullptr);
  held_ = std::exchange(other.held_, 0);
  next_block_ = other.next_block_;
  return *this;
}

path_point_store::~path_point_store() { free_blocks(); }

void path_point_store::reserve(std::size_t count) {
  // Places on the free list are not counted. With 3 fresh places and a count of 12, grow is asked
  // for 9, and the 3 left over move to the free list.
  std::size_t room = static_cast<std::size_t>(fresh_end_ - fresh_);
  if (room < count) grow(count - room);
}

void path_point_store::grow(std::size_t count) {
  // The slots left in the block before are kept for reuse.
  while (fresh_ != fresh_end_) {
    slot* s = fresh_++;
    // The link is stored inside the unused place itself, so the place must be writable while it is
    // set.
    unpoison(s);
    s->next = free_;
    free_ = s;
    poison(s);
  }
  // Taking held_ as a minimum doubles the total: from a first block of 5 the blocks are 5, 5, 10,
  // 20.
  std::size_t slots = std::max({count, next_block_, held_, std::size_t(1)});
  void* memory = ::operator new(sizeof(block) + slots * sizeof(slot));
  block* b = ::new (memory) block{blocks_, slots};
  blocks_ = b;
  held_ += slots;
  fresh_ = b->first();
  fresh_end_ = fresh_ + slots;
  poison(fresh_, slots);
}

void path_point_store::reset() noexcept {
  block* largest = blocks_;
  for (block* b = blocks_; b != nullptr; b = b->next)
    if (b->slots > largest->slots) largest = b;
  for (block* b = blocks_; b != nullptr;) {
    // The link is read before its block is deleted.
    block* next = b->next;
    if (b != largest) {
      unpoison(b->first(), b->slots);
      ::operator delete(b);
    }
    b = next;
  }
  blocks_ = largest;
  // The list may run through deleted blocks, and the kept block is handed out afresh from its
  // start.
  free_ = nullptr;
  if (largest == nullptr) {
    fresh_ = fresh_end_ = nullptr;
    held_ = 0;
    return;
  }
  largest->next = nullptr;
  held_ = largest->slots;
  fresh_ = largest->first();
  fresh_end_ = fresh_ + largest->slots;
  poison(fresh_, largest->slots);
}

void path_point_store::free_blocks() noexcept {
  for (block* b = blocks_; b != nullptr;) {
    block* next = b->next;
    // The memory returns to the allocator, so the marking is lifted first.
    unpoison(b->first(), b->slots);
    ::operator delete(b);
    b = next;
  }
  blocks_ = nullptr;
  free_ = fresh_ = fresh_end_ = nullptr;
  held_ = 0;
}

}  // namespace Archi_frame
