// Library-part parameters as the simulated host keeps them: copies of the add-on's 1080-byte
// records with copies of their array data, never the add-on's handles. Every list handed out is
// new host memory in the add-on's name, its array handles fresh; releasing a list frees its
// array handles first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/memory.h"
#include "host/library_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/records/layouts.h"

namespace hostsim {

struct stored_parameter {
  host::parameter_record record;  // the value handle field of an array is kept null
  std::vector<unsigned char> array_data;
  bool has_array = false;  // an array record that named a handle

  std::string name() const;
  uint32_t type_code() const { return record.get<hostsim::layout::parameter::type_code>(); }
  bool is_array() const;
  // A single value's double, a single text, an array's doubles or texts.
  double number() const { return record.get<hostsim::layout::parameter::number>(); }
  std::u16string text() const;
  std::vector<double> numbers() const;
  std::vector<std::u16string> texts() const;
};

using parameter_list = std::vector<stored_parameter>;

// Copies count records of a list handle (0: every whole record it holds) with the data of
// their array handles; the handle stays the add-on's.
parameter_list copy_parameter_list(HostHandle list, int32_t count = 0);
// A new list handle with a fresh array handle per array record that had one; an empty list is a
// handle of no bytes. A short answer makes the handle short_by bytes shorter: only the records
// it holds whole get array handles. Null, with nothing left allocated, when an allocation fails.
HostHandle hand_out_parameter_list(const parameter_list& list, int32_t short_by = 0);
// Frees the array handle of every array record (a null one is skipped), then the list; the
// handle is nulled.
void dispose_parameter_list(HostHandle& list);
// The first parameter whose name matches, letter case aside; null when none.
const stored_parameter* find_parameter(const parameter_list& list, std::string_view name);

// In an element's memo parts the parameter part holds the records (array handle fields null)
// and this key, beyond the memo's own offsets, their array data.
constexpr std::size_t parameter_values_part =
    hostsim::layout::element_memo::size + hostsim::layout::element_memo::parameters::offset;
// Keeps a list the add-on wrote into a memo as both parts.
void keep_parameters(HostHandle list, memo_parts& parts);
// Keeps a list of the host's own as both parts.
void keep_parameter_list(const parameter_list& list, memo_parts& parts);
// The kept list (empty when the parts hold none); records without kept array data name no
// array handle.
parameter_list kept_parameters(const memo_parts& parts);
// A new list handle of the kept list, as hand_out_parameter_list(kept_parameters(parts),
// short_by) hands it out.
HostHandle hand_out_kept_parameters(const memo_parts& parts, int32_t short_by = 0);
// The parameters of a stored element, for tests that read them by name.
inline parameter_list parameters_of(const stored_element& e) { return kept_parameters(e.memo); }

}  // namespace hostsim
