// Host parameter lists: handles of parameter records end to end, read into parameters of the
// class each record's type code selects and written back as records.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "framework/library/parameter.h"
#include "host/lib/memory.h"

namespace Archi_frame {

// The program's registry of parameter kinds: host type code to creator.
using parameter_kind_map = std::map<uint32_t, parameter_creator>;
parameter_kind_map& parameter_kind_registry();
// Fills the registry with the fifteen kinds when it is empty; a filled registry is left alone.
void fill_parameter_kinds();

// Appends one parameter per record of the handle to out (which the caller owns): count records,
// or with a count of 0 as many whole records as the handle holds. False, with nothing appended,
// when a record has a type code without a creator or values that cannot be read, or when the
// handle holds fewer records than the count. The handle stays the caller's.
bool read_parameter_list(HostHandle list, int32_t count, std::vector<Archi_parameter*>& out);

// A new handle of the list's records, in order, each parameter's values stored first. False
// when a value handle could not be made (that record names none) or when the list handle could
// not be made (out is then null). Whatever is in out belongs to the caller.
bool write_parameter_list(const std::vector<Archi_parameter*>& list, HostHandle& out);

}  // namespace Archi_frame
