/*
 * Maps lower-cased names to list positions through a hash table. build and first share probe, so a
 * name is looked up along the same slots that placed it, and current compares the list with the
 * size and name epoch that build recorded.
 */
#include "framework/library/parameter_index.h"

#include "framework/base/charset.h"

namespace Archi_frame {
namespace {

// FNV-1a over the name's bytes.
uint64_t hash_of(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

bool parameter_name_index::current(const std::vector<Archi_parameter*>& list) const {
  return built_ && size_ == list.size() && epoch_ == Archi_parameter::name_epoch();
}

std::size_t parameter_name_index::probe(std::string_view name, uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    if (s.position < 0) return i;
    if (s.hash == hash && std::string_view(names_).substr(s.offset, s.length) == name) return i;
  }
}

void parameter_name_index::build(const std::vector<Archi_parameter*>& list) {
  // The capacity stays a power of two, which the mask in probe needs, and at least twice the
  // count, so an empty slot ends every probe: 5 names ask for 10 slots and get 16.
  std::size_t capacity = 8;
  while (capacity < 2 * list.size()) capacity *= 2;
  slots_.assign(capacity, slot{});
  names_.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string lower = to_lower(list[i]->name());
    const uint64_t hash = hash_of(lower);
    slot& s = slots_[probe(lower, hash)];
    if (s.position >= 0) continue;  // the first of the name stays
    s = slot{hash, static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(lower.size()),
             static_cast<int32_t>(i)};
    names_ += lower;
  }
  size_ = list.size();
  epoch_ = Archi_parameter::name_epoch();
  built_ = true;
}

int32_t parameter_name_index::first(std::string_view lower_name) const {
  // Before the first build there are no slots, and the mask in probe would come from size 0.
  if (slots_.empty()) return -1;
  return slots_[probe(lower_name, hash_of(lower_name))].position;
}

}  // namespace Archi_frame
