// The host's element records: the header every element record begins with, the full element
// record, the memo of variable-size parts, the neig that names an element (or one of its points)
// and the records of the selection, sub-element creation and parameter editing. Fields that
// mean different things per element kind live with that kind (host/drafting_records.h ...).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "host/record.h"
#include "host/types.h"

namespace host {

// The 104-byte element header; also the first 104 bytes of every element record.
namespace element_header {
constexpr std::size_t size = 104;
using type = field<uint32_t, 0>;  // 1 wall ... 42
using variation = field<uint32_t, 4>;
using index = field<int32_t, 8>;  // 0 while the element is not in the database
using guid = field<host::guid, 16>;
using group_guid = field<host::guid, 40>;
using second_guid = field<host::guid, 56>;
using story = field<int16_t, 72>;
using layer = field<int16_t, 74>;
using has_memo = field<unsigned char, 76>;
}  // namespace element_header
using element_header_record = record<element_header::size>;

// The full element record: the header, then the kind's own fields.
namespace element {
constexpr std::size_t size = 2768;
constexpr std::size_t header_size = element_header::size;
constexpr uint32_t last_type = 42;
}  // namespace element
using element_record = record<element::size>;

// A change mask naming every field of an element record.
inline const element_record& full_element_mask() {
  static const element_record mask = [] {
    element_record m;
    std::memset(m.data(), 0xFF, element::size);
    return m;
  }();
  return mask;
}

// The memo: handles of the element's variable-size parts (one plain pointer), owned by whoever
// filled it and released with the memo disposer.
namespace element_memo {
constexpr std::size_t size = 344;
using coords = field<handle, 0>;              // 16 bytes each: x, y
using contour_ends = field<handle, 8>;        // u32 each
using arcs = field<handle, 16>;               // 16 bytes each: i32 begin, i32 end, f64 sweep
using vertex_ids = field<handle, 24>;         // u32 each
using parameters = field<handle, 32>;         // 1080-byte parameter records
using gables = field<handle, 40>;             // 88 bytes each
using roof_edges = field<handle, 48>;         // 16 bytes each
using z_values = field<handle, 56>;           // f64 each
using mesh_level_coords = field<handle, 64>;  // 32 bytes each
using mesh_level_ends = field<handle, 72>;    // u32 each
using dimension_points = field<handle, 80>;   // 344 bytes each
using group_data = field<handle, 88>;         // a group's, the host's own bytes
using text = field<handle, 96>;               // characters, zero-terminated
using cut_line = field<char*, 192>;           // a plain block of 16-byte coordinates
using windows = field<char*, 200>;            // a wall's: a plain block of 16-byte GUIDs
using doors = field<char*, 208>;              // a wall's: a plain block of 16-byte GUIDs
// The handles at the head of the memo, one after the other.
constexpr std::size_t handle_count = 18;
// The part masks that ask for a wall's windows and doors.
constexpr uint32_t windows_part = 0x10000;
constexpr uint32_t doors_part = 0x20000;
// Every memo read asks for every part but the one of bit 28.
constexpr uint32_t all_parts = 0xEFFFFFFF;
}  // namespace element_memo
using element_memo_record = record<element_memo::size>;

// The neig: one element, or one point of it, as the selection and the point queries name it.
namespace neig {
constexpr std::size_t size = 32;
using type = field<uint32_t, 0>;  // the neig type of the element kind (or of the point kind)
using zero_4 = field<std::array<unsigned char, 4>, 4>;
using guid = field<host::guid, 8>;
using point = field<uint16_t, 24>;  // 1 for a whole element; the point's number for a point
using zero_26 = field<std::array<unsigned char, 2>, 26>;
using point_flags = field<uint32_t, 28>;
constexpr uint32_t line_point = 39;
}  // namespace neig
using neig_record = record<neig::size>;

// What the selection query fills besides the neig list.
namespace selection_info {
constexpr std::size_t size = 96;
using kind = field<uint32_t, 0>;   // 0: nothing selected
using count = field<int32_t, 4>;   // neigs in the list handed out
using region = field<handle, 40>;  // the marquee's coordinates, handed to the caller
}  // namespace selection_info
using selection_info_record = record<selection_info::size>;

// One marker created with its owner: its record, the mask over its defaults and its memo.
namespace subelement {
constexpr std::size_t size = 5904;
constexpr std::size_t record_offset = 0;
constexpr std::size_t mask_offset = 2768;
constexpr std::size_t memo_offset = 5536;
using kind = field<uint32_t, 5880>;   // 1 the first marker, 2 the second
using order = field<uint32_t, 5884>;  // 0 in the first record, 1 in the second
}  // namespace subelement
using subelement_record = record<subelement::size>;
static_assert(subelement::memo_offset + element_memo::size <= subelement::kind::offset);

// The parameter-editing session of one element ('OPAR', 'GPAR', 'CPAR'). A library index at 0
// (neither 0 nor -1) opens the defaults of that library part instead, with the type 6.
namespace parameter_editing {
constexpr std::size_t size = 32;
using library_index = field<int32_t, 0>;
using type = field<uint32_t, 4>;
using index = field<uint32_t, 12>;
using parameters = field<handle, 16>;  // 'GPAR': the element's parameter records
}  // namespace parameter_editing
using parameter_editing_record = record<parameter_editing::size>;

// One gable of a wall, column, beam or placed part: copied, never read.
namespace gable {
constexpr std::size_t size = 88;
}  // namespace gable
using gable_record = record<gable::size>;

// The add-on's user data on an element.
namespace user_data {
constexpr std::size_t size = 24;
using version = field<uint16_t, 0>;
using platform = field<uint16_t, 2>;  // 0x5757 ('WW')
using flags = field<uint32_t, 4>;
using reserved = field<uint32_t, 8>;
using data = field<handle, 16>;  // the data bytes
constexpr uint16_t platform_sign = 0x5757;
}  // namespace user_data
using user_data_record = record<user_data::size>;

// Bits of the element test.
namespace element_test {
constexpr uint32_t editable = 1;
constexpr uint32_t visible_layer = 2;
constexpr uint32_t in_view = 16;
}  // namespace element_test

// A zoom box ('GZOM', 'SZOM').
namespace zoom_box {
constexpr std::size_t size = 32;
using min_x = field<double, 0>;
using min_y = field<double, 8>;
using max_x = field<double, 16>;
using max_y = field<double, 24>;
}  // namespace zoom_box
using zoom_box_record = record<zoom_box::size>;

}  // namespace host
