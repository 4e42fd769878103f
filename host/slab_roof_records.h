// The record fields of slabs (element type 8) and roofs (type 9), with offsets from the start of
// the element record. Both carry an outline, its counts in the record and its arrays in the memo,
// and the same attribute fields.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

// The attribute fields of slabs and roofs alike.
namespace plate {
using pen_1 = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using fill = field<int16_t, 108>;  // a composite's index stored negative
using pen_2 = field<int16_t, 110>;
using pen_3 = field<int16_t, 112>;
using pen_4 = field<int16_t, 114>;
using material_1 = field<int16_t, 118>;
using material_2 = field<int16_t, 120>;
using material_3 = field<int16_t, 122>;
constexpr std::size_t id_size = 16;  // the element ID text, zero-terminated
}  // namespace plate

namespace slab {
constexpr uint32_t type = 8;
constexpr std::size_t copied_size = 328;  // the leading bytes the slab keeps
using height = field<double, 128>;
constexpr std::size_t id_offset = 144;
using normal_flag = field<unsigned char, 163>;  // the vector at 264 counts
constexpr std::size_t counts_offset = 208;      // the outline's polygon counts
using normal_a = field<double, 264>;
using normal_b = field<double, 272>;
}  // namespace slab

namespace roof {
constexpr uint32_t type = 9;
constexpr std::size_t copied_size = 336;
using pivot_level = field<double, 128>;   // the z of the pivot line
using pivot_height = field<double, 136>;  // added to the level over the pivot line
using pitch = field<double, 144>;         // its sign takes part in choosing the rising side
constexpr std::size_t id_offset = 152;
constexpr std::size_t counts_offset = 216;
using begin_x = field<double, 240>;  // the pivot line
using begin_y = field<double, 248>;
using end_x = field<double, 256>;
using end_y = field<double, 264>;
using side = field<unsigned char, 272>;  // 0 or 1
}  // namespace roof

}  // namespace host
