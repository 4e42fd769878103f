// The records of the host's user controls: the setup record of 'SUCC', the user-control
// library's callback record and the material picker's entry list, and the fields of the
// material and fill attribute records the picker reads.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "host/record.h"

namespace host {

namespace user_control {
constexpr std::size_t size = 8;
using type = field<uint32_t, 0>;
using dialog = field<int16_t, 4>;
using item = field<int16_t, 6>;
}  // namespace user_control
using user_control_record = record<user_control::size>;

namespace uc_callback {
constexpr std::size_t size = 56;
using request = field<uint8_t, 6>;  // 1 and 3 ask for the size, 2 and 4 for the entries
using user_data = field<void*, 32>;
using list_size = field<int32_t, 40>;  // written for 1 and 3; the buffer's capacity for 2 and 4
using buffer = field<void*, 48>;
}  // namespace uc_callback
using uc_callback_record = record<uc_callback::size>;

namespace picker_list {
constexpr std::size_t header_size = 176;
constexpr std::size_t missing_offset = 48;
using version = field<int32_t, 0>;  // 128
using reserved = field<int32_t, 4>;
using count = field<int32_t, 8>;
}  // namespace picker_list

namespace picker_entry {
constexpr std::size_t size = 3336;
constexpr std::size_t text_bytes = 2048;  // three terminated texts from the start
constexpr std::size_t colour_offset = 2048;
using pattern = field<std::array<unsigned char, 8>, 2916>;
using flags = field<uint32_t, 3300>;
using index = field<int16_t, 3314>;
using index_again = field<int16_t, 3316>;
constexpr uint32_t material_flags = 0x80050000;
constexpr uint32_t general_flags = 0x80010000;
constexpr uint32_t fill_flag = 0x80000;
constexpr uint32_t texture_flag = 0x20000;
}  // namespace picker_entry

// Fields of the 968-byte attribute records the picker reads.
namespace picker_material {
using fill_index = field<int16_t, 392>;
using flags = field<int16_t, 400>;
constexpr int16_t has_texture = 0x1000;
constexpr std::size_t texture_name_offset = 440;  // wide text up to the record's end
}  // namespace picker_material
namespace picker_fill {
using kind = field<int32_t, 296>;
using pattern = field<std::array<unsigned char, 8>, 304>;
constexpr int32_t no_pattern_kind = 3;
}  // namespace picker_fill

}  // namespace host
