/*
 * Lists the names of library part files of one type found in the host's library locations.
 * set_type does the work: it empties the list, builds a file filter from the type and the pattern
 * and scans the locations, with a recorder adding names to the shared list. set_pattern forces a
 * new scan through it, and read_part takes a name from the list back to the host to get the part's
 * record.
 */
#include "framework/library/library_browser.h"

#include "framework/base/exception.h"
#include "framework/base/handle_view.h"
#include "framework/base/host_handle.h"
#include "framework/io/file.h"
#include "framework/library/library.h"
#include "host/env_records.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

// A type without a row is never scanned. Types 4 and 8 have the same extension and file type, so
// both look for the same files.
struct part_file_kind {
  uint32_t type;
  const char* extension;
  const char* file_type;
};

// Every kind has the host creator "HCAD".
constexpr part_file_kind part_file_kinds[] = {
    {2, "WIN", "WSYM"}, {3, "DOR", "DSYM"}, {4, "LPO", "OSYM"},
    {5, "LMP", "LSYM"}, {6, "RSM", "RSYM"}, {7, "GPS", ".GPS"},
    {8, "LPO", "OSYM"}, {9, "LSM", ".LSM"}, {10, "PSL", "TEXT"},
};
constexpr const char* part_creator = "HCAD";

const part_file_kind* kind_of(uint32_t type) {
  for (const auto& k : part_file_kinds)
    if (k.type == type) return &k;
  return nullptr;
}

// The host's list of library locations, locked while the scan reads it, unlocked and released
// on every way out (neither can throw).
class library_locations {
 public:
  explicit library_locations(HostHandle handle) : owned_(host_handle::adopting(handle)) {
    if (handle) BMModifyHandleState(handle, 1, 0);
  }
  // The body runs before owned_ is destroyed, so the handle is unlocked first and released after.
  ~library_locations() { unlock_handle(owned_.get()); }
  library_locations(const library_locations&) = delete;
  library_locations& operator=(const library_locations&) = delete;

  HostHandle get() const { return owned_.get(); }

 private:
  host_handle owned_;
};

}  // namespace

bool Library::Record_libparts::inspect_file(const Archi_file& file) {
  std::u16string name;
  if (file.wide_name(name)) names_->push_back(name);
  return true;
}

Archi_library_browser::Archi_library_browser() = default;

Archi_library_browser::~Archi_library_browser() = default;

std::optional<std::array<std::string, 4>> Archi_library_browser::filter_texts(
    uint32_t type, const std::u16string& pattern) {
  const part_file_kind* kind = kind_of(type);
  if (!kind) return std::nullopt;
  return std::array<std::string, 4>{narrow_string(pattern), kind->extension, part_creator,
                                    kind->file_type};
}

// Asking for the current type again scans nothing, even if the last scan failed. Type 0 has no row
// in the table and so only empties the list.
void Archi_library_browser::set_type(uint32_t type) {
  if (type == type_) return;
  type_ = type;
  names_.clear();
  const auto texts = filter_texts(type, pattern_);
  if (type == 0 || !texts) return;

  host::library_info_record info;
  if (host_environment_call('GLIB', info.data(), nullptr, nullptr) != host::no_error) return;
  // Adopted right after the call, so the handle is released on the single-location path too, and
  // when a scan throws.
  library_locations locations(info.get<host::library_info::locations>());
  const Archi_file_filter filter((*texts)[0], (*texts)[1], (*texts)[2], (*texts)[3]);
  if (info.get<host::library_info::single>() != 0) {
    const void* single = info.get<host::library_info::single_location>();
    if (single) scan(host::file_location_record(single), filter);
  } else {
    // A count beyond the handle reads only the locations the handle wholly holds.
    const Archi_handle_view list(locations.get(), host::file_location::size);
    const int64_t count = list.bounded(info.get<host::library_info::count>());
    for (int64_t i = 0; i < count; ++i) scan(host::file_location_record(list.entry(i)), filter);
  }
}

void Archi_library_browser::scan(const host::file_location_record& location,
                                 const Archi_file_filter& filter) {
  Library::Record_libparts recorder(&names_);
  const Archi_file folder(location);
  search_.search(folder, recorder, filter);
}

// The detour through type 0 is needed because set_type ignores an unchanged type; the pattern
// changes in between so that the second call scans with it.
bool Archi_library_browser::set_pattern(std::u16string pattern) {
  const uint32_t type = type_;
  set_type(0);
  pattern_ = std::move(pattern);
  set_type(type);
  return !names_.empty();
}

std::u16string Archi_library_browser::name_at(int32_t index) const {
  if (index < 0 || int64_t(index) >= int64_t(names_.size()))
    throw Archi_except_badindex("Archi_library_browser");
  return names_[std::size_t(index)];
}

// The exception name_at throws for a bad index becomes false here, and out is then still
// untouched.
bool Archi_library_browser::read_part(host::libpart_record& out, int32_t index) const {
  try {
    const std::u16string name = name_at(index);
    out = host::libpart_record();
    host::libpart::put_name_at(out, host::libpart::document_name_offset, name);
    out.set<host::libpart::type_code>(type_);
    return host_libpart_search(out.data(), false) == host::no_error;
  } catch (...) {
    return false;
  }
}

}  // namespace Archi_frame
