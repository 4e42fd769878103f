// The objects of a 3D body by their host index: open addressing over one array of slots
// (linear probing, no deletion but by marking, grown by doubling), so a body of thousands of
// edges is looked up without a heap node per entry.
#pragma once
#include <cstdint>
#include <vector>

namespace Archi_frame {

template <class T>
class model_index_map {
 public:
  void reserve(std::size_t n) {
    if ((n + 1) * 2 > slots_.size()) rehash(capacity_for(n));
  }
  void clear() {
    slots_.clear();
    used_ = 0;
  }
  T* find(int32_t index) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t s = start(index);; s = (s + 1) & (slots_.size() - 1)) {
      const slot& at = slots_[s];
      if (at.state == empty) return nullptr;
      if (at.state == full && at.index == index) return at.object;
    }
  }
  // Keeps the first object of an index.
  void insert(int32_t index, T* object) {
    if (find(index)) return;
    if ((used_ + 1) * 2 > slots_.size()) rehash(capacity_for(used_ + 1));
    std::size_t s = start(index);
    while (slots_[s].state == full) s = (s + 1) & (slots_.size() - 1);
    if (slots_[s].state == empty) ++used_;
    slots_[s] = {index, object, full};
  }
  // Forgets the index when it names this object.
  void erase(int32_t index, const T* object) {
    if (slots_.empty()) return;
    for (std::size_t s = start(index);; s = (s + 1) & (slots_.size() - 1)) {
      slot& at = slots_[s];
      if (at.state == empty) return;
      if (at.state == full && at.index == index) {
        if (at.object == object) at.state = gone;
        return;
      }
    }
  }

 private:
  enum state_t : uint8_t { empty, full, gone };
  struct slot {
    int32_t index = 0;
    T* object = nullptr;
    state_t state = empty;
  };

  static std::size_t capacity_for(std::size_t n) {
    std::size_t c = 16;
    while (c < (n + 1) * 2) c *= 2;
    return c;
  }
  // Host indexes run mostly in order: neighbours stay neighbours in the table, and the high
  // half folded in spreads indexes that differ only there.
  std::size_t start(int32_t index) const {
    const uint32_t u = uint32_t(index);
    return std::size_t(u ^ (u >> 16) * 0x9E37u) & (slots_.size() - 1);
  }
  void rehash(std::size_t capacity) {
    std::vector<slot> old;
    old.swap(slots_);
    slots_.assign(capacity, slot{});
    used_ = 0;
    for (const slot& s : old)
      if (s.state == full) insert(s.index, s.object);
  }

  std::vector<slot> slots_;
  std::size_t used_ = 0;  // full and gone slots
};

}  // namespace Archi_frame
