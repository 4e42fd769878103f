/*
 * Translates between element type numbers and names by walking one table in both directions, up to
 * the entry whose type is 0.
 */
#include "framework/elements/element_types.h"

#include "framework/base/charset.h"

namespace Archi_frame {

// The entries are not sorted by number (30, 29, 20 near the end), so lookups have to be linear. A
// new entry must go before the closing one, or the loops never reach it.
const element_type_name_entry element_type_names[] = {
    {1, "Wall"},
    {2, "Column"},
    {4, "Window"},
    {5, "Door"},
    {6, "Object"},
    {7, "Lamp"},
    {8, "Slab"},
    {9, "Roof"},
    {10, "Mesh"},
    {11, "Dimension"},
    {12, "RadialDimension"},
    {13, "LevelDimension"},
    {14, "AngleDimension"},
    {15, "Text"},
    {16, "Label"},
    {17, "Zone"},
    {18, "Hatch"},
    {19, "Line"},
    {21, "Arc"},
    {22, "Circle"},
    {23, "Spline"},
    {24, "Hotspot"},
    {25, "CutPlane"},
    {26, "Camera"},
    {28, "Group"},
    {30, "PlacedDrawing"},
    {29, "Section"},
    {20, "PolyLine"},
    {32, "Detail"},
    {35, "Worksheet"},
    {0, ""},
};

std::string element_type_name(uint32_t type) {
  for (const element_type_name_entry* e = element_type_names; e->type; ++e)
    if (e->type == type) return e->name;
  return "";
}

uint32_t element_type_from_name(const std::string& name) {
  const std::string wanted = upper_copy(name);
  // Both sides are upper-cased, so "wall" and "WALL" give 1. An empty name gives 0, because the
  // loop stops before comparing the closing entry.
  for (const element_type_name_entry* e = element_type_names; e->type; ++e)
    if (upper_copy(e->name) == wanted) return e->type;
  return 0;
}

}  // namespace Archi_frame
