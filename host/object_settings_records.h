// The object settings dialog's record ('OBJS') and the neig of an object's hotspot ('NTOC').
#pragma once
#include <cstdint>

#include "host/element_records.h"
#include "host/record.h"

namespace host {

// The element record of the chosen settings, then the parameter list the host fills; the caller
// frees the list with dispose_parameter_list. Everything else is zero when handed over.
namespace object_settings {
constexpr std::size_t size = 5808;
constexpr std::size_t record_offset = 0;
using parameters = field<handle, 5536>;
}  // namespace object_settings
using object_settings_record = record<object_settings::size>;
static_assert(object_settings::record_offset + element::size <=
              object_settings::parameters::offset);

// An object's hotspot as the neig-to-coordinate query names it: the object's GUID and the
// hotspot's number (from 1) in the neig's point field.
namespace object_hotspot {
constexpr uint32_t neig_type = 13;
}  // namespace object_hotspot

}  // namespace host
