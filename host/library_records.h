// Host records of library parts.
#pragma once
#include "host/record.h"

namespace host {

// The host's library-part record.
namespace libpart {
constexpr std::size_t size = 1344;
using type_code = field<uint32_t, 0>;            // 11: a picture part
using library_index = field<int32_t, 4>;         // 1-based
constexpr std::size_t document_name_offset = 8;  // UTF-16, 256 units with the terminator
constexpr std::size_t file_name_offset = 520;    // UTF-16, 256 units with the terminator
constexpr std::size_t name_units = 256;
using missing = field<unsigned char, 1032>;
using location = field<const void*, 1072>;  // the host's file location, owned by the host
}  // namespace libpart
using libpart_record = record<libpart::size>;

// The host's record of one library-part parameter; a list of them lies end to end in one handle.
namespace parameter {
constexpr std::size_t size = 1080;
using type_code = field<uint32_t, 0>;       // 1 to 15
using type_modifier = field<int16_t, 6>;    // 0 a single value, 2 an array
constexpr std::size_t name_offset = 8;      // narrow text, zero-terminated, within its field
constexpr std::size_t name_capacity = 544;  // the name field ends where the dimensions begin
using rows = field<int32_t, 552>;           // arrays only
using columns = field<int32_t, 556>;        // arrays only
constexpr std::size_t value_offset = 568;
using number = field<double, 568>;       // a single value of the bool, int and real families
using array = field<char**, 568>;        // an array's values: a handle of doubles or of texts
constexpr std::size_t text_units = 256;  // a single string: UTF-16, at most 255 units and a zero
constexpr int16_t single = 0;
constexpr int16_t array_modifier = 2;
static_assert(name_offset + name_capacity == rows::offset);
static_assert(value_offset + 2 * text_units == size);
}  // namespace parameter
using parameter_record = record<parameter::size>;

}  // namespace host
