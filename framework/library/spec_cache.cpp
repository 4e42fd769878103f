/*
 * Keeps attribute objects built by the base class in a map, so that repeated requests do not go
 * back to the host. cached_attribute fills the map, and the copying lookups clone what it returns.
 * Pointers to cached objects stay valid until that entry is dropped or the cache is cleared. Font
 * requests share one lazily built list and its single position.
 */
#include "framework/library/spec_cache.h"

#include <utility>

#include "host/forwarders.h"

namespace Archi_frame {

Archi_spec_cache::~Archi_spec_cache() {
  font_list_.reset();
  clear();
}

Archi_attribute* Archi_spec_cache::cached_attribute(uint16_t index, uint32_t type) {
  // The type is not resolved here, so a request with type 0 and one with the explicit type make
  // separate entries.
  const attr_key key(static_cast<int16_t>(index), type);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  // The qualified call bypasses the override below, which would call back into this method without
  // end.
  std::unique_ptr<Archi_attribute> read(
      Archi_specification::attribute(static_cast<int16_t>(index), type));
  // A miss is not remembered, so the next request asks the host again.
  if (!read) return nullptr;
  return cache_.emplace(key, std::move(read)).first->second.get();
}

Archi_attribute* Archi_spec_cache::cached_current() {
  if (current_index() == 0 && !first()) return nullptr;
  return cached_attribute(static_cast<uint16_t>(current_index()),
                          current_record().get<host::attribute_header::type>());
}

Archi_attribute* Archi_spec_cache::attribute(int16_t index, uint32_t type) {
  Archi_attribute* cached = cached_attribute(static_cast<uint16_t>(index), type);
  return cached ? cached->clone() : nullptr;
}

Archi_attribute* Archi_spec_cache::current() {
  Archi_attribute* cached = cached_current();
  return cached ? cached->clone() : nullptr;
}

void Archi_spec_cache::drop(uint16_t index, uint32_t type) {
  auto it = cache_.find(attr_key(static_cast<int16_t>(index), type));
  if (it != cache_.end()) cache_.erase(it);
}

void Archi_spec_cache::drop(const Archi_attribute& attribute) {
  drop(static_cast<uint16_t>(attribute.index()), attribute.type());
}

void Archi_spec_cache::clear() { cache_.clear(); }

uint16_t Archi_spec_cache::count_of_type(uint32_t type) {
  // host_count answers 0 to 32767, so the cast loses nothing.
  return static_cast<uint16_t>(host_count(type));
}

Archi_font_list& Archi_spec_cache::fonts() {
  if (!font_list_) font_list_ = std::make_unique<Archi_font_list>();
  return *font_list_;
}

bool Archi_spec_cache::first_font(std::string& name, bool with_charsets) {
  Archi_font_list& list = fonts();
  // Rewinds the list itself, not the pointer that owns it; next_font then continues from here.
  list.reset();
  return list.next(name, with_charsets);
}

bool Archi_spec_cache::next_font(std::string& name, bool with_charsets) {
  return fonts().next(name, with_charsets);
}

void Archi_spec_cache::font_charsets(std::set<std::string>& charsets, const std::string& family) {
  charsets = fonts().charsets_of(family);
}

}  // namespace Archi_frame
