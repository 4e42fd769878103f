// The record fields of a beam (element type 3), with offsets from the start of the element
// record. Pens, line types, materials and the fill are attribute values (a composite's index
// stored negative).
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

namespace beam {
constexpr uint32_t type = 3;
constexpr std::size_t copied_size = 336;  // the leading bytes the beam keeps
using pen_1 = field<int16_t, 104>;
using line_type_1 = field<int16_t, 106>;
using pen_2 = field<int16_t, 108>;  // written by its setter, never tested or replaced
using line_type_2 = field<int16_t, 110>;
using pen_3 = field<int16_t, 112>;
using pen_4 = field<int16_t, 114>;
using pen_5 = field<int16_t, 116>;
using fill = field<int16_t, 118>;
using material_4 = field<int16_t, 120>;
using material_2 = field<int16_t, 122>;
using material_5 = field<int16_t, 124>;
using material_1 = field<int16_t, 126>;
using material_3 = field<int16_t, 128>;
using line_type_3 = field<int16_t, 130>;
using height = field<double, 192>;
using width = field<double, 200>;
constexpr std::size_t id_offset = 224;  // 16 bytes: at most 15 characters and a zero
using begin_x = field<double, 240>;
using begin_y = field<double, 248>;
using end_x = field<double, 256>;
using end_y = field<double, 264>;
}  // namespace beam

}  // namespace host
