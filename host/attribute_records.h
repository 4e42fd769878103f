// The host's attribute header: the first 296 bytes of every attribute record.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

namespace attribute_header {
constexpr std::size_t size = 296;
using type = field<uint32_t, 0>;  // 1 pen ... 10 font; the host knows types up to 14
using index = field<int16_t, 4>;
using flags = field<int16_t, 6>;
}  // namespace attribute_header
using attribute_header_record = record<attribute_header::size>;

}  // namespace host
