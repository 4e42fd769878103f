/*
 * Walks and searches the host's library parts and builds definitions of the fitting class. Every
 * cursor move runs through step, which reads records one by one, puts them through the filter in
 * accept and changes the cursor only on a match. Lookups fill part of an empty record, let the
 * host search with it and get back an index, where 0 means none. The class comes from
 * make_definition, which asks the host how a part's ID relates to the standard subtypes.
 */
#include "framework/library/library.h"

#include <algorithm>
#include <cstring>

#include "framework/base/charset.h"
#include "host/forwarders.h"

namespace Archi_frame {

Archi_library::Archi_library(Archi_project* project) : Archi_database(project) {
  set_filter(0, nullptr, std::u16string());
}

Archi_library::~Archi_library() = default;

bool Archi_library::first() { return step(0, 1); }
// step moves before it reads, so starting one past the end tries the last part first: a count of 5
// starts at 6 and reads 5.
bool Archi_library::last() { return step(int64_t(count()) + 1, 0); }
bool Archi_library::next() { return step(current_index_, 1); }
bool Archi_library::previous() { return step(current_index_, 0); }

// The start itself is never read. With four parts of which only part 3 passes, going forward from
// 1 reads 2 and 3 and stops; going on from 3 reads 4, finds 5 beyond the count and answers false
// with the cursor still on 3.
bool Archi_library::step(int64_t start, uint32_t direction) {
  int32_t n = 0;
  if (host_libpart_count(&n) != host::no_error) return false;
  int64_t i = start;
  for (;;) {
    if (direction == 1) {
      if (++i > n) return false;
    } else {
      if (--i < 1) return false;
    }
    host::libpart_record record;
    // A part the host refuses is skipped like one the filter rejects. The record is local so that
    // current_ keeps its part until there is a match.
    if (!read_record(uint32_t(i), record) || !accept(record)) continue;
    current_ = record;
    current_index_ = int32_t(i);
    return true;
  }
}

// All three filters must be in place before first runs, since accept reads them. If nothing
// passes, the cursor keeps its old part, which may not fit the new filter, so the answer has to be
// checked.
bool Archi_library::set_filter(uint32_t type, std::unique_ptr<Screen_libpart> predicate,
                               std::u16string pattern) {
  name_pattern_ = std::move(pattern);
  filter_type_ = type;
  predicate_ = std::move(predicate);
  return first();
}

int32_t Archi_library::count() {
  if (cached_count_) return cached_count_;
  int32_t n = 0;
  return host_libpart_count(&n) == host::no_error ? n : 0;
}

// A count already kept is simply kept again; reset_count must come first to take a new one from
// the host. A kept 0 counts as no cache.
void Archi_library::cache_count() { cached_count_ = count(); }

bool Archi_library::read_record(uint32_t index, host::libpart_record& out) {
  out.clear();
  out.set<host::libpart::library_index>(int32_t(index));
  return host_libpart_get(out.data()) == host::no_error;
}

bool Archi_library::accept(const host::libpart_record& record) {
  const std::string own_id = host::libpart::id_at(record, host::libpart::own_id_offset);
  if (filter_type_ && !is_kind_of(standard_subtype_id(filter_type_), own_id)) return false;
  if (!name_pattern_.empty()) {
    const std::u16string name = host::libpart::name_at(record, host::libpart::document_name_offset);
    // With the pattern "Do" the name "Door" passes, while "D" and "Old Door" do not; case counts.
    if (wide_substr(name, 0, name_pattern_.size()) != name_pattern_) return false;
  }
  if (!predicate_) return true;
  const auto definition = make(record, record.get<host::libpart::library_index>());
  return definition && predicate_->accept(*definition);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::make(const host::libpart_record& record,
                                                              int32_t index) {
  const libpart_definition_creator creator =
      make_definition(host::libpart::id_at(record, host::libpart::own_id_offset));
  host::libpart_details_record details;
  host_libpart_get_details(index, details.data());
  return creator(record, details);
}

// Neither the filter nor the cursor takes part, so a part the walk passes over can still be had by
// its index.
std::unique_ptr<Archi_libpart_definition> Archi_library::definition(uint32_t index) {
  host::libpart_record record;
  const bool read = read_record(index, record);
  host::libpart_details_record details;
  host_libpart_get_details(int32_t(index), details.data());
  if (!read) return nullptr;
  return make_definition(host::libpart::id_at(record, host::libpart::own_id_offset))(record,
                                                                                     details);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::current_definition() {
  if (!current_index_ && !first()) return nullptr;
  return make(current_, current_index_);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_id(const char* id) {
  const int32_t index = find_index(id);
  return index ? definition(uint32_t(index)) : nullptr;
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_file(
    std::u16string_view name) {
  const int32_t index = find_file_index(name, 0);
  return index ? definition(uint32_t(index)) : nullptr;
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_file_typed(
    std::u16string_view name) {
  const int32_t index = find_file_index(name, host::libpart::picture_type);
  return index ? definition(uint32_t(index)) : nullptr;
}

// An ID that does not fit the record's field with its terminator names no part the host has.
int32_t Archi_library::find_index(const char* id) {
  if (!id) return 0;
  // strnlen stops at the field size, so an ID without a terminator is not read beyond it.
  const std::size_t length = strnlen(id, host::libpart::id_size);
  if (length >= host::libpart::id_size) return 0;
  host::libpart_record record;
  // The rest of the fresh record is zero, which ends the copied ID.
  std::memcpy(record.data() + host::libpart::own_id_offset, id, length);
  if (host_libpart_search(record.data(), false) != host::no_error) return 0;
  return record.get<host::libpart::library_index>();
}

// A dot anywhere makes the text a file name, so "Shelf 1.5" is not looked up as a document name.
// The type matters only without a dot, and only picture_type is passed on.
int32_t Archi_library::find_file_index(std::u16string_view text, uint32_t type) {
  host::libpart_record record;
  if (text.find(wide_char(u'.')) == std::u16string_view::npos) {
    host::libpart::put_name_at(record, host::libpart::document_name_offset, text);
    if (type == host::libpart::picture_type) record.set<host::libpart::type_code>(type);
  } else {
    host::libpart::put_name_at(record, host::libpart::file_name_offset, text);
  }
  if (host_libpart_search(record.data(), false) != host::no_error) return 0;
  return record.get<host::libpart::library_index>();
}

std::u16string Archi_library::current_name() {
  if (!current_index_ && !first()) return {};
  return host::libpart::name_at(current_, host::libpart::document_name_offset);
}

std::u16string Archi_library::current_file_name() {
  if (!current_index_ && !first()) return {};
  return host::libpart::name_at(current_, host::libpart::file_name_offset);
}

// The first match in the table wins. Each row takes up to two host calls, so a part that matches
// none costs 16 before it becomes an object.
libpart_definition_creator Archi_library::make_definition(const std::string& part_id) {
  struct kind {
    const char* id;
    libpart_definition_creator creator;
  };
  namespace id = host::standard_subtype;
  static const kind kinds[] = {
      {id::door, &Archi_door_definition::creator},
      {id::window, &Archi_window_definition::creator},
      {id::light, &Archi_light_definition::creator},
      {id::label, &Archi_label_definition::creator},
      {id::zone_stamp, &Archi_room_definition::creator},
      {id::plan_sign, &Archi_plan_sign_definition::creator},
      {id::macro, &Archi_macro_definition::creator},
      {id::property, &Archi_property_definition::creator},
  };
  for (const kind& k : kinds)
    if (is_kind_of(k.id, part_id)) return k.creator;
  return &Archi_object_definition::creator;
}

bool Archi_library::is_kind_of(const std::string& standard_id, const std::string& part_id) {
  return same_part(standard_id, part_id) || is_subtype(standard_id, part_id);
}

bool Archi_library::same_part(const std::string& standard_id, const std::string& part_id) {
  const int32_t answer = host_utility_call('COMP', const_cast<char*>(standard_id.c_str()),
                                           const_cast<char*>(part_id.c_str()), nullptr);
  // IDs that differ only in revision still name the same part, so another revision of a standard
  // part keeps its class.
  return answer == host::no_error || answer == host::err_id_revision_differs;
}

bool Archi_library::is_subtype(const std::string& standard_id, const std::string& part_id) {
  return host_utility_call('CLST', const_cast<char*>(part_id.c_str()),
                           const_cast<char*>(standard_id.c_str()), nullptr) == host::no_error;
}

const char* Archi_library::standard_subtype_id(uint32_t type) {
  namespace id = host::standard_subtype;
  switch (type) {
    case 2:
      return id::window;
    case 3:
      return id::door;
    case 5:
      return id::light;
    case 6:
      return id::zone_stamp;
    case 7:
      return id::property;
    case 8:
      return id::plan_sign;
    case 9:
      return id::label;
    case 10:
      return id::macro;
    // Types 1, 4, 11 and 12 also end here. accept does not ask for type 0, which there means no
    // type filter.
    default:
      return id::general_object;
  }
}

// Through the host's Unicode-to-ANSI conversion; the text ends at its first NUL.
std::string narrow_string(std::u16string_view text) { return narrow(std::u16string(text)); }

std::string& assign_narrow(std::string& target, const std::u16string& text) {
  return narrow_to(target, text);
}

std::u16string& assign_wide(std::u16string& target, const char* text) {
  target = text ? wide_from_c(text) : std::u16string();
  return target;
}

std::u16string wide_substr(const std::u16string& source, uint64_t position, uint64_t count) {
  // substr throws when the position is past the end, so that case is answered first. A count that
  // runs over is cut: "Door" from 2 with a count of 10 gives "or".
  if (source.size() <= position) return {};
  return source.substr(std::size_t(position), std::size_t(count));
}

char16_t wide_char(uint16_t code) { return char16_t(code); }

}  // namespace Archi_frame
