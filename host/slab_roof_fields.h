// The fields of slabs and roofs that the slab and roof coverings read, under the names the
// coverings give them (offsets from the start of the 2768-byte element record).
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

// Attributes that slabs and roofs keep at the same offsets.
namespace plate_fields {
using element_pen = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using fill_type = field<int16_t, 108>;
using fill_pen = field<int16_t, 110>;
using background_pen = field<int16_t, 112>;
using contour_pen = field<int16_t, 114>;
using top_material = field<int16_t, 118>;
using side_material = field<int16_t, 120>;
using bottom_material = field<int16_t, 122>;
}  // namespace plate_fields

namespace slab_fields {
using thickness = field<double, 128>;
using level = field<double, 136>;
constexpr std::size_t counts_offset = 208;  // i32 coordinates, contours, arcs
}  // namespace slab_fields

namespace roof_fields {
using pivot_height = field<double, 128>;
using thickness = field<double, 136>;
using pitch = field<double, 144>;  // radians
constexpr std::size_t counts_offset = 216;
using begin_x = field<double, 240>;  // the pivot line
using begin_y = field<double, 248>;
using end_x = field<double, 256>;
using end_y = field<double, 264>;
using slope = field<unsigned char, 272>;
using display_option = field<uint32_t, 328>;
using projection = field<uint32_t, 332>;
}  // namespace roof_fields

// A line (element type 19): its two attribute fields and its ends.
namespace line_fields {
constexpr uint32_t type = 19;
using field_104 = field<int16_t, 104>;
using field_106 = field<int16_t, 106>;
using begin_x = field<double, 168>;
using begin_y = field<double, 176>;
using end_x = field<double, 184>;
using end_y = field<double, 192>;
}  // namespace line_fields

// The neig types of the selection that name slabs and roofs.
namespace plate_neigs {
constexpr uint32_t slab_first = 15, slab_last = 16;
constexpr uint32_t roof_first = 17, roof_last = 19;
}  // namespace plate_neigs

}  // namespace host
