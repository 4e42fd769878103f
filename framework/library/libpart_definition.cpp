/*
 * Holds one library part as the host describes it, found by index or by name, and reads its
 * default parameters only when they are asked for. The default sizes and memo_fill go through
 * memo_load, which turns to memo_read unless the loaded flag is set. Index 0 stands for no host
 * part, so there the flag follows the parameters held. Writing runs the other way: loaded
 * parameters fill a memo, and write_section makes that memo the part's section.
 */
#include "framework/library/libpart_definition.h"

#include <cstring>

#include "framework/base/handle_view.h"
#include "framework/elements/memo_release.h"
#include "framework/library/library.h"
#include "framework/library/project.h"
#include "host/element_records.h"
#include "host/forwarders.h"

namespace Archi_frame {

Archi_libpart_definition::Archi_libpart_definition(uint32_t index) { load(index); }

// Type 0 puts no type code in the search: a name with a dot is looked up as a file name, any other
// as a document name.
Archi_libpart_definition::Archi_libpart_definition(std::u16string_view name) {
  const int32_t index = current_project(0).get_library().find_file_index(name, 0);
  if (index) {
    load(uint32_t(index));
  } else {
    clear();
    record_.set<host::libpart::missing>(1);
  }
}

Archi_libpart_definition::Archi_libpart_definition(const host::libpart_record& record,
                                                   const host::libpart_details_record& details)
    : record_(record), details_(details) {}

Archi_libpart_definition::Archi_libpart_definition(const Archi_libpart_definition& other)
    : host::host_allocated(other),
      Archi_parameter_memo(other),
      default_a_(other.default_a_),
      default_b_(other.default_b_),
      record_(other.record_),
      details_(other.details_) {
  // The copy reads its defaults again on first use.
  set_loaded(false);
}

Archi_libpart_definition::~Archi_libpart_definition() = default;

// A failed load hides whatever the host call left in the field. The loaded flag then stays off, so
// the next call tries again.
double Archi_libpart_definition::default_a() { return memo_load() ? default_a_ : 0.0; }
double Archi_libpart_definition::default_b() { return memo_load() ? default_b_ : 0.0; }
bool Archi_libpart_definition::spare_slot(int32_t) { return false; }

std::unique_ptr<Archi_libpart_definition> Archi_libpart_definition::clone() const {
  return std::unique_ptr<Archi_libpart_definition>(new (std::nothrow)
                                                       Archi_libpart_definition(*this));
}

bool Archi_libpart_definition::memo_load() {
  if (loaded()) return true;
  if (index() == 0) {
    set_loaded(has_parameters());
    return loaded();
  }
  return memo_read();
}

bool Archi_libpart_definition::memo_reload() {
  if (index() == 0) {
    set_loaded(has_parameters());
    return loaded();
  }
  return memo_read();
}

// With index 0 this hands over to memo_load, which settles that case itself and does not call
// back. For a real part the flag goes off first, so a refused read leaves the definition unloaded
// even if it was loaded before.
bool Archi_libpart_definition::memo_read() {
  if (index() == 0) return memo_load();
  set_loaded(false);
  int32_t count = 0;
  host::handle list = nullptr;
  if (host_libpart_get_parameters(index(), &default_a_, &default_b_, &count, &list) ==
      host::no_error) {
    host::element_memo_record memo;
    memo.set<host::element_memo::parameters>(list);
    set_loaded(read_parameters(memo, count));
  }
  // The memo above only lends the handle to read_parameters; the list is released here once, on
  // success and failure alike.
  release_parameter_list(list);
  return loaded();
}

bool Archi_libpart_definition::memo_fill(host::element_memo_record& memo) {
  // The load comes first, so when it fails the caller's memo has not been touched.
  if (!memo_load()) return false;
  memo.clear();
  return write_parameters(memo);
}

bool Archi_libpart_definition::load_parameters_from(HostHandle list) {
  set_loaded(read_parameters_from(list));
  return loaded();
}

bool Archi_libpart_definition::write_parameters() {
  // memo_fill would load missing parameters from the host, so this test is what keeps a definition
  // that was never loaded from writing.
  if (!loaded()) return false;
  host::element_memo_record memo;
  bool ok = memo_fill(memo);
  if (ok) ok = write_section(memo);
  release_memo(memo);
  return ok;
}

void Archi_libpart_definition::clear() {
  record_.clear();
  details_.clear();
}

// The index goes into the record to tell the host which part to read. Parameters read for an
// earlier index stay loaded; memo_reload replaces them by those of the new one.
void Archi_libpart_definition::load(uint32_t index) {
  record_.clear();
  record_.set<host::libpart::library_index>(int32_t(index));
  if (host_libpart_get(record_.data()) != host::no_error) {
    // A refused read may have left anything in the record: keep only what the caller gave.
    record_.clear();
    record_.set<host::libpart::library_index>(int32_t(index));
    record_.set<host::libpart::missing>(1);
  }
  details_.clear();
  host_libpart_get_details(int32_t(index), details_.data());
}

std::u16string Archi_libpart_definition::document_name() const {
  return host::libpart::name_at(record_, host::libpart::document_name_offset);
}

std::u16string Archi_libpart_definition::file_name() const {
  return host::libpart::name_at(record_, host::libpart::file_name_offset);
}

std::string Archi_libpart_definition::unique_id() const {
  return host::libpart::id_at(record_, host::libpart::own_id_offset);
}

std::string Archi_libpart_definition::parent_id() const {
  return host::libpart::id_at(record_, host::libpart::parent_id_offset);
}

// The type and sub_id alone pick the section. Data handed over together with an error is freed
// here, so the caller owns a handle only when the answer is not null.
host::handle Archi_libpart_definition::section(host::fourcc type, int16_t sub_id) const {
  host::section_header_record header;
  header.set<host::section_header::type>(type);
  header.set<host::section_header::sub_id>(sub_id);
  host::handle data = nullptr;
  host::handle text = nullptr;  // the section's text is not wanted
  const int32_t answer = host_libpart_get_section(index(), header.data(), &data, &text);
  if (text) BMKillHandle(&text);
  if (answer == host::no_error) return data;
  if (data) BMKillHandle(&data);
  return nullptr;
}

int32_t Archi_libpart_definition::section_list(
    std::vector<host::section_header_record>& headers) const {
  host::handle list = nullptr;
  int32_t count = 0;
  const int32_t answer = host_libpart_list_sections(index(), &list, &count);
  int32_t added = 0;
  if (answer == host::no_error && list) {
    // Whole headers within the handle only, whatever the count says.
    BMModifyHandleState(list, 1, 0);
    // A count of 10 over a handle with room for 7 headers gives 7, and 7 is also the answer.
    const Archi_handle_view view(list, host::section_header::size);
    const int64_t n = view.bounded(count);
    for (int64_t i = 0; i < n; ++i) headers.emplace_back(view.entry(i));
    BMModifyHandleState(list, 3, 0);
    added = int32_t(n);
  }
  if (list) BMKillHandle(&list);
  return added;
}

bool Archi_libpart_definition::rewrite_section(host::fourcc type, int16_t sub_id) const {
  host::handle data = section(type, sub_id);
  if (!data) return false;
  host::section_header_record header;
  header.set<host::section_header::type>(type);
  header.set<host::section_header::sub_id>(sub_id);
  const int32_t answer = host_libpart_update_section(index(), header.data(), data, u"");
  BMKillHandle(&data);
  return answer == host::no_error;
}

bool Archi_libpart_definition::write_section(const host::element_memo_record& memo) const {
  host::handle built = nullptr;
  // The sizes come from this object, not from the memo, and nothing here loads them: before the
  // first load they are 0.0.
  int32_t answer = host_libpart_build_parameter_section(record_.data(),
                                                        memo.get<host::element_memo::parameters>(),
                                                        default_a_, default_b_, nullptr, &built);
  if (answer == host::no_error) {
    host::section_header_record header;
    header.set<host::section_header::type>(host::parameter_section);
    host::handle old = nullptr;
    // The old data is fetched only to learn whether the part has such a section; it is freed at
    // once, and an error here skips the update.
    answer = host_libpart_get_section(index(), header.data(), &old, nullptr);
    if (old) BMKillHandle(&old);
    if (answer == host::no_error)
      answer = host_libpart_update_section(index(), header.data(), built, nullptr);
  }
  if (built) BMKillHandle(&built);
  return answer == host::no_error;
}

bool Archi_libpart_definition::default_element(const host::element_memo_record& memo) const {
  host::element_record record;
  record.set<host::element_header::type>(host::object_element::type);
  record.set<host::object_element::library_index>(index());
  const host::element_record mask;
  return host_element_change_defaults(record.data(), memo.data(), mask.data()) == host::no_error;
}

// The ring closes between 12 and 0: next gives 0 after 12, and previous gives 12 before 0. Larger
// values do not wrap, so next turns 13 into 14.
uint32_t next_libpart_type(uint32_t type) { return type == 12 ? 0 : type + 1; }
uint32_t previous_libpart_type(uint32_t type) { return type == 0 ? 12 : type - 1; }

}  // namespace Archi_frame
