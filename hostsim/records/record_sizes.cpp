// The simulator keeps its records in the record types the add-on and the tests share with it;
// each must be as long as the simulator's own layout says, or its fields would fall outside.
#include <cstddef>

#include "host/attribute_records.h"
#include "host/element_records.h"
#include "host/env_records.h"
#include "host/lib/windows.h"
#include "host/library_records.h"
#include "host/outline_records.h"
#include "host/records.h"
#include "host/settings_records.h"
#include "host/story_records.h"
#include "host/user_control_records.h"
#include "hostsim/records/layouts.h"

namespace hostsim::layout {
namespace {

// Compared while compiling, so a mismatch in either direction stops the build at the line naming
// the record. Only the length is compared, not where the fields lie.
template <class Record, std::size_t size>
constexpr bool sized = Record::size == size;

// The pattern code indexes a host::element_record by offsets taken from this layout, so a shorter
// record would be written past its end.
static_assert(sized<host::element_record, element::size>);
// The header's size also decides where the host's own bytes can begin in an element record.
static_assert(sized<host::element_header_record, element_header::size>);
static_assert(sized<host::element_memo_record, element_memo::size>);
static_assert(sized<host::neig_record, neig::size>);
static_assert(sized<host::libpart_record, libpart::size>);
static_assert(sized<host::libpart_details_record, libpart_details::size>);
static_assert(sized<host::parameter_record, parameter::size>);
static_assert(sized<host::section_header_record, section_header::size>);
static_assert(sized<host::notification_record, notification::size>);
// 'PROJ' fills two of these and hands out their addresses, so the add-on reads them at the
// layout's full length.
static_assert(sized<host::file_location_record, file_location::size>);
static_assert(sized<host::edit_params_record, edit_params::size>);
static_assert(sized<host::transform_record, transform::size>);
static_assert(sized<host::attribute_record, attribute::size>);
static_assert(sized<host::composite_skin_record, composite_skin::size>);
static_assert(sized<host::layer_state_record, layer_state::size>);
static_assert(sized<host::user_data_record, user_data::size>);
static_assert(sized<host::user_item_draw_record, user_item_draw::size>);
static_assert(sized<host::uuid_record, uuid::size>);
static_assert(sized<host::fixed_file_info_record, fixed_file_info::size>);
// This length is also the step from one story to the next: 'GSTO' appends each record's bytes
// directly after the last, so three stories take 3 * story::size bytes.
static_assert(sized<host::story_record, story::size>);
// 'CSTO' builds this record from the caller's pointer and then reads code, index and value at the
// layout's offsets.
static_assert(sized<host::story_command_record, story_command::size>);
static_assert(sized<host::list_tab_record, list_tab::size>);
static_assert(sized<host::environment_record, environment::size>);
static_assert(sized<host::entry_table_record, entry_table::size>);
static_assert(sized<host::view_options_record, view_options::size>);
static_assert(sized<host::user_control_record, user_control::size>);
static_assert(sized<host::uc_callback_record, uc_callback::size>);
static_assert(sized<host::settings_dialog_record, settings_dialog::size>);
static_assert(sized<host::print_params_record, print_params::size>);
static_assert(sized<host::polygon_counts_record, polygon_counts::size>);
static_assert(sized<host::mesh_level_counts_record, mesh_level_counts::size>);
static_assert(sized<host::menu_params_record, menu_params::size>);
// A record type newly shared with the simulator needs its own line in this list, since nothing
// here finds the types by itself.
static_assert(sized<host::arc_record, arc::size>);

}  // namespace
}  // namespace hostsim::layout
