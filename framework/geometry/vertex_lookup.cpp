#include "framework/geometry/vertex_lookup.h"

#include <bit>

#include "framework/geometry/rounding.h"

namespace Archi_frame {

vertex_lookup::vertex_lookup(const Archi_path& path, bool plan, int32_t first) : plan_(plan) {
  int32_t n = path.point_count();
  slots_.assign(std::bit_ceil(2 * static_cast<size_t>(n) + 16), slot{0, -1});
  keys_.reserve(static_cast<size_t>(n));
  indices_.reserve(static_cast<size_t>(n));
  for (int32_t i = 0, k = first; i < n; ++i, k = k + 1 < n ? k + 1 : 0) insert(path.point(k), i);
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

size_t vertex_lookup::place(const key& k, uint64_t h) const {
  size_t mask = slots_.size() - 1;
  uint32_t tag = tag_of(h);
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    if (s.entry < 0 || (s.tag == tag && keys_[static_cast<size_t>(s.entry)] == k)) return i;
  }
}

void vertex_lookup::grow() {
  slots_.assign(slots_.empty() ? 16 : 2 * slots_.size(), slot{0, -1});
  for (size_t e = 0; e < keys_.size(); ++e) {
    uint64_t h = hash(keys_[e]);
    slots_[place(keys_[e], h)] = slot{tag_of(h), static_cast<int32_t>(e)};
  }
}

int32_t vertex_lookup::find(const Archi_point& p) const {
  if (slots_.empty()) return -1;
  key k = key_of(p);
  const slot& s = slots_[place(k, hash(k))];
  return s.entry < 0 ? -1 : indices_[static_cast<size_t>(s.entry)];
}

bool vertex_lookup::insert(const Archi_point& p, int32_t index) {
  if (2 * (keys_.size() + 1) > slots_.size()) grow();
  key k = key_of(p);
  uint64_t h = hash(k);
  slot& s = slots_[place(k, h)];
  if (s.entry >= 0) {
    int32_t& held = indices_[static_cast<size_t>(s.entry)];
    if (index < held) held = index;
    return false;
  }
  s = slot{tag_of(h), static_cast<int32_t>(keys_.size())};
  keys_.push_back(k);
  indices_.push_back(index);
  return true;
}

}  // namespace Archi_frame
