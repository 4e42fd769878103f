// The library-part files of one library-part type in the project's library folders, listed by
// file name (optionally narrowed by a name pattern) and looked up by name in the host's loaded
// library. The listing is made when the type or the pattern changes and is not refreshed when
// files come or go.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/io/file_inspector.h"
#include "framework/io/file_search.h"
#include "host/library_records.h"
#include "host/records.h"

namespace Archi_frame {

namespace Library {

// Records the name (with its extension) of every file the search offers into a list it does not
// own; a file whose name cannot be had is left out.
class Record_libparts : public Archi_file_inspector {
 public:
  explicit Record_libparts(std::vector<std::u16string>* names) : names_(names) {}
  bool inspect_file(const Archi_file& file) override;

 private:
  std::vector<std::u16string>* names_;  // not owned
};

}  // namespace Library

class Archi_library_browser {
 public:
  Archi_library_browser();
  ~Archi_library_browser();
  Archi_library_browser(const Archi_library_browser&) = delete;
  Archi_library_browser& operator=(const Archi_library_browser&) = delete;

  // Lists the files of the type from every library folder, folder after folder; the same type
  // again changes nothing. Type 0, or a type without an extension, lists nothing.
  void set_type(uint32_t type);
  // Lists the current type again under the pattern; true when something matches.
  bool set_pattern(std::u16string pattern);
  // Throws Archi_except_badindex for an index outside the list.
  std::u16string name_at(int32_t index) const;
  // The host's record of the listed part; false for an index outside the list, when the host
  // does not find the name, and for any failure on the way. Never throws.
  bool read_part(host::libpart_record& out, int32_t index) const;

  uint32_t type() const { return type_; }
  const std::u16string& pattern() const { return pattern_; }
  const std::vector<std::u16string>& names() const { return names_; }

  // The four texts of the search filter of a type under a pattern: the narrow pattern, the
  // type's extension, the creator "HCAD" and the type's host file type; none for a type without
  // an entry.
  static std::optional<std::array<std::string, 4>> filter_texts(uint32_t type,
                                                                const std::u16string& pattern);

 private:
  // Appends the names of one folder's files.
  void scan(const host::file_location_record& location, const Archi_file_filter& filter);

  Archi_file_search search_;
  uint32_t type_ = 0;
  std::u16string pattern_;
  std::vector<std::u16string> names_;
};

}  // namespace Archi_frame
