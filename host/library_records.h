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

}  // namespace host
