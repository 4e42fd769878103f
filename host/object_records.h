// The record of a placed object (element type 6; lamps share it): the first 328 bytes of the
// host element record, offsets from its start.
#pragma once
#include <cstdint>

#include "host/construction_records.h"
#include "host/library_records.h"
#include "host/record.h"

namespace host::object {
constexpr uint32_t type = 6;
constexpr std::size_t copied_size = 328;
using pen_1 = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using material = field<int16_t, 108>;
using fill = field<int16_t, 110>;  // a fill index, or the negated index of a composite
using pen_2 = field<int16_t, 112>;
using pen_3 = field<int16_t, 114>;
using pen_4 = field<int16_t, 116>;
using mirrored = placed_object::mirrored;
using layer_byte = field<unsigned char, 125>;
using angle = placed_object::angle;
using level = placed_object::level;
using x_ratio = field<double, 144>;  // factor of the length
using y_ratio = field<double, 152>;  // factor of the width
constexpr std::size_t id_offset = 176;
constexpr std::size_t id_size = 16;
using library_index = object_element::library_index;
using x = placed_object::x;
using y = placed_object::y;
static_assert(library_index::offset + 4 <= copied_size && y::offset + 8 <= copied_size);
}  // namespace host::object
