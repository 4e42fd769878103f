// The wall record beyond the fields the edits move (host/construction_records.h), and the fields
// of the doors and windows that stand in a wall. Offsets from the start of the element record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/construction_records.h"
#include "host/record.h"

namespace host {

namespace wall {
constexpr std::size_t copied_size = 408;  // what the wall classes keep of their record
using pen_1 = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using pen_2 = field<int16_t, 108>;
using pen_3 = field<int16_t, 112>;
using pen_4 = field<int16_t, 114>;
using structure = field<int16_t, 116>;  // a fill when positive, a composite negated
using material_1 = field<int16_t, 118>;
using material_2 = field<int16_t, 120>;
using material_3 = field<int16_t, 122>;
using kind = field<uint32_t, 136>;
constexpr uint32_t straight = 0, trapezoid = 1, polygon = 2;
using ref_line_location = field<int32_t, 140>;
// Two fields whose meaning is the host's: a wall with either set is not covered.
using field_126 = field<int16_t, 126>;
using field_192 = field<double, 192>;
using height = field<double, 144>;
using thickness = field<double, 160>;
using end_thickness = field<double, 168>;
using offset = field<double, 176>;
using end_offset = field<double, 184>;
constexpr std::size_t id_offset = 208;
constexpr std::size_t id_size = 16;  // at most 15 characters and their terminator
// The outline's counts (a polygon counts record): coordinates, contours, arcs.
constexpr std::size_t counts_offset = 280;
using coord_count = field<int32_t, 280>;
using contour_count = field<int32_t, 284>;
using arc_count = field<int32_t, 288>;
// The byte whose address the plan outline request ('POLY') passes.
constexpr std::size_t outline_request_offset = 296;
using has_windows = field<unsigned char, 353>;
using has_doors = field<unsigned char, 354>;
}  // namespace wall

// A door (type 5) or window (type 4): an element owned by a wall.
namespace opening {
constexpr uint32_t window_type = 4;
constexpr uint32_t door_type = 5;
using width = field<double, 128>;
using sill = field<double, 136>;  // above the owner wall's base level
using height = field<double, 144>;
using location = field<double, 264>;  // of its centre along the wall's reference line
using owner = field<host::guid, 272>;
// The reveal: with the inset flag set, the depth taken from a curved wall's radius and the
// insets of the opening's sides, on the side the inset side flag names.
using inset_flag = field<unsigned char, 125>;
using reveal_depth = field<double, 152>;
using top_inset = field<double, 160>;
using bottom_inset = field<double, 168>;
using side_inset_1 = field<double, 176>;
using side_inset_2 = field<double, 184>;
// Two orientation flags: equal, the frame's and the insets' sides are exchanged.
using orientation_1 = field<unsigned char, 308>;
using orientation_2 = field<unsigned char, 309>;
using inset_side = field<unsigned char, 310>;
// The frame widths 'GFRA' answers: four doubles, left, bottom, right, top.
namespace frame {
constexpr std::size_t size = 32;
using left = field<double, 0>;
using bottom = field<double, 8>;
using right = field<double, 16>;
using top = field<double, 24>;
}  // namespace frame
}  // namespace opening

}  // namespace host
