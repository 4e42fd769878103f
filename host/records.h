// The host records of the add-on protocol and the callbacks.
#pragma once
#include <array>

#include "host/codes.h"
#include "host/element_records.h"
#include "host/record.h"
#include "host/types.h"

namespace host {

// Filled by GetExportedFuncAddrs.
namespace entry_table {
constexpr std::size_t size = 120;
using version = field<uint32_t, 0>;  // 0xE0001
using check_environment = field<check_environment_fn, 8>;
using register_interface = field<register_interface_fn, 16>;
using initialize = field<initialize_fn, 24>;
using free_data = field<free_data_fn, 32>;
using host_version = field<uint32_t, 40>;  // 14000
constexpr uint32_t version_value = 0xE0001;
constexpr uint32_t host_version_value = 14000;
}  // namespace entry_table
using entry_table_record = record<entry_table::size>;

// Handed to check_environment.
namespace environment {
constexpr std::size_t size = 640;
using application_code = field<uint32_t, 0>;
using field_4 = field<int16_t, 4>;
using field_6 = field<int16_t, 6>;
constexpr std::size_t name_offset = 128;
constexpr std::size_t name_size = 256;
constexpr std::size_t description_offset = 384;
constexpr std::size_t description_size = 256;
}  // namespace environment
using environment_record = record<environment::size>;

// Handed to the menu handler.
namespace menu_params {
constexpr std::size_t size = 32;
using menu_list = field<int16_t, 0>;
using item_index = field<int16_t, 4>;  // 1-based
}  // namespace menu_params
using menu_params_record = record<menu_params::size>;

// Names one menu item for the menu-item flag operations ('GMIF', 'SMIF').
namespace menu_item_ref {
constexpr std::size_t size = 16;
using menu_id = field<int32_t, 0>;
using item_index = field<int32_t, 4>;
}  // namespace menu_item_ref
using menu_item_ref_record = record<menu_item_ref::size>;

// A host file location: 120 bytes the add-on never looks inside. It is copied byte for byte and
// needs no release; the host's file library turns it into a path and back.
namespace file_location {
constexpr std::size_t size = 120;
}  // namespace file_location
using file_location_record = record<file_location::size>;

// Payloads of the file callbacks: the location callback's record and the file callback's record.
namespace location_payload {
using location = field<const void*, 16>;  // the third 64-bit word
}  // namespace location_payload
namespace file_payload {
using first_code = field<uint16_t, 0>;
using second_code = field<int16_t, 2>;
using location = field<const void*, 8>;
using name = field<const char16_t*, 16>;  // the host's file name: UTF-16 text, terminated
}  // namespace file_payload

// Payload of the tool callbacks.
namespace tool_payload {
using element_type = field<uint32_t, 0>;
using variation = field<int32_t, 4>;
}  // namespace tool_payload

// Handed to the element-event handler.
namespace notification {
constexpr std::size_t size = 128;
using event_code = field<int32_t, 0>;
constexpr std::size_t header_offset = 8;
using database_id = field<std::array<unsigned char, 8>, 112>;
}  // namespace notification
using notification_record = record<notification::size>;

// What notify_get_transform fills: the user's transformation while an edit is reported.
// The host reserves 160 bytes for it and may fill them all.
namespace transform {
constexpr std::size_t size = 160;
using edit_code = field<fourcc, 0>;
using displacement_x = field<double, 8>;  // in plan
using displacement_y = field<double, 16>;
using mirror_axis_x = field<double, 24>;  // the direction of the mirror axis
using mirror_axis_y = field<double, 32>;
using origin_x = field<double, 40>;
using origin_y = field<double, 48>;
using rotation_x = field<double, 56>;  // the rotation vector, added to the origin
using rotation_y = field<double, 64>;
using vertical_displacement = field<double, 72>;
using resize_ratio = field<double, 80>;
// The nine doubles from 8 to 72 by their number, 1 .. 9.
template <int I>
using d = field<double, 8 * I>;
}  // namespace transform
using transform_record = record<transform::size>;

// The 160-byte edit-parameter record of the host's element-edit operation.
namespace edit_params {
constexpr std::size_t size = 160;
using edit_code = field<fourcc, 0>;
using with_delete = field<unsigned char, 4>;
using origin_x = field<double, 8>;
using origin_y = field<double, 16>;
using first_x = field<double, 24>;
using first_y = field<double, 32>;
using first_z = field<double, 40>;
using second_x = field<double, 48>;
using second_y = field<double, 56>;
using second_z = field<double, 64>;
using resize_reference_x = field<double, 72>;
using resize_reference_y = field<double, 80>;
}  // namespace edit_params
using edit_params_record = record<edit_params::size>;

// ---- Dialog manager records ----

// One column of a list box as DGListSetTabData takes them, in an array.
namespace list_tab {
constexpr std::size_t size = 10;
using begin = field<int16_t, 0>;  // left pixel position
using end = field<int16_t, 2>;    // right pixel position
using reserved = field<uint16_t, 4>;
using flags = field<uint16_t, 6>;
using zero_8 = field<std::array<unsigned char, 2>, 8>;
constexpr uint16_t default_flags = 0x1000;
}  // namespace list_tab
using list_tab_record = record<list_tab::size>;

// What the host hands over for drawing a user item: a device context, then the destination and
// the item's edges, signed 16-bit. The bytes between are the host's.
namespace user_item_draw {
constexpr std::size_t size = 26;
using device_context = field<uint64_t, 0>;  // a pointer-wide handle
using width = field<int16_t, 10>;
using height = field<int16_t, 12>;
using x = field<int16_t, 14>;
using y = field<int16_t, 16>;
using left = field<int16_t, 18>;
using right = field<int16_t, 22>;
}  // namespace user_item_draw
using user_item_draw_record = record<user_item_draw::size>;

// The add-on's data kept in the project (module_data_get_info, module_data_get,
// module_data_store): the data version, the platform sign of the stored bytes and the handle that
// carries them; the rest is reserved and zero.
namespace module_data {
constexpr std::size_t size = 64;
using version = field<uint32_t, 0>;
using platform = field<uint16_t, 4>;
using zero = field<std::array<unsigned char, 2>, 6>;
using data = field<handle, 8>;
// Simulator-only: nothing is stored under the name.
constexpr int32_t err_no_data = code(0x810601f0);
}  // namespace module_data
using module_data_record = record<module_data::size>;

}  // namespace host
