// Host records of the stories: the environment query 'GSTO' and the story command 'CSTO'.
#pragma once
#include "host/record.h"
#include "host/types.h"

namespace host {

// What 'GSTO' fills: the index bounds, the current story and a handle of story records in the
// caller's name.
namespace story_info {
constexpr std::size_t size = 120;
using lowest = field<int16_t, 0>;
using highest = field<int16_t, 2>;
using current = field<int16_t, 4>;
using records = field<handle, 8>;  // highest - lowest + 1 story records
}  // namespace story_info
using story_info_record = record<story_info::size>;

// One story of the 'GSTO' handle.
namespace story {
constexpr std::size_t size = 64;
using index = field<int16_t, 0>;
using level = field<double, 8>;
constexpr std::size_t name_offset = 16;  // narrow, zero-terminated within its field
constexpr std::size_t name_size = size - name_offset;
}  // namespace story
using story_record = record<story::size>;

// What 'CSTO' takes.
namespace story_command {
constexpr std::size_t size = 72;
using code = field<uint32_t, 0>;
using index = field<int16_t, 4>;
using value = field<double, 8>;
constexpr std::size_t name_offset = 24;
constexpr std::size_t name_size = 32;  // at most 31 characters and the terminator
constexpr uint32_t set_level = 4;
}  // namespace story_command
using story_command_record = record<story_command::size>;

}  // namespace host
