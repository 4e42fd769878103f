// The record of a column (element type 2): the first 328 bytes of the host element record,
// offsets from its start.
#pragma once
#include <cstdint>

#include "host/construction_records.h"
#include "host/record.h"

namespace host::column {
constexpr std::size_t copied_size = 328;
using story = field<int16_t, 72>;
using core_pen = field<int16_t, 104>;
using core_fill = field<int16_t, 106>;  // a fill index, or the negated index of a composite
using core_fill_pen = field<int16_t, 108>;
using core_background_pen = field<int16_t, 110>;
using veneer_pen = field<int16_t, 112>;
using veneer_fill = field<int16_t, 114>;
using veneer_background_pen = field<int16_t, 116>;
using contour_pen = field<int16_t, 118>;
using contour_line_type = field<int16_t, 122>;
using material = field<int16_t, 124>;
using wrapping = field<unsigned char, 126>;
using circle_based = field<unsigned char, 127>;
using core_type = field<int16_t, 136>;
using core_anchor = field<int16_t, 138>;
using core_depth = field<double, 144>;
using core_width = field<double, 152>;
using veneer_thickness = field<double, 160>;
using height = field<double, 168>;
constexpr std::size_t id_offset = 184;
constexpr std::size_t id_size = 16;
static_assert(angle::offset + 8 <= copied_size && base_level::offset == 176);
}  // namespace host::column
