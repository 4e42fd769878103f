/*
 * Repeats the host's answers to 3D component reads within one wall rebuild. get looks the request
 * up with find and copies a kept answer back into the caller's record; otherwise it asks the host
 * and stores the code and the bytes through keep. body_ follows the body the caller asked for and
 * host_body_ the one the host read, and the two must agree before a part is asked and kept. clear
 * must run between rebuilds, or answers about the old model are repeated.
 */
#include "Src/coverings/wall/model_cache.h"

#include <algorithm>
#include <cstring>

#include "host/codes.h"
#include "host/forwarders.h"

namespace coverings {
namespace {

namespace c3 = host::component_3d;

constexpr std::size_t kept_capacity = std::size_t(1) << 20;
constexpr std::size_t kept_slots = std::size_t(1) << 14;

bool& cache_on() {
  static bool on = true;
  return on;
}

}  // namespace

// The product's high half depends on every bit of the key; its low bits on the index alone.
std::size_t model_cache::first_place(const key& k, std::size_t mask) {
  return (key_hash{}(k) >> 32) & mask;
}

std::size_t model_cache::key_hash::operator()(const key& k) const noexcept {
  const uint64_t a =
      (uint64_t(uint32_t(k.body)) << 32) ^ (uint64_t(k.kind) << 28) ^ uint64_t(uint32_t(k.index));
  return std::size_t(a * 0x9e3779b97f4a7c15ULL);
}

void model_cache::set_enabled(bool on) { cache_on() = on; }
bool model_cache::enabled() { return cache_on(); }

void model_cache::clear() {
  // The places and the storage stay for the next rebuild (warm, no new allocation) unless one
  // outsized wall grew them.
  if (slots_.size() > kept_slots) {
    slots_.clear();
    slots_.shrink_to_fit();
  } else if (++generation_ == 0) {
    // Generation 0 marks a place that was never filled, so when the counter wraps, the places are
    // zeroed and counting restarts at 1; otherwise long forgotten answers could match again.
    for (slot& s : slots_) s.generation = 0;
    generation_ = 1;
  }
  count_ = 0;
  bytes_.clear();
  if (bytes_.capacity() > kept_capacity) bytes_.shrink_to_fit();
  body_ = 0;
  host_body_ = 0;
  host_reads_ = 0;
}

int32_t model_cache::ask_host(void* component) {
  ++host_reads_;
  return host_model3d_get_component(component);
}

// The walk may stop at the first place of another generation because answers are not removed one
// by one, and it ends because keep leaves at least half of the places free.
const model_cache::answer* model_cache::find(const key& k) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = first_place(k, mask);; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    if (s.generation != generation_) return nullptr;
    if (s.k == k) return &s.a;
  }
}

void model_cache::grow() {
  std::vector<slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const slot& s : old) {
    if (s.generation != generation_) continue;
    std::size_t i = first_place(s.k, mask);
    while (slots_[i].generation == generation_) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void model_cache::keep(const key& k, int32_t code, const void* component, std::size_t size) {
  const std::size_t at = bytes_.size();
  const auto* p = static_cast<const unsigned char*>(component);
  bytes_.insert(bytes_.end(), p, p + size);
  // Growing comes before the search for a place, since it moves the answers: 32 of them fit in 64
  // places, and the 33rd gives 66 > 64 and doubles the places.
  if (2 * (count_ + 1) > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = first_place(k, mask);
  while (slots_[i].generation == generation_) i = (i + 1) & mask;
  slots_[i] = {k, answer{code, at, size}, generation_};
  ++count_;
}

int32_t model_cache::get(void* component) {
  if (!component) return host::err_bad_parameter;
  if (!cache_on()) return ask_host(component);
  const uint32_t kind = host::read<c3::kind>(component);
  const int32_t index = host::read<c3::index>(component);
  const bool body = kind == c3::body;
  // Parts asked before any body depend on what the host read before the rebuild: not kept.
  if (!body && body_ == 0) return ask_host(component);
  const key k{body ? index : body_, kind, index};
  if (const answer* a = find(k)) {
    std::memcpy(component, bytes_.data() + a->offset, a->size);
    if (body && a->code == host::no_error) body_ = index;
    return a->code;
  }
  // With bodies 5 and 7 read and 5 then repeated from the cache, body_ is 5 but host_body_ is 7,
  // so a new part needs 5 read again. The scratch record keeps the caller's request intact, and a
  // failure here is returned without being kept.
  if (!body && host_body_ != body_) {
    host::component_3d_record again;
    again.set<c3::kind>(c3::body);
    again.set<c3::index>(body_);
    const int32_t code = ask_host(again.data());
    if (code != host::no_error) return code;
    host_body_ = body_;
  }
  const int32_t code = ask_host(component);
  keep(k, code, component, body ? c3::size : part_bytes);
  if (body && code == host::no_error) body_ = host_body_ = index;
  return code;
}

model_cache& rebuild_model_cache() {
  static model_cache cache;
  return cache;
}

int32_t read_model_component(host::component_3d_record& component) {
  return rebuild_model_cache().get(component.data());
}

}  // namespace coverings
