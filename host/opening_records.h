// The record of a door (element type 5) or window (type 4): the first 360 bytes of the host
// element record, offsets from its start. The fields the walls read of their openings are shared
// with host::opening.
#pragma once
#include <cstdint>

#include "host/record.h"
#include "host/wall_records.h"

namespace host::joinery {
constexpr std::size_t copied_size = 360;
using pen_1 = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using material = field<int16_t, 108>;
using fill = field<int16_t, 110>;  // a fill index, or the negated index of a composite
using pen_2 = field<int16_t, 112>;
using pen_3 = field<int16_t, 114>;
using pen_4 = field<int16_t, 116>;
using options_on = field<unsigned char, 125>;  // the four options count only while non-zero
using width = opening::width;
using value_a = opening::sill;  // the bottom above the owner wall's base level
using height = opening::height;
using value_b = field<double, 152>;
using option_1 = field<double, 160>;
using option_4 = field<double, 168>;
using option_2 = field<double, 176>;
using option_3 = field<double, 184>;
constexpr std::size_t id_offset = 200;
using library_index = field<uint32_t, 248>;
using location = opening::location;  // along the owner wall from its begin point
using owner = opening::owner;
using second_guid = field<host::guid, 288>;  // cleared in a copy made for another wall
using flag_a = field<unsigned char, 308>;    // mirroring
using flag_b = field<unsigned char, 309>;    // mirroring
static_assert(flag_b::offset + 1 <= copied_size);
}  // namespace host::joinery
