// The library cursor over the host's loaded library parts, numbered from 1: a filtered walk,
// lookups by unique ID, file name and document name, and the definitions of parts in the class
// of their standard subtype.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/elements/database.h"
#include "framework/library/libpart_definition.h"
#include "host/library_records.h"

namespace Archi_frame {

// The predicate of a filtered library walk.
class Screen_libpart {
 public:
  virtual ~Screen_libpart() = default;
  // The definition belongs to the library and is deleted right after the answer.
  virtual bool accept(const Archi_libpart_definition& definition) = 0;
};

class Archi_library : public Archi_database {
 public:
  // Moves the cursor to the first part.
  explicit Archi_library(Archi_project* project);
  // No project; the cursor is not moved.
  Archi_library() = default;
  ~Archi_library() override;

  // The cursor: true when it moved; on false it stays where it was.
  bool first() override;
  bool last() override;
  bool next() override;
  bool previous() override;

  // New definitions owned by the caller, or null.
  virtual std::unique_ptr<Archi_libpart_definition> definition(uint32_t index);
  virtual std::unique_ptr<Archi_libpart_definition> definition_by_id(const char* id);
  virtual std::unique_ptr<Archi_libpart_definition> definition_by_file(std::u16string_view name);
  // The same, a name without "." searched among the picture parts.
  virtual std::unique_ptr<Archi_libpart_definition> definition_by_file_typed(
      std::u16string_view name);
  // The cached count, else the host's; 0 when the host fails.
  virtual int32_t count();
  // Replaces the filter (a type code or 0, a predicate the library now owns, a prefix of the
  // document name) and moves to the first part that passes it.
  virtual bool set_filter(uint32_t type, std::unique_ptr<Screen_libpart> predicate,
                          std::u16string pattern);
  // Keeps the count until reset_count.
  virtual void cache_count();
  virtual void reset_count() { cached_count_ = 0; }

  // The definition of the current part; moves to the first part when there is none.
  std::unique_ptr<Archi_libpart_definition> current_definition();
  // The walk from a start index; direction 1 forward, anything else backward. The start is
  // wide enough for one past any count the host gives.
  bool step(int64_t start, uint32_t direction);

  // Library index of the part with that unique ID, file name or document name; 0 when none.
  int32_t find_index(const char* id);
  int32_t find_file_index(std::u16string_view text, uint32_t type);
  bool read_record(uint32_t index, host::libpart_record& out);
  bool accept(const host::libpart_record& record);

  int32_t current_index() const { return current_index_; }
  const host::libpart_record& current_record() const { return current_; }
  std::u16string current_name();
  std::u16string current_file_name();

  // The class of a part by its unique ID, tested against the standard subtypes in the order
  // door, window, light, label, zone stamp, plan sign, macro, property; else the object.
  static libpart_definition_creator make_definition(const std::string& part_id);
  static bool is_kind_of(const std::string& standard_id, const std::string& part_id);
  static bool same_part(const std::string& standard_id, const std::string& part_id);
  static bool is_subtype(const std::string& standard_id, const std::string& part_id);
  static const char* standard_subtype_id(uint32_t type);

 private:
  std::unique_ptr<Archi_libpart_definition> make(const host::libpart_record& record, int32_t index);

  host::libpart_record current_;
  int32_t current_index_ = 0;
  int32_t cached_count_ = 0;
  std::unique_ptr<Screen_libpart> predicate_;
  std::u16string name_pattern_;
  uint32_t filter_type_ = 0;
};

// Wide text as narrow text in the host's ANSI code page.
std::string narrow_string(std::u16string_view text);
// The target becomes the narrow form of the wide text; answers the target.
std::string& assign_narrow(std::string& target, const std::u16string& text);
// The target becomes the wide form of the narrow text; answers the target.
std::u16string& assign_wide(std::u16string& target, const char* text);
// At most count units from the position; empty when the source does not reach past it.
std::u16string wide_substr(const std::u16string& source, uint64_t position, uint64_t count);
char16_t wide_char(uint16_t code);

}  // namespace Archi_frame
