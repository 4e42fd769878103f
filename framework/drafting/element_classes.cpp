/*
 * Holds two constant tables that tie host codes to creator functions: element types to the classes
 * that wrap them, and library-part kinds to the makers of default elements. The accessors return
 * views of these tables, which stay valid while the program runs.
 */
#include "framework/drafting/element_classes.h"

#include "framework/drafting/circle_arc.h"
#include "framework/drafting/cut_plane.h"
#include "framework/drafting/dimension.h"
#include "framework/drafting/door_window.h"
#include "framework/drafting/hatch.h"
#include "framework/drafting/hotspot_group_camera.h"
#include "framework/drafting/label.h"
#include "framework/drafting/lamp.h"
#include "framework/drafting/placed_drawing.h"
#include "framework/drafting/section_element.h"
#include "framework/drafting/spline_polyline.h"
#include "framework/drafting/text.h"
#include "framework/drafting/worksheet_detail.h"
#include "framework/drafting/zone.h"

namespace Archi_frame {
namespace {

// The types rise with gaps (6, 19 and 27 have no row), so a row's position says nothing about its
// type.
constexpr element_class classes[] = {
    {4, &Archi_window::creator},
    {5, &Archi_door::creator},
    {7, &Archi_lamp::creator},
    {11, &Archi_dimension::creator},
    {12, &Archi_dimension_radial::creator},
    {13, &Archi_dimension_level::creator},
    {14, &Archi_dimension_angle::creator},
    {15, &Archi_text::creator},
    {16, &Archi_label::creator},
    {17, &Archi_zone::creator},
    {18, &Archi_hatch::creator},
    {20, &Archi_polyline::creator},
    {21, &Archi_arc::creator},
    {22, &Archi_circle::creator},
    {23, &Archi_spline::creator},
    {24, &Archi_hotspot::creator},
    {25, &Archi_cut_plane::creator},
    {26, &Archi_camera::creator},
    {28, &Archi_group_type::creator},
    {29, &Archi_section_element::creator},
    {30, &Archi_placed_drawing::creator},
    {32, &Archi_detail::creator},
    {33, &Archi_elevation::creator},
    {35, &Archi_worksheet::creator},
};
// Stops the build when a row is added or removed without changing this number; it does not notice
// a type listed twice.
static_assert(std::size(classes) == 24);

// Kinds are numbered apart from element types: a window is type 4 above but kind 2 here, so the
// two tables cannot share keys.
constexpr libpart_kind kinds[] = {
    {Archi_lib_part::window_kind, &Archi_window::default_creator},
    {Archi_lib_part::door_kind, &Archi_door::default_creator},
    {Archi_lib_part::light_kind, &Archi_lamp::default_creator},
    {Archi_lib_part::zone_kind, &Archi_zone::default_creator},
};

}  // namespace

std::span<const element_class> drafting_element_classes() { return classes; }
std::span<const libpart_kind> drafting_libpart_kinds() { return kinds; }

}  // namespace Archi_frame
