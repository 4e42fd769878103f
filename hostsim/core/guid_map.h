// A map keyed by GUID: the entries in one dense array, found through a flat table of 8-byte
// slots (a 32-bit tag of the key's hash and the entry's place; open addressing, linear probing,
// deletion by backward shift). A lookup touches one slot and its entry, so lookups stay O(1) in
// time as the store grows. The null GUID is never a key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "host/record.h"

namespace hostsim {

template <class V>
class guid_map {
 public:
  V* find(const host::guid& key) {
    const std::size_t s = slot_of(key);
    return s == none ? nullptr : &entries_[slots_[s].entry].second;
  }
  const V* find(const host::guid& key) const { return const_cast<guid_map*>(this)->find(key); }
  bool contains(const host::guid& key) const { return find(key) != nullptr; }

  void put(const host::guid& key, V value) {
    if (key.is_null()) return;
    if (V* there = find(key)) {
      *there = std::move(value);
      return;
    }
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    entries_.emplace_back(key, std::move(value));
    place(key, uint32_t(entries_.size() - 1));
  }

  // Adds the key unless it is there already (one probe); false when it was there, or null.
  bool insert(const host::guid& key, V value) {
    if (key.is_null()) return false;
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    const uint64_t h = hash(key);
    std::size_t i = home(h);
    for (; slots_[i].entry != empty; i = next(i))
      if (slots_[i].tag == tag_of(h) && entries_[slots_[i].entry].first == key) return false;
    entries_.emplace_back(key, std::move(value));
    slots_[i] = {tag_of(h), uint32_t(entries_.size() - 1)};
    return true;
  }

  bool erase(const host::guid& key) {
    std::size_t i = slot_of(key);
    if (i == none) return false;
    const uint32_t gone = slots_[i].entry;
    // Moves back every later slot of the run that the hole would cut off from its home.
    for (std::size_t j = next(i); slots_[j].entry != empty; j = next(j)) {
      const std::size_t h = home(hash(entries_[slots_[j].entry].first));
      const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (!stays) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = slot{};
    // The last entry moves into the freed place.
    const uint32_t last = uint32_t(entries_.size() - 1);
    if (gone != last) {
      slots_[slot_of(entries_[last].first)].entry = gone;
      entries_[gone] = std::move(entries_[last]);
    }
    entries_.pop_back();
    return true;
  }

  void clear() {
    slots_.clear();
    entries_.clear();
  }
  std::size_t size() const { return entries_.size(); }

 private:
  static constexpr uint32_t empty = UINT32_MAX;
  static constexpr std::size_t none = SIZE_MAX;
  struct slot {
    uint32_t tag = 0;
    uint32_t entry = empty;
  };
  static_assert(sizeof(slot) == 8);

  // The halves' xor, mixed: the store's GUIDs (second half = first half xor a counter) differ
  // only in a counter, and left in order they would fill one run of slots, which every miss and
  // every erase walks to its end.
  static uint64_t hash(const host::guid& key) {
    uint64_t a, b;
    std::memcpy(&a, key.bytes.data(), 8);
    std::memcpy(&b, key.bytes.data() + 8, 8);
    uint64_t x = a ^ b;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }
  static uint32_t tag_of(uint64_t h) { return uint32_t((h * 0x9E3779B97F4A7C15ull) >> 32); }
  std::size_t home(uint64_t h) const { return std::size_t(h) & (slots_.size() - 1); }
  std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  std::size_t slot_of(const host::guid& key) const {
    if (slots_.empty() || key.is_null()) return none;
    const uint64_t h = hash(key);
    const uint32_t tag = tag_of(h);
    for (std::size_t i = home(h);; i = next(i)) {
      const slot& s = slots_[i];
      if (s.entry == empty) return none;
      if (s.tag == tag && entries_[s.entry].first == key) return i;
    }
  }

  void place(const host::guid& key, uint32_t entry) {
    const uint64_t h = hash(key);
    std::size_t i = home(h);
    while (slots_[i].entry != empty) i = next(i);
    slots_[i] = {tag_of(h), entry};
  }

  void grow() {
    slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, slot{});
    for (uint32_t e = 0; e < entries_.size(); ++e) place(entries_[e].first, e);
  }

  std::vector<slot> slots_;
  std::vector<std::pair<host::guid, V>> entries_;
};

// Values keyed by GUID in the order they were added: adding, removing and finding are O(1).
// The values lie in one array; a removed one leaves a gap until gaps outnumber the values.
template <class T>
class guid_list {
 public:
  // False, changing nothing, when the key is there already (or null).
  bool add(const host::guid& key, T value) {
    if (!index_.insert(key, uint32_t(values_.size()))) return false;
    values_.push_back({key, std::move(value), true});
    ++live_;
    return true;
  }
  bool remove(const host::guid& key) {
    const uint32_t* at = index_.find(key);
    if (!at) return false;
    values_[*at].alive = false;
    index_.erase(key);
    --live_;
    if (values_.size() > 64 && values_.size() > 2 * live_) compact();
    return true;
  }
  bool contains(const host::guid& key) const { return index_.contains(key); }
  void clear() {
    values_.clear();
    index_.clear();
    live_ = 0;
  }
  std::size_t size() const { return live_; }
  // The values in the order they were added.
  std::vector<T> values() const {
    std::vector<T> out;
    out.reserve(live_);
    for (const entry& e : values_)
      if (e.alive) out.push_back(e.value);
    return out;
  }

 private:
  struct entry {
    host::guid key;
    T value;
    bool alive;
  };
  void compact() {
    std::vector<entry> kept;
    kept.reserve(live_);
    for (entry& e : values_)
      if (e.alive) kept.push_back(std::move(e));
    values_ = std::move(kept);
    for (uint32_t i = 0; i < values_.size(); ++i) index_.put(values_[i].key, i);
  }

  std::vector<entry> values_;
  guid_map<uint32_t> index_;
  std::size_t live_ = 0;
};

}  // namespace hostsim
