#include "framework/geometry/vertex_lookup.h"

#include <algorithm>
#include <bit>

#include "framework/geometry/rounding.h"

namespace Archi_frame {

vertex_lookup::vertex_lookup(const Archi_path& path, bool plan) : plan_(plan) {
  int32_t n = path.point_count();
  slots_.assign(std::bit_ceil(2 * static_cast<size_t>(n) + 16), slot{0, -1});
  reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) insert(path.point(i), i);
}

vertex_lookup::key vertex_lookup::key_of(const Archi_point& p) const {
  return {rounded_to_digits(p.x(), 6), rounded_to_digits(p.y(), 6),
          plan_ ? 0.0 : rounded_to_digits(p.z(), 6)};
}

uint64_t vertex_lookup::hash(const key& k) {
  // Zeros of either sign are equal keys; a key that is not a number equals nothing, and any
  // slot does for it.
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v == 0.0 ? 0.0 : v); };
  uint64_t h = bits(k.x);
  h = (h ^ (h >> 31)) * 0x9E3779B97F4A7C15ull + bits(k.y);
  h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull + bits(k.z);
  h = (h ^ (h >> 32)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

// Inlined: called once a look-up, its loop is a few instructions.
[[gnu::always_inline]] inline size_t vertex_lookup::place(const key& k, uint64_t h) const {
  size_t mask = slots_.size() - 1;
  uint32_t tag = tag_of(h);
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    if (s.entry < 0 || (s.tag == tag && holds_at(static_cast<size_t>(s.entry), k))) return i;
  }
}

void vertex_lookup::grow() { rehash(slots_.empty() ? 16 : 2 * slots_.size()); }

void vertex_lookup::reserve(size_t n) {
  spots_.reserve(n);
  if (!plan_) heights_.reserve(n);
  indices_.reserve(n);
  size_t want = std::bit_ceil(2 * n + 16);
  if (want > slots_.size()) rehash(want);
}

void vertex_lookup::clear() {
  // A few entries in a large table: their own slots are emptied, each found from its home slot
  // (emptied slots before it on the way do not stop the walk, as its entry is looked for).
  if (4 * spots_.size() < slots_.size()) {
    size_t mask = slots_.size() - 1;
    for (size_t e = 0; e < spots_.size(); ++e) {
      size_t i = hash(held(e)) & mask;
      while (slots_[i].entry != static_cast<int32_t>(e)) i = (i + 1) & mask;
      slots_[i] = slot{0, -1};
    }
  } else {
    std::fill(slots_.begin(), slots_.end(), slot{0, -1});
  }
  spots_.clear();
  heights_.clear();
  indices_.clear();
}

void vertex_lookup::rehash(size_t size) {
  slots_.assign(size, slot{0, -1});
  for (size_t e = 0; e < spots_.size(); ++e) {
    key k = held(e);
    uint64_t h = hash(k);
    slots_[place(k, h)] = slot{tag_of(h), static_cast<int32_t>(e)};
  }
}

int32_t vertex_lookup::find_entry(const Archi_point& p) const {
  if (slots_.empty()) return -1;
  key k = key_of(p);
  return slots_[place(k, hash(k))].entry;
}

int32_t vertex_lookup::find(const Archi_point& p) const {
  int32_t e = find_entry(p);
  return e < 0 ? -1 : indices_[static_cast<size_t>(e)];
}

int32_t vertex_lookup::insert_entry(const Archi_point& p, int32_t index) {
  if (2 * (spots_.size() + 1) > slots_.size()) grow();
  key k = key_of(p);
  uint64_t h = hash(k);
  slot& s = slots_[place(k, h)];
  if (s.entry >= 0) {
    int32_t& held = indices_[static_cast<size_t>(s.entry)];
    if (index < held) held = index;
    return s.entry;
  }
  s = slot{tag_of(h), static_cast<int32_t>(spots_.size())};
  spots_.push_back({k.x, k.y});
  if (!plan_) heights_.push_back(k.z);
  indices_.push_back(index);
  return s.entry;
}

bool vertex_lookup::insert(const Archi_point& p, int32_t index) {
  size_t before = spots_.size();
  insert_entry(p, index);
  return spots_.size() > before;
}

void vertex_lookup::match(const Archi_path& a, int32_t a_first, const Archi_path& b,
                          int32_t b_first, std::vector<int32_t>& a_in_b,
                          std::vector<int32_t>& b_in_a) {
  int32_t na = a.point_count(), nb = b.point_count();
  vertex_lookup table(true);
  table.reserve(static_cast<size_t>(nb));
  // Per point of b, its entry (b's points at one place share it), held where b's answers go.
  b_in_a.resize(static_cast<size_t>(nb));
  for (int32_t j = 0, k = b_first; j < nb; ++j, k = k + 1 < nb ? k + 1 : 0)
    b_in_a[static_cast<size_t>(j)] = table.insert_entry(b.point(k), j);
  // Per entry, the first of a's points at its place.
  std::vector<int32_t> first_of(table.spots_.size(), -1);
  a_in_b.assign(static_cast<size_t>(na), -1);
  for (int32_t i = 0, k = a_first; i < na; ++i, k = k + 1 < na ? k + 1 : 0) {
    int32_t e = table.find_entry(a.point(k));
    if (e < 0) continue;
    a_in_b[static_cast<size_t>(i)] = table.indices_[static_cast<size_t>(e)];
    if (first_of[static_cast<size_t>(e)] < 0) first_of[static_cast<size_t>(e)] = i;
  }
  for (int32_t& e : b_in_a) e = first_of[static_cast<size_t>(e)];
}

}  // namespace Archi_frame
