// Record fields of the two-dimensional drafting elements, with offsets from the start of the
// element record, and the dimension-point record that names one point of an element.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

// A line (element type 19).
namespace line {
constexpr uint32_t type = 19;
constexpr std::size_t copied_size = 232;  // what the line class keeps of its record
using pen_a = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using pen_b = field<int16_t, 118>;
using begin_x = field<double, 168>;
using begin_y = field<double, 176>;
using end_x = field<double, 184>;
using end_y = field<double, 192>;
// The point numbers of the neig-to-coordinate query.
constexpr uint16_t begin_point = 1;
constexpr uint16_t end_point = 2;
}  // namespace line

// One point of an element as dimensions name it, and as the neig-to-coordinate query answers it.
namespace dimension_point {
constexpr std::size_t size = 344;
using element_type = field<uint32_t, 0>;
using flag_a = field<unsigned char, 4>;
using flag_b = field<unsigned char, 5>;
using element_index = field<int32_t, 8>;
using point_index = field<uint32_t, 12>;
using x = field<double, 40>;  // the coordinate the query fills
using y = field<double, 48>;
constexpr std::size_t position_offset = 40;
// What a linear dimension gives each point it makes.
using dimension_value = field<double, 256>;
using dimension_code = field<uint32_t, 264>;
using flag_c = field<unsigned char, 268>;
constexpr std::size_t second_position_offset = 272;
using second_x = field<double, 272>;
using second_y = field<double, 280>;
// The element reference a point copied from another point keeps: its leading bytes.
constexpr std::size_t reference_size = 40;
}  // namespace dimension_point
using dimension_point_record = record<dimension_point::size>;

}  // namespace host
