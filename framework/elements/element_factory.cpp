#include "framework/elements/element_factory.h"

#include "framework/construction/beam.h"
#include "framework/construction/column.h"
#include "framework/construction/line.h"
#include "framework/construction/mesh.h"
#include "framework/construction/roof.h"
#include "framework/construction/slab.h"
#include "framework/construction/wall.h"
#include "framework/drafting/cut_plane.h"
#include "framework/drafting/placed_drawing.h"
#include "framework/drafting/section_element.h"
#include "framework/drafting/worksheet_detail.h"
#include "framework/drafting/dimension.h"
#include "framework/drafting/label.h"
#include "framework/drafting/text.h"
#include "framework/library/object.h"

namespace Archi_frame {
namespace {

struct factory_entry {
  uint32_t type;
  element_creator creator;  // null while the type's class is not built
};

// The 32 types with an element class. Types 27, 31, 34 and 36 to 42 have none.
constexpr factory_entry factory_table[] = {
    {1, &Archi_wall::creator},
    {2, &Archi_column::creator},
    {3, &Archi_beam::creator},
    {4, nullptr},  // window
    {5, nullptr},  // door
    {6, &Archi_object::creator},
    {7, nullptr},  // lamp
    {8, &Archi_slab::creator},
    {9, &Archi_roof::creator},
    {10, &Archi_mesh::creator},
    {11, &Archi_dimension::creator},
    {12, &Archi_dimension_radial::creator},
    {13, &Archi_dimension_level::creator},
    {14, &Archi_dimension_angle::creator},
    {15, &Archi_text::creator},
    {16, &Archi_label::creator},
    {17, nullptr},  // zone
    {18, nullptr},  // hatch
    {19, &Archi_line::creator},
    {20, nullptr},  // polyline
    {21, nullptr},  // arc
    {22, nullptr},  // circle
    {23, nullptr},  // spline
    {24, nullptr},  // hotspot
    {25, &Archi_cut_plane::creator},
    {26, nullptr},  // camera
    {28, nullptr},  // group
    {29, &Archi_section_element::creator},
    {30, &Archi_placed_drawing::creator},
    {32, &Archi_detail::creator},
    {33, &Archi_elevation::creator},
    {35, &Archi_worksheet::creator},
};
static_assert(std::size(factory_table) == 32);

std::array<element_creator, host::element::last_type + 1> g_creators{};
bool g_filled = false;

}  // namespace

void element_factory::fill() {
  if (g_filled) return;
  for (const factory_entry& e : factory_table) g_creators[e.type] = e.creator;
  g_filled = true;
}

bool element_factory::filled() { return g_filled; }

element_creator element_factory::creator(uint32_t type) {
  return type < g_creators.size() ? g_creators[type] : nullptr;
}

std::unique_ptr<Archi_element> element_factory::make(const host::element_record& record,
                                                     Archi_drawing* drawing,
                                                     const host::neig_record* neig) {
  element_creator c = creator(record.get<host::element_header::type>());
  return std::unique_ptr<Archi_element>(c ? c(record, drawing, neig) : nullptr);
}

}  // namespace Archi_frame
