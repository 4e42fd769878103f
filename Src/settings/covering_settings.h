// The covering settings chooser: asks the user for the settings of one kind of covering through
// the host's settings dialog of the covering's object type, checks the layer chosen there, and
// hands back the element record and memo the caller builds its coverings from. Until a choice of
// a kind has succeeded, the object type's defaults are first reset from the covering's built-in
// library part, so the dialog starts from the part's own values; afterwards it starts from the
// user's last settings.
#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "Src/kinds/covering_kinds.h"
#include "host/codes.h"
#include "host/element_records.h"
#include "host/lib/memory.h"

// The library index of the chosen covering part, or -1 when the user cancelled, anything failed
// or the kind is not 0 to 3. On success the record and the memo are filled (the memo's handles
// are new copies the caller releases); on -1 both are left as they were. Nothing throws.
int32_t choose_covering_settings(int32_t kind, host::element_record& record,
                                 host::element_memo_record& memo);

namespace covering_settings {

// One kind's settings since the add-on was loaded.
struct cache_slot {
  int32_t library_index = -1;
  bool valid = false;
  host::element_memo_record memo;
  host::element_record record;
};
const cache_slot& cached(int32_t kind);
// At unload: the memo of every valid slot is released and the cache starts again.
void release_cache();

// One call of the chooser.
struct chooser_state {
  int32_t kind = 0;
  std::array<int32_t, covering_kind::count> library_index{-1, -1, -1, -1};
  std::array<host::element_memo_record, covering_kind::count> memo{};
  std::array<host::element_record, covering_kind::count> record{};
  std::array<bool, covering_kind::count> unchosen{true, true, true, true};
};

// 1 chosen, 2 not chosen.
int32_t choose_settings_step(chooser_state& state);
void run_settings_dialog(chooser_state& state, int32_t kind, bool& ok);
void check_layer(chooser_state& state, host::element_record& record, bool& accepted, bool& ok);
// Deep copies of the eighteen handles of a memo (the parameter list with its array values); the
// rest of the destination is not touched. A failed copy leaves the destination's handles null
// and throws.
void copy_element_memo(host::element_memo_record& destination,
                       const host::element_memo_record& source);
// A copy of a list of 1080-byte parameter records with copies of their array values; null for
// a null or empty source. Throws when a copy cannot be had, leaving nothing behind.
void copy_parameter_handle(HostHandle& copy, HostHandle source);
// A resource alert of the add-on with its own resources active; the text stands in the alert's
// "%s". Answers the button pressed (1 to 3).
int16_t show_resource_alert(int16_t alert, const char* text, const char* value1 = nullptr,
                            const char* value2 = nullptr, const char* value3 = nullptr);
void release_chooser_state(chooser_state& state);

// The chooser's own failure; caught inside the chooser.
class Exception : public std::exception {
 public:
  Exception(const char* file, int32_t line, const char* message);
  Exception(const Exception& other) = default;
  const char* what() const noexcept override;

  std::string text;
};

}  // namespace covering_settings
