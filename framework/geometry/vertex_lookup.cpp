#include "framework/geometry/vertex_lookup.h"

#include <bit>

#include "framework/geometry/rounding.h"

namespace Archi_frame {

vertex_lookup::vertex_lookup(const Archi_path& path, bool plan) : plan_(plan) {
  size_t n = static_cast<size_t>(path.point_count());
  slots_.assign(std::bit_ceil(2 * n + 16), slot{{0, 0, 0}, -1});
  for (int32_t i = 0; i < path.point_count(); ++i) insert(path.point(i), i);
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

size_t vertex_lookup::place(const key& k) const {
  size_t mask = slots_.size() - 1;
  for (size_t i = hash(k) & mask;; i = (i + 1) & mask)
    if (slots_[i].index < 0 || slots_[i].k == k) return i;
}

void vertex_lookup::grow() {
  std::vector<slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : 2 * old.size(), slot{{0, 0, 0}, -1});
  for (const slot& s : old)
    if (s.index >= 0) slots_[place(s.k)] = s;
}

int32_t vertex_lookup::find(const Archi_point& p) const {
  if (slots_.empty()) return -1;
  const slot& s = slots_[place(key_of(p))];
  return s.index;
}

bool vertex_lookup::insert(const Archi_point& p, int32_t index) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  key k = key_of(p);
  slot& s = slots_[place(k)];
  if (s.index >= 0) {
    if (index < s.index) s.index = index;
    return false;
  }
  s = {k, index};
  ++used_;
  return true;
}

}  // namespace Archi_frame
