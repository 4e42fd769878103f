/*
 * Moves a cursor over the host's attributes, with type numbers 1 to 14 forming the outer loop and
 * indices from 1 the inner one. The four moves share step, while the lookups by index and name
 * meet in select, which also fixes the type. Both change the current record only after the host
 * has delivered one. Building an attribute object is separate: a creator is looked up by the type
 * in the record and is given this object.
 */
#include "framework/library/specification.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "framework/library/attribute.h"
#include "framework/library/attribute_factory.h"
#include "framework/library/layer.h"
#include "host/forwarders.h"

namespace Archi_frame {

namespace ah = host::attribute_header;

namespace {

// Name searches keep the first 255 characters and the terminator.
void put_name(host::attribute_record& record, const std::string& name) {
  // The zeroed array supplies the terminator and clears the tail: a 300-character name gives
  // name_size - 1 copied bytes and a final zero.
  std::array<char, ah::name_size> field{};
  std::memcpy(field.data(), name.data(), std::min(name.size(), ah::name_size - 1));
  record.set<ah::name>(field);
}

}  // namespace

Archi_specification::Archi_specification(Archi_project* project) : Archi_database(project) {
  // Creators must be registered before attribute or current can build anything.
  if (attribute_factory::empty()) attribute_factory::fill();
  // This gives type 1. If it has no attributes, first moves on to later types; if none has, the
  // index stays 0, meaning that the cursor stands nowhere.
  current_type_ = attribute_type_after(0);
  fixed_type_ = 0;
  count_ = host_count(current_type_);
  first();
}

int16_t Archi_specification::host_count(uint32_t type) {
  int32_t n = 0;
  if (host_attribute_count(int32_t(type), &n) != host::no_error) return 0;
  // Clamping comes before the narrowing cast, so a count of 40000 becomes 32767 and a negative one
  // 0.
  return static_cast<int16_t>(std::clamp<int32_t>(n, 0, INT16_MAX));
}

bool Archi_specification::first() { return step(0, true); }
// step moves before it reads, so it starts one past the end: with a count of 5 it starts at 6 and
// first tries 5.
bool Archi_specification::last() { return step(int32_t(count_) + 1, false); }
bool Archi_specification::next() { return step(current_index_, true); }
bool Archi_specification::previous() { return step(current_index_, false); }

bool Archi_specification::step(int32_t start, bool forward) {
  // Works on local copies, so a walk that finds nothing leaves the cursor untouched.
  uint32_t t = current_type_;
  int32_t n = count_;
  int32_t i = start;
  for (bool first_pass = true;; first_pass = false) {
    bool new_type = false;
    if (forward) {
      // From index 3 of type 2 with a count of 3, i becomes 4, so the walk goes on at index 1 of
      // type 3. With a fixed type it ends here instead.
      if (++i > n) {
        if (fixed_type_) return false;
        i = 1;
        t = attribute_type_after(t);
        new_type = true;
      }
    } else if (--i < 1) {
      if (fixed_type_) return false;
      t = attribute_type_before(t);
      new_type = true;
    }
    // Type 0 lies between 14 and 1 and marks the end of the walk in both directions. A cursor
    // still on type 0 leaves it at once, to 1 going forward or 14 going backward.
    if (t == 0) return false;
    // The count is read once per type: the host does not change while the cursor moves.
    if (first_pass || new_type) n = host_count(t);
    // Going backward, a new type is entered at its last index. For an empty type that is 0, which
    // the next test skips.
    if (new_type && !forward) i = n;
    // Holes and indices past the count hold no attribute.
    if (i < 1 || i > n) continue;
    host::attribute_record record;
    // A failed read is a hole in the numbering; the loop simply tries the next index.
    if (read_attribute(record, i, t, false)) {
      current_record_ = record;
      take_current();
      return true;
    }
  }
}

bool Archi_specification::read_attribute(host::attribute_record& record, int32_t index,
                                         uint32_t type, bool any_type) {
  record.clear();
  record.set<ah::type>(type);
  record.set<ah::index>(static_cast<int16_t>(index));
  // The record is already cleared and holds the requested type and index, but the host is not
  // asked.
  if (!any_type && fixed_type_ && type != fixed_type_) return false;
  return host_attribute_get(record.data()) == host::no_error;
}

void Archi_specification::take_current() {
  current_type_ = current_record_.get<ah::type>();
  current_index_ = current_record_.get<ah::index>();
  count_ = host_count(current_type_);
}

bool Archi_specification::select(host::attribute_record& record) {
  // The header is saved first because the clear would wipe the type, index or name to search by.
  // The other fields reach the host as zeros.
  const host::attribute_header_record header(record.data());
  record.clear();
  std::memcpy(record.data(), header.data(), ah::size);
  if (host_attribute_get(record.data()) != host::no_error) return false;
  current_record_ = record;
  take_current();
  // From here on next and previous stay within this type until set_type or another select changes
  // it.
  fixed_type_ = current_type_;
  return true;
}

bool Archi_specification::select_by_index(uint16_t index, uint32_t type) {
  // Unlike the search by name, this falls back to the current type: standing on type 5 with none
  // fixed, index 2 with type 0 selects type 5, whereas a name with type 0 is refused.
  if (!type) type = fixed_type_ ? fixed_type_ : current_type_;
  if (!type) return false;
  host::attribute_record record;
  record.set<ah::type>(type);
  record.set<ah::index>(static_cast<int16_t>(index));
  return select(record);
}

bool Archi_specification::select_by_name(const std::string& name, uint32_t type) {
  host::attribute_record record;
  // The record is discarded, but the cursor still moves to the attribute found.
  return select_named(name, type, record);
}

bool Archi_specification::get_by_name(const std::string& name, uint32_t type,
                                      host::attribute_record& record) {
  return select_named(name, type, record);
}

bool Archi_specification::select_named(const std::string& name, uint32_t type,
                                       host::attribute_record& record) {
  if (!type) type = fixed_type_;
  if (!type) return false;
  record.clear();
  record.set<ah::type>(type);
  put_name(record, name);
  return select(record);
}

Archi_attribute* Archi_specification::attribute(int16_t index, uint32_t type) {
  if (!type) type = fixed_type_ ? fixed_type_ : current_type_;
  if (!type) return nullptr;
  host::attribute_record record;
  // Passing true lets a type other than the fixed one be read; the local record keeps the cursor
  // in place.
  if (!read_attribute(record, index, type, true)) return nullptr;
  attribute_creator create = attribute_factory::find(record.get<ah::type>());
  return create ? create(record, this) : nullptr;
}

Archi_attribute* Archi_specification::current() {
  if (current_index_ == 0 && !first()) return nullptr;
  attribute_creator create;
  // This really moves the cursor, so afterwards it may stand on a later attribute. With a fixed
  // type that has no creator, it runs to the end of that type and answers null.
  while (!(create = attribute_factory::find(current_record_.get<ah::type>())))
    if (!next()) return nullptr;
  return create(current_record_, this);
}

bool Archi_specification::store(host::attribute_record& record,
                                host::attribute_definitions_record* definitions) {
  void* defs = definitions ? definitions->data() : nullptr;
  // Index 0 means that the attribute is new. Neither the cursor's record and count nor an object
  // held by Archi_spec_cache is refreshed by the write.
  const int32_t code = record.get<ah::index>() ? host_attribute_modify(record.data(), defs)
                                               : host_attribute_create(record.data(), defs);
  return code == host::no_error;
}

bool Archi_specification::set_type(uint32_t type) {
  // Type, current type and count change even when the answer is false; only the record and index
  // then stay as they were.
  fixed_type_ = type;
  current_type_ = type ? type : attribute_type_after(0);
  count_ = host_count(current_type_);
  return count_ >= 1 && first();
}

bool Archi_specification::contains(host::attribute_record& record) {
  // Index and type are passed by value, so they survive the clearing of the same record inside
  // read_attribute.
  return read_attribute(record, record.get<ah::index>(), record.get<ah::type>(), true);
}

bool Archi_specification::show_layer(Archi_attribute& layer) {
  auto* l = dynamic_cast<Archi_layer*>(&layer);
  return l && l->show(*this);
}

bool Archi_specification::show_and_unlock_layer(Archi_attribute& layer) {
  auto* l = dynamic_cast<Archi_layer*>(&layer);
  if (!l) return false;
  // The result of showing is ignored; the answer is that of the unlock alone.
  l->show(*this);
  return l->unlock(*this);
}

void Archi_specification::show_layer_at(uint16_t index) {
  // The call is virtual, so on an Archi_spec_cache this is a clone of the cached layer; either way
  // it is owned and freed here.
  std::unique_ptr<Archi_attribute> layer(
      attribute(static_cast<int16_t>(index), attribute_type::layer));
  if (dynamic_cast<Archi_layer*>(layer.get())) show_layer(*layer);
}

void Archi_specification::show_and_unlock_layer_at(uint16_t index) {
  std::unique_ptr<Archi_attribute> layer(
      attribute(static_cast<int16_t>(index), attribute_type::layer));
  if (dynamic_cast<Archi_layer*>(layer.get())) show_and_unlock_layer(*layer);
}

bool Archi_specification::clear_all_layer_flags() {
  // Fixing the type makes next stop after the last layer. It stays fixed afterwards, so a caller
  // wanting all types must call set_type(0).
  if (!set_type(attribute_type::layer)) return false;
  do {
    std::unique_ptr<Archi_attribute> layer(current());
    if (dynamic_cast<Archi_layer*>(layer.get())) {
      layer->set_flags(0);
      layer->store(*this);
    }
  } while (next());
  return true;
}

}  // namespace Archi_frame
