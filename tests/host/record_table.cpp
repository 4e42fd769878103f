#include "record_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "host/attribute_records.h"
#include "host/element_records.h"
#include "host/env_records.h"
#include "host/geometry_records.h"
#include "host/input_records.h"
#include "host/lib/geometry.h"
#include "host/library_records.h"
#include "host/outline_records.h"
#include "host/ops.h"
#include "host/records.h"
#include "host/story_records.h"
#include "host/slab_roof_records.h"
#include "host/teamwork_records.h"

namespace record_table {
namespace {

using k = kind;

// Where an accessor-style record (host/geometry_records.h) keeps a double: written through the
// accessor, found in the bytes.
template <class R, class Set>
layout probed_double(Set set) {
  R r;
  const double mark = 1234.5678;
  (r.*set)(mark);
  for (std::size_t off = 0; off + sizeof mark <= sizeof r.bytes; ++off)
    if (std::memcmp(r.bytes + off, &mark, sizeof mark) == 0) return {off, sizeof mark, k::f64};
  return {sizeof r.bytes, 0, k::bytes};
}

template <class Set>
layout probed_coord(Set set) {
  host_sector s;
  host_coord mark(-1.25, 8.5);
  (s.*set)(mark);
  for (std::size_t off = 0; off + sizeof mark.bytes <= sizeof s.bytes; ++off)
    if (std::memcmp(s.bytes + off, mark.bytes, sizeof mark.bytes) == 0)
      return {off, sizeof mark.bytes, k::bytes};
  return {sizeof s.bytes, 0, k::bytes};
}

std::vector<record_row> make_records() {
  namespace et = host::entry_table;
  namespace env = host::environment;
  namespace pi = host::point_input;
  namespace li = host::line_input;
  namespace ai = host::arc_input;
  namespace po = host::polygon_input;
  namespace ep = host::edit_params;
  namespace lp = host::libpart;
  namespace pa = host::polygon2d_arc;
  return {
      {"entry_table",
       120,
       et::size,
       {
           {"version 0xE0001", at(0, k::u32), defined<et::version>()},
           {"check_environment", at(8, k::pointer), defined<et::check_environment>()},
           {"register_interface", at(16, k::pointer), defined<et::register_interface>()},
           {"initialize", at(24, k::pointer), defined<et::initialize>()},
           {"free_data", at(32, k::pointer), defined<et::free_data>()},
           {"host version 14000", at(40, k::u32), defined<et::host_version>()},
       }},
      {"operation_table", 2752, sizeof(host::operation_table), {}},
      // 'GLIB' hands out an array of these; the add-on strides by the size and never looks inside.
      {"file_location", 120, host::file_location::size, {}},
      {"environment",
       0,
       env::size,
       {
           {"application code", at(0, k::u32), defined<env::application_code>()},
           {"set to 10", at(4, k::i16), defined<env::field_4>()},
           {"set to -1", at(6, k::i16), defined<env::field_6>()},
           {"name", bytes_at(128, 256), bytes_at(env::name_offset, env::name_size)},
           {"description", bytes_at(384, 0),
            bytes_at(env::description_offset, env::description_size)},
       }},
      {"menu_params",
       0,
       host::menu_params::size,
       {
           {"menu string-list id", at(0, k::i16), defined<host::menu_params::menu_list>()},
           {"item index", at(4, k::i16), defined<host::menu_params::item_index>()},
       }},
      {"notification",
       0,
       host::notification::size,
       {
           {"event code", at(0, k::i32), defined<host::notification::event_code>()},
           {"element header", bytes_at(8, 104),
            bytes_at(host::notification::header_offset, host::element_header::size)},
           {"database id", bytes_at(112, 8), defined<host::notification::database_id>()},
       }},
      {"element_header",
       104,
       host::element_header::size,
       {
           {"element type", at(0, k::u32), defined<host::element_header::type>()},
           {"variation", at(4, k::u32), defined<host::element_header::variation>()},
           {"index", at(8, k::i32), defined<host::element_header::index>()},
           {"guid", bytes_at(16, 16), defined<host::element_header::guid>()},
           {"group guid", bytes_at(40, 16), defined<host::element_header::group_guid>()},
           {"second guid", bytes_at(56, 16), defined<host::element_header::second_guid>()},
           {"story", at(72, k::i16), defined<host::element_header::story>()},
           {"layer", at(74, k::i16), defined<host::element_header::layer>()},
           {"has memo", at(76, k::u8), defined<host::element_header::has_memo>()},
       }},
      {"element_record", 2768, host::element::size, {}},
      {"element_memo", 344, host::element_memo::size, {}},
      // Outlines: the counts inside slab and roof records, the memo's entries, the two kinds.
      {"polygon_counts",
       24,
       host::polygon_counts::size,
       {
           {"coordinate count", at(0, k::i32), defined<host::polygon_counts::coords>()},
           {"contour count", at(4, k::i32), defined<host::polygon_counts::contours>()},
           {"arc count", at(8, k::i32), defined<host::polygon_counts::arcs>()},
       }},
      {"outline_coord",
       16,
       host::coord::size,
       {
           {"x", at(0, k::f64), defined<host::coord::x>()},
           {"y", at(8, k::f64), defined<host::coord::y>()},
       }},
      {"memo_arc",
       16,
       host::arc::size,
       {
           {"begin index", at(0, k::i32), defined<host::arc::begin>()},
           {"end index", at(4, k::i32), defined<host::arc::end>()},
           {"sweep angle", at(8, k::f64), defined<host::arc::angle>()},
       }},
      {"roof_edge", 16, host::roof_edge::size, {}},
      {"mesh_level_counts",
       8,
       host::mesh_level_counts::size,
       {
           {"level coordinate count", at(0, k::i32), defined<host::mesh_level_counts::coords>()},
           {"level line count", at(4, k::i32), defined<host::mesh_level_counts::lines>()},
       }},
      {"mesh_level_coord",
       32,
       host::mesh_level_coord::size,
       {
           {"x", at(0, k::f64), defined<host::mesh_level_coord::x>()},
           {"y", at(8, k::f64), defined<host::mesh_level_coord::y>()},
           {"z", at(16, k::f64), defined<host::mesh_level_coord::z>()},
           {"vertex number", at(24, k::u32), defined<host::mesh_level_coord::vertex>()},
       }},
      {"slab",
       0,
       host::slab::copied_size,
       {
           {"pen 1", at(104, k::i16), defined<host::plate::pen_1>()},
           {"line type", at(106, k::i16), defined<host::plate::line_type>()},
           {"fill", at(108, k::i16), defined<host::plate::fill>()},
           {"pen 2", at(110, k::i16), defined<host::plate::pen_2>()},
           {"pen 3", at(112, k::i16), defined<host::plate::pen_3>()},
           {"pen 4", at(114, k::i16), defined<host::plate::pen_4>()},
           {"material 1", at(118, k::i16), defined<host::plate::material_1>()},
           {"material 2", at(120, k::i16), defined<host::plate::material_2>()},
           {"material 3", at(122, k::i16), defined<host::plate::material_3>()},
           {"height", at(128, k::f64), defined<host::slab::height>()},
           {"id text", bytes_at(144, 16), bytes_at(host::slab::id_offset, host::plate::id_size)},
           {"normal flag", at(163, k::u8), defined<host::slab::normal_flag>()},
           {"polygon counts", bytes_at(208, 24),
            bytes_at(host::slab::counts_offset, host::polygon_counts::size)},
           {"normal a", at(264, k::f64), defined<host::slab::normal_a>()},
           {"normal b", at(272, k::f64), defined<host::slab::normal_b>()},
       }},
      {"roof",
       0,
       host::roof::copied_size,
       {
           {"pivot level", at(128, k::f64), defined<host::roof::pivot_level>()},
           {"pivot height", at(136, k::f64), defined<host::roof::pivot_height>()},
           {"pitch", at(144, k::f64), defined<host::roof::pitch>()},
           {"id text", bytes_at(152, 16), bytes_at(host::roof::id_offset, host::plate::id_size)},
           {"polygon counts", bytes_at(216, 24),
            bytes_at(host::roof::counts_offset, host::polygon_counts::size)},
           {"pivot begin x", at(240, k::f64), defined<host::roof::begin_x>()},
           {"pivot begin y", at(248, k::f64), defined<host::roof::begin_y>()},
           {"pivot end x", at(256, k::f64), defined<host::roof::end_x>()},
           {"pivot end y", at(264, k::f64), defined<host::roof::end_y>()},
           {"side flag", at(272, k::u8), defined<host::roof::side>()},
       }},
      {"neig",
       32,
       host::neig::size,
       {
           {"neig type", at(0, k::u32), defined<host::neig::type>()},
           {"guid", bytes_at(8, 16), defined<host::neig::guid>()},
           {"point", at(24, k::u16), defined<host::neig::point>()},
           {"point flags", at(28, k::u32), defined<host::neig::point_flags>()},
       }},
      {"menu_item_ref",
       16,
       host::menu_item_ref::size,
       {
           {"menu id", at(0, k::i32), defined<host::menu_item_ref::menu_id>()},
           {"menu resource id", at(0, k::i16), defined<host::menu_item_ref::resource_id>()},
           {"item index", at(4, k::i32), defined<host::menu_item_ref::item_index>()},
       }},
      {"location_payload",
       0,
       0,
       {{"file location", at(16, k::pointer), defined<host::location_payload::location>()}}},
      {"file_payload",
       0,
       0,
       {
           {"code", at(0, k::u16), defined<host::file_payload::first_code>()},
           {"signed code", at(2, k::i16), defined<host::file_payload::second_code>()},
           {"file location", at(8, k::pointer), defined<host::file_payload::location>()},
           {"file name", at(16, k::pointer), defined<host::file_payload::name>()},
       }},
      {"tool_payload",
       0,
       0,
       {
           {"element type", at(0, k::u32), defined<host::tool_payload::element_type>()},
           {"variation", at(4, k::i32), defined<host::tool_payload::variation>()},
       }},
      {"transform",
       160,
       host::transform::size,
       {
           {"edit code", at(0, k::u32), defined<host::transform::edit_code>()},
           {"d1", at(8, k::f64), defined<host::transform::d<1>>()},
           {"d2", at(16, k::f64), defined<host::transform::d<2>>()},
           {"d3", at(24, k::f64), defined<host::transform::d<3>>()},
           {"d4", at(32, k::f64), defined<host::transform::d<4>>()},
           {"d5", at(40, k::f64), defined<host::transform::d<5>>()},
           {"d6", at(48, k::f64), defined<host::transform::d<6>>()},
           {"d7", at(56, k::f64), defined<host::transform::d<7>>()},
           {"d8", at(64, k::f64), defined<host::transform::d<8>>()},
           {"d9", at(72, k::f64), defined<host::transform::d<9>>()},
           {"resize ratio", at(80, k::f64), defined<host::transform::resize_ratio>()},
       }},
      {"edit_params",
       160,
       ep::size,
       {
           {"edit code", at(0, k::u32), defined<ep::edit_code>()},
           {"flag byte", at(4, k::u8), defined<ep::with_delete>()},
           {"origin x", at(8, k::f64), defined<ep::origin_x>()},
           {"origin y", at(16, k::f64), defined<ep::origin_y>()},
           {"first x", at(24, k::f64), defined<ep::first_x>()},
           {"first y", at(32, k::f64), defined<ep::first_y>()},
           {"first z", at(40, k::f64), defined<ep::first_z>()},
           {"second x", at(48, k::f64), defined<ep::second_x>()},
           {"second y", at(56, k::f64), defined<ep::second_y>()},
           {"second z", at(64, k::f64), defined<ep::second_z>()},
           {"resize reference x", at(72, k::f64), defined<ep::resize_reference_x>()},
           {"resize reference y", at(80, k::f64), defined<ep::resize_reference_y>()},
       }},
      {"point_input_IPOI",
       448,
       pi::size,
       {
           {"prompt", bytes_at(0, 256), bytes_at(0, host::prompt_size)},
           {"flag", at(257, k::u8), defined<pi::flag>()},
           {"cursor set", bytes_at(280, 32), defined<pi::cursors>()},
           {"x", at(360, k::f64), defined<pi::x>()},
           {"y", at(368, k::f64), defined<pi::y>()},
           {"z", at(376, k::f64), defined<pi::z>()},
           {"picked neig", bytes_at(384, 32), bytes_at(pi::neig_offset, host::neig::size)},
       }},
      {"line_input_ILIN",
       416,
       li::size,
       {
           {"prompt", bytes_at(0, 256), bytes_at(0, host::prompt_size)},
           {"flag", at(257, k::u8), defined<li::flag>()},
           {"cursor set", bytes_at(280, 32), defined<li::cursors>()},
           {"start x", at(336, k::f64), defined<li::start_x>()},
           {"start y", at(344, k::f64), defined<li::start_y>()},
           {"start z", at(352, k::f64), defined<li::start_z>()},
           {"end x", at(360, k::f64), defined<li::end_x>()},
           {"end y", at(368, k::f64), defined<li::end_y>()},
           {"end z", at(376, k::f64), defined<li::end_z>()},
       }},
      {"arc_input_IARC",
       400,
       ai::size,
       {
           {"prompt", bytes_at(0, 256), bytes_at(0, host::prompt_size)},
           {"flag before", at(256, k::u8), defined<ai::flag_a>()},
           {"sense", at(257, k::u8), defined<ai::sense>()},
           {"flag after", at(258, k::u8), defined<ai::flag_b>()},
           {"cursor set", bytes_at(264, 32), defined<ai::cursors>()},
           {"centre x", at(296, k::f64), defined<ai::centre_x>()},
           {"centre y", at(304, k::f64), defined<ai::centre_y>()},
           {"centre z", at(312, k::f64), defined<ai::centre_z>()},
           {"start x", at(320, k::f64), defined<ai::start_x>()},
           {"start y", at(328, k::f64), defined<ai::start_y>()},
           {"start z", at(336, k::f64), defined<ai::start_z>()},
           {"end x", at(344, k::f64), defined<ai::end_x>()},
           {"end y", at(352, k::f64), defined<ai::end_y>()},
           {"end z", at(360, k::f64), defined<ai::end_z>()},
       }},
      {"polygon_input_IPOL",
       424,
       po::size,
       {
           {"prompt", bytes_at(0, 256), bytes_at(0, host::prompt_size)},
           {"sent 0", at(260, k::i32), defined<po::field_260>()},
           {"first x", at(320, k::f64), defined<po::first_x>()},
           {"first y", at(328, k::f64), defined<po::first_y>()},
           {"first z", at(336, k::f64), defined<po::first_z>()},
           {"vertex handle", at(344, k::pointer), defined<po::vertices>()},
           {"count", at(360, k::i32), defined<po::count>()},
       }},
      {"print_params_PRNT",
       400,
       host::print_params::size,
       {
           {"value", at(0, k::i16), defined<host::print_params::value>()},
           {"byte at 2", at(2, k::u8), defined<host::print_params::flag_a>()},
           {"byte at 3", at(3, k::u8), defined<host::print_params::flag_b>()},
           {"request", at(4, k::u8), defined<host::print_params::request>()},
       }},
      {"view_options_GDOP",
       72,
       host::view_options::size,
       {{"option", at(35, k::u8), defined<host::view_options::option>()}}},
      {"database_info_GDAT",
       1600,
       host::database_info::size,
       {
           {"type", at(0, k::i32), defined<host::database_info::type>()},
           {"value", at(12, k::i32), defined<host::database_info::value>()},
       }},
      {"library_info_GLIB",
       40,
       host::library_info::size,
       {
           {"count", at(0, k::i32), defined<host::library_info::count>()},
           {"locations", at(8, k::pointer), defined<host::library_info::locations>()},
           {"single", at(23, k::u8), defined<host::library_info::single>()},
           {"single location", at(24, k::pointer), defined<host::library_info::single_location>()},
           {"index", at(32, k::i32), defined<host::library_info::index>()},
       }},
      {"menu_item_text_GMIT", 256, host::menu_item_text_size, {}},
      {"libpart",
       1344,
       lp::size,
       {
           {"type code", at(0, k::u32), defined<lp::type_code>()},
           {"library index", at(4, k::i32), defined<lp::library_index>()},
           {"document name", bytes_at(8, 512),
            bytes_at(lp::document_name_offset, 2 * lp::name_units)},
           {"file name", bytes_at(520, 512), bytes_at(lp::file_name_offset, 2 * lp::name_units)},
           {"missing", at(1032, k::u8), defined<lp::missing>()},
           {"file location", at(1072, k::pointer), defined<lp::location>()},
           {"own unique ID", bytes_at(1084, 128), bytes_at(lp::own_id_offset, lp::id_size)},
           {"parent unique ID", bytes_at(1212, 128), bytes_at(lp::parent_id_offset, lp::id_size)},
       }},
      {"libpart_details",
       3200,
       host::libpart_details::size,
       {
           {"flag", at(0, k::u8), defined<host::libpart_details::flag>()},
       }},
      {"libpart_section_header",
       12,
       host::section_header::size,
       {
           {"section type", at(0, k::u32), defined<host::section_header::type>()},
           {"sub-identifier", at(4, k::i16), defined<host::section_header::sub_id>()},
       }},
      {"parameter_editing_OPAR",
       32,
       host::parameter_editing::size,
       {
           {"library index", at(0, k::i32), defined<host::parameter_editing::library_index>()},
           {"type", at(4, k::u32), defined<host::parameter_editing::type>()},
           {"index", at(12, k::u32), defined<host::parameter_editing::index>()},
           {"parameters", at(16, k::pointer), defined<host::parameter_editing::parameters>()},
       }},
      {"parameter_change_CHGP",
       592,
       host::parameter_change::size,
       {
           {"kind", at(0, k::u32), defined<host::parameter_change::kind>()},
           {"name", bytes_at(8, 64),
            bytes_at(host::parameter_change::name_offset, host::parameter_change::name_capacity)},
           {"number", at(72, k::f64), defined<host::parameter_change::number>()},
           {"text", bytes_at(80, 512),
            bytes_at(host::parameter_change::text_offset, 2 * host::parameter_change::text_units)},
       }},
      {"object_element",
       2768,
       host::element::size,
       {
           {"library index", at(264, k::i32), defined<host::object_element::library_index>()},
       }},
      {"story_info_GSTO",
       120,
       host::story_info::size,
       {
           {"lowest", at(0, k::i16), defined<host::story_info::lowest>()},
           {"highest", at(2, k::i16), defined<host::story_info::highest>()},
           {"current", at(4, k::i16), defined<host::story_info::current>()},
           {"records", at(8, k::pointer), defined<host::story_info::records>()},
       }},
      {"story_record_GSTO",
       64,
       host::story::size,
       {
           {"index", at(0, k::i16), defined<host::story::index>()},
           {"level", at(8, k::f64), defined<host::story::level>()},
           {"name", bytes_at(16, 48), bytes_at(host::story::name_offset, host::story::name_size)},
       }},
      {"story_command_CSTO",
       72,
       host::story_command::size,
       {
           {"code", at(0, k::u32), defined<host::story_command::code>()},
           {"index", at(4, k::i16), defined<host::story_command::index>()},
           {"value", at(8, k::f64), defined<host::story_command::value>()},
           {"name", bytes_at(24, 32),
            bytes_at(host::story_command::name_offset, host::story_command::name_size)},
       }},
      {"coord",
       16,
       sizeof(host_coord),
       {
           {"x", at(0, k::f64), probed_double<host_coord>(&host_coord::set_x)},
           {"y", at(8, k::f64), probed_double<host_coord>(&host_coord::set_y)},
       }},
      {"coord3d",
       24,
       sizeof(host_coord3d),
       {
           {"x", at(0, k::f64), probed_double<host_coord3d>(&host_coord3d::set_x)},
           {"y", at(8, k::f64), probed_double<host_coord3d>(&host_coord3d::set_y)},
           {"z", at(16, k::f64), probed_double<host_coord3d>(&host_coord3d::set_z)},
       }},
      {"sector",
       32,
       sizeof(host_sector),
       {
           {"c1", bytes_at(0, 16), probed_coord(&host_sector::set_c1)},
           {"c2", bytes_at(16, 16), probed_coord(&host_sector::set_c2)},
       }},
      {"component3d",
       40,
       sizeof(host_component3d),
       {
           {"x", at(16, k::f64), probed_double<host_component3d>(&host_component3d::set_x)},
           {"y", at(24, k::f64), probed_double<host_component3d>(&host_component3d::set_y)},
           {"z", at(32, k::f64), probed_double<host_component3d>(&host_component3d::set_z)},
       }},
      {"polygon_vertex_entry",
       16,
       sizeof(host_coord),
       {
           {"x", at(0, k::f64), probed_double<host_coord>(&host_coord::set_x)},
           {"y", at(8, k::f64), probed_double<host_coord>(&host_coord::set_y)},
       }},
      {"polygon_arc_record",
       16,
       pa::size,
       {
           {"begin", at(0, k::i32), defined<pa::begin>()},
           {"end", at(4, k::i32), defined<pa::end>()},
           {"sweep", at(8, k::f64), defined<pa::angle>()},
       }},
      {"guid", 16, sizeof(host::guid), {}},
      // Attributes.
      {"attribute_header",
       296,
       host::attribute_header::size,
       {
           {"type", at(0, k::u32), defined<host::attribute_header::type>()},
           {"index", at(4, k::i16), defined<host::attribute_header::index>()},
           {"flags", at(6, k::i16), defined<host::attribute_header::flags>()},
           {"name", bytes_at(8, 256), defined<host::attribute_header::name>()},
           {"unique id", bytes_at(264, 16), defined<host::attribute_header::unique_id>()},
           {"carried", bytes_at(280, 16), defined<host::attribute_header::reserved>()},
       }},
      {"attribute",
       968,
       host::attribute::size,
       {
           {"new layer word", at(296, k::u32), defined<host::attribute::layer::initial>()},
           {"layer states", at(296, k::i16),
            defined<host::attribute::layer_combination::state_count>()},
           {"skins", at(304, k::i16), defined<host::attribute::composite::skin_count>()},
           {"red", at(320, k::f64), defined<host::attribute::material::red>()},
           {"green", at(328, k::f64), defined<host::attribute::material::green>()},
           {"blue", at(336, k::f64), defined<host::attribute::material::blue>()},
           {"texture", at(952, k::pointer), defined<host::attribute::material::texture>()},
       }},
      {"attribute_definitions", 112, host::attribute_definitions::size, {}},
      {"attribute_extended_definitions",
       200,
       host::attribute_extended_definitions::size,
       {
           {"skin handle", at(88, k::pointer),
            defined<host::attribute_extended_definitions::skins>()},
           {"layer-state handle", at(104, k::pointer),
            defined<host::attribute_extended_definitions::layer_states>()},
       }},
      {"composite_skin",
       24,
       host::composite_skin::size,
       {
           {"flags", at(6, k::i16), defined<host::composite_skin::flags>()},
           {"thickness", at(16, k::f64), defined<host::composite_skin::thickness>()},
       }},
      {"layer_state", 8, host::layer_state::size, {}},
      {"project_info",
       64,
       host::project_info::size,
       {
           {"untitled", at(0, k::u8), defined<host::project_info::untitled>()},
           {"shared", at(1, k::u8), defined<host::project_info::shared>()},
           {"user id", at(2, k::i16), defined<host::project_info::user_id>()},
           {"project file", at(8, k::pointer), defined<host::project_info::project_file>()},
           {"shared project", at(16, k::pointer), defined<host::project_info::shared_project>()},
       }},
      {"sharing_info",
       48,
       host::sharing_info::size,
       {
           {"count", at(0, k::i32), defined<host::sharing_info::count>()},
           {"users", at(8, k::pointer), defined<host::sharing_info::users>()},
       }},
      {"user_info",
       1072,
       host::user_info::size,
       {
           {"first name", bytes_at(0, 0), {host::user_info::first_name_offset, 0, k::bytes}},
           {"second name", bytes_at(512, 0), {host::user_info::second_name_offset, 0, k::bytes}},
           {"user id", at(1040, k::i16), defined<host::user_info::user_id>()},
           {"flag", at(1042, k::u8), defined<host::user_info::flag>()},
       }},
  };
}

}  // namespace

const std::vector<record_row>& records() {
  static const std::vector<record_row> table = make_records();
  return table;
}

const field_row& field(std::string_view record, std::string_view name) {
  for (const auto& r : records())
    if (r.name == record)
      for (const auto& f : r.fields)
        if (f.name == name) return f;
  ADD_FAILURE() << "the table has no field \"" << name << "\" of " << record;
  static const field_row none{};
  return none;
}

}  // namespace record_table
