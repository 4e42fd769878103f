/*
 * Pairs seven host element types with the creators of their classes in a constant table. The table
 * lives as long as the program, so the returned span stays valid.
 */
#include "framework/construction/element_classes.h"

#include "framework/construction/beam.h"
#include "framework/construction/column.h"
#include "framework/construction/line.h"
#include "framework/construction/mesh.h"
#include "framework/construction/roof.h"
#include "framework/construction/slab.h"
#include "framework/construction/wall.h"

namespace Archi_frame {
namespace {

constexpr element_class classes[] = {
    {1, &Archi_wall::creator},  {2, &Archi_column::creator}, {3, &Archi_beam::creator},
    {8, &Archi_slab::creator},  {9, &Archi_roof::creator},   {10, &Archi_mesh::creator},
    {19, &Archi_line::creator},
};
// A row added or removed above needs this count changed with it.
static_assert(std::size(classes) == 7);

}  // namespace

std::span<const element_class> construction_element_classes() { return classes; }

}  // namespace Archi_frame
