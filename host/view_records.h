// Record fields of the view elements: section and elevation markers, the section elements that
// stand for plan elements in their windows, placed drawings with the host's drawing-link record,
// and worksheet and detail markers. Offsets from the start of the element record.
#pragma once
#include <array>
#include <cstdint>

#include "host/record.h"

namespace host {

// A section marker (element type 25) or an elevation marker (33).
namespace cut_plane {
constexpr uint32_t type = 25;
constexpr uint32_t elevation_type = 33;
constexpr std::size_t copied_size = 1496;
using pen_3 = field<int16_t, 112>;
using pen_4 = field<int16_t, 114>;
using line_type = field<int16_t, 116>;
using pen_1 = field<int16_t, 118>;
using pen_2 = field<int16_t, 120>;
using has_range = field<unsigned char, 147>;
using bottom = field<double, 160>;
using top = field<double, 168>;
// Two UTF-16 view names of 256 units, the last a terminator.
constexpr std::size_t view_name_1 = 176;
constexpr std::size_t view_name_2 = 688;
constexpr std::size_t view_name_units = 256;
using fill = field<int16_t, 1212>;
using object_1 = field<int32_t, 1248>;
using object_2 = field<int32_t, 1252>;
using object_3 = field<int32_t, 1256>;
using point_count = field<uint16_t, 1288>;
using direction = field<unsigned char, 1290>;  // 0: the cut line is taken reversed
// The view database the marker opens: 8 bytes, its parts the i16 at 1298 and the u32 at 1300.
using view = field<std::array<unsigned char, 8>, 1296>;
using view_part_a = field<int16_t, 1298>;
using view_part_b = field<uint32_t, 1300>;
}  // namespace cut_plane

// The two parts of the database id in a database information record that name one view.
namespace database_view {
using part_a = field<int16_t, 10>;
using part_b = field<uint32_t, 12>;
constexpr int32_t section = 2;
constexpr int32_t detail = 3;
constexpr int32_t elevation = 10;
constexpr int32_t worksheet = 12;
}  // namespace database_view

// A section element (type 29): a plan element seen in a section or elevation window.
namespace section_element {
constexpr uint32_t type = 29;
constexpr std::size_t copied_size = 168;
using parent_type = field<uint32_t, 104>;
using parent_guid = field<guid, 112>;
}  // namespace section_element

// A placed drawing (type 30).
namespace placed_drawing {
constexpr uint32_t type = 30;
constexpr std::size_t copied_size = 896;
constexpr std::size_t text_size = 256;
constexpr std::size_t text_1 = 104;
using text_1_kind = field<uint32_t, 360>;
using text_2_kind = field<uint32_t, 364>;
constexpr std::size_t text_2 = 368;
constexpr uint32_t own_text = 2;  // a kind whose own text counts
using angle = field<double, 632>;
using factor_1 = field<double, 640>;
using factor_2 = field<double, 656>;
using line_type = field<int16_t, 692>;
using pen = field<int16_t, 694>;
using object_index = field<int32_t, 732>;
constexpr std::size_t counts = 792;  // the boundary's polygon count record
using stored_id = field<std::array<unsigned char, 16>, 824>;
using origin_x = field<double, 856>;
using origin_y = field<double, 864>;
}  // namespace placed_drawing

// 'PDLN': the link of a placed drawing to its source. The location and the block it sets are the
// caller's to release.
namespace drawing_link {
constexpr std::size_t size = 568;
using link_type = field<uint32_t, 0>;
using source = field<guid, 8>;
using location = field<void*, 24>;  // a file location object (host/lib/files.h)
constexpr std::size_t text_1 = 36;
constexpr std::size_t text_2 = 292;
constexpr std::size_t text_size = 256;
using value = field<uint32_t, 548>;
using flag = field<unsigned char, 552>;
using block = field<char*, 560>;  // a plain block (BMKillPtr)
}  // namespace drawing_link
using drawing_link_record = record<drawing_link::size>;

// A worksheet marker (type 35) or a detail marker (32).
namespace view_marker {
constexpr uint32_t worksheet_type = 35;
constexpr uint32_t detail_type = 32;
constexpr std::size_t copied_size = 1360;
using pen = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using view = field<std::array<unsigned char, 8>, 1176>;
using view_part_a = field<int16_t, 1178>;
using view_part_b = field<uint32_t, 1180>;
constexpr std::size_t counts = 1216;  // the boundary's polygon count record
using coord_count = field<int32_t, 1216>;
}  // namespace view_marker

}  // namespace host
