// The host records of the environment, interface, database and action calls that the framework's
// environment queries fill.
#pragma once
#include <array>

#include "host/record.h"
#include "host/records.h"
#include "host/types.h"

namespace host {

// The menu item reference as the menu text and flag calls take it: the menu resource id is a
// 16-bit value at 0 (item_index at 4 is 32-bit, see host/records.h).
namespace menu_item_ref {
using resource_id = field<int16_t, 0>;
}  // namespace menu_item_ref

// Flags read by 'GMIF' and written by 'SMIF'.
namespace menu_item_flags {
constexpr int32_t disabled = 1;
constexpr int32_t checked = 2;
}  // namespace menu_item_flags
constexpr std::size_t menu_item_text_size = 256;

// 'PRNT'.
namespace print_params {
constexpr std::size_t size = 400;
using value = field<int16_t, 0>;
using flag_a = field<unsigned char, 2>;
using flag_b = field<unsigned char, 3>;
using request = field<unsigned char, 4>;  // always 1
}  // namespace print_params
using print_params_record = record<print_params::size>;

// 'GDOP' and 'CDOP'; filled by the host, not zeroed by the caller.
namespace view_options {
constexpr std::size_t size = 72;
using option = field<unsigned char, 35>;
}  // namespace view_options
using view_options_record = record<view_options::size>;

// 'GDAT' and 'GWIN'.
namespace database_info {
constexpr std::size_t size = 1600;
using type = field<int32_t, 0>;                     // 1: the floor plan
using id = field<std::array<unsigned char, 8>, 8>;  // the database's id
using value = field<int32_t, 12>;                   // the id's second part
constexpr int32_t floor_plan = 1;
}  // namespace database_info
using database_info_record = record<database_info::size>;

// 'GLIB': the host's library locations, a handle of file locations (host/records.h), which the
// caller releases. With the single-location flag set only the one location the host owns at 24
// counts, and the list is ignored.
namespace library_info {
constexpr std::size_t size = 40;
using count = field<int32_t, 0>;
using locations = field<handle, 8>;
using single = field<unsigned char, 23>;
using single_location = field<const void*, 24>;
using index = field<int32_t, 32>;
}  // namespace library_info
using library_info_record = record<library_info::size>;

}  // namespace host
