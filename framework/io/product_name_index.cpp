#include "framework/io/product_name_index.h"

#include <functional>

namespace Archi_frame {
namespace {

uint64_t hash_of(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

std::size_t product_name_index::position(std::string_view name, uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].record && (slots_[i].hash != hash || slots_[i].name != name)) i = (i + 1) & mask;
  return i;
}

Archi_product_record* product_name_index::find(std::string_view name) const {
  if (used_ == 0) return nullptr;
  return slots_[position(name, hash_of(name))].record;
}

bool product_name_index::insert(std::string_view name, Archi_product_record* record) {
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const uint64_t hash = hash_of(name);
  slot& s = slots_[position(name, hash)];
  if (s.record) return false;
  s = {hash, name, record};
  ++used_;
  return true;
}

// The slots after the emptied one move back when the emptied one lies on their probe path, so
// that no look-up stops short of them.
void product_name_index::erase(std::string_view name) {
  if (used_ == 0) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = position(name, hash_of(name));
  if (!slots_[hole].record) return;
  slots_[hole] = slot{};
  --used_;
  for (std::size_t j = (hole + 1) & mask; slots_[j].record; j = (j + 1) & mask) {
    const std::size_t home = slots_[j].hash & mask;
    // Whether home lies cyclically in (hole, j]: then the slot stays.
    const bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (stays) continue;
    slots_[hole] = slots_[j];
    slots_[j] = slot{};
    hole = j;
  }
}

void product_name_index::clear() {
  slots_.clear();
  used_ = 0;
}

void product_name_index::grow() {
  std::vector<slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const slot& s : old) {
    if (!s.record) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].record) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace Archi_frame
