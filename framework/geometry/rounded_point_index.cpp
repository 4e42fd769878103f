/*
 * A hash set with open addressing and linear probing over a power-of-two table. Insertion and
 * lookup turn the point into a rounded key, then probe from its hash to that key or the first free
 * slot. Insertion keeps the table at most half full, so every probe ends.
 */
#include "framework/geometry/rounded_point_index.h"

#include <cmath>
#include <cstring>

#include "framework/geometry/rounding.h"

namespace Archi_frame {
namespace {

constexpr std::size_t smallest = 16;

// -0.0 and 0.0 compare equal, so they must be one key: adding 0.0 turns -0.0 into 0.0.
double rounded_key(double v) { return rounded_to_digits(v, 6) + 0.0; }

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Leaves room for the expected points without growing: 9 gives 32 slots, as 16 is below 18.
std::size_t capacity_for(std::size_t expected) {
  std::size_t c = smallest;
  while (c < 2 * expected) c *= 2;
  return c;
}

}  // namespace

rounded_point_index::rounded_point_index(std::size_t expected)
    : slots_(expected ? capacity_for(expected) : 0) {}

bool rounded_point_index::make_key(const Archi_point& p, key& k) {
  k = {rounded_key(p.x()), rounded_key(p.y()), rounded_key(p.z())};
  return !std::isnan(k.x) && !std::isnan(k.y) && !std::isnan(k.z);
}

uint64_t rounded_point_index::hash(const key& k) {
  return mix(bits(k.x) ^ mix(bits(k.y) ^ mix(bits(k.z))));
}

std::size_t rounded_point_index::find_slot(const key& k) const {
  // Masking needs a non-empty table, which callers ensure first.
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = std::size_t(hash(k)) & mask;
  while (slots_[at].used && !(slots_[at].k == k)) at = (at + 1) & mask;
  return at;
}

bool rounded_point_index::contains(const Archi_point& p) const {
  key k;
  if (slots_.empty() || !make_key(p, k)) return false;
  return slots_[find_slot(k)].used;
}

bool rounded_point_index::insert(const Archi_point& p) {
  key k;
  if (!make_key(p, k)) return true;
  // With 16 slots, the ninth point doubles the table, since 18 > 16.
  if (slots_.empty() || 2 * (size_ + 1) > slots_.size()) grow();
  slot& s = slots_[find_slot(k)];
  if (s.used) return false;
  s.k = k;
  s.used = true;
  ++size_;
  return true;
}

// Slots are kept for reuse.
void rounded_point_index::clear() {
  for (slot& s : slots_) s.used = false;
  size_ = 0;
}

// Keys are placed afresh, because the wider mask changes their home slots.
void rounded_point_index::grow() {
  std::vector<slot> old(slots_.empty() ? smallest : slots_.size() * 2);
  old.swap(slots_);
  for (const slot& s : old)
    if (s.used) slots_[find_slot(s.k)] = s;
}

}  // namespace Archi_frame
