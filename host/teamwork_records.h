// The host records of the open project and its teamwork: the project information ('PROJ'), the
// sharing information ('SHAR') and its user records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/record.h"
#include "host/types.h"

namespace host {

// 'PROJ': the caller hands a zeroed record. The locations are the host's: the caller copies
// them and never releases them; they are null when the project is untitled.
namespace project_info {
constexpr std::size_t size = 64;
using untitled = field<unsigned char, 0>;
using shared = field<unsigned char, 1>;
using user_id = field<int16_t, 2>;
using project_file = field<const void*, 8>;     // a file location (host/records.h)
using shared_project = field<const void*, 16>;  // a file location
}  // namespace project_info
using project_info_record = record<project_info::size>;

// 'SHAR': the caller hands a zeroed record; the host writes the count of users and a new handle
// of that many user records, which the caller frees.
namespace sharing_info {
constexpr std::size_t size = 48;
using count = field<int32_t, 0>;
using users = field<handle, 8>;
}  // namespace sharing_info
using sharing_info_record = record<sharing_info::size>;

// One user of a shared project. The names are UTF-16 texts that end at their first zero or at the
// end of their field.
namespace user_info {
constexpr std::size_t size = 1072;
constexpr std::size_t first_name_offset = 0;
constexpr std::size_t first_name_units = 256;
constexpr std::size_t second_name_offset = 512;
constexpr std::size_t second_name_units = 264;
using user_id = field<int16_t, 1040>;
using flag = field<unsigned char, 1042>;
static_assert(first_name_offset + 2 * first_name_units == second_name_offset);
static_assert(second_name_offset + 2 * second_name_units == user_id::offset);
}  // namespace user_info
using user_info_record = record<user_info::size>;

}  // namespace host
