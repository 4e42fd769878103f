// The records of an element's 3D model: the 3D info naming the element's bodies and the 984-byte
// component record of its bodies, polygons, polygon-edge references, edges, vertices, vectors and
// materials.
#pragma once
#include <cstdint>

#include "host/record.h"
#include "host/types.h"

namespace host {

// Filled by element_get_3d_info: the range of the element's bodies, inclusive.
namespace info_3d {
constexpr std::size_t size = 72;
using first_body = field<int32_t, 16>;
using last_body = field<int32_t, 20>;
}  // namespace info_3d
using info_3d_record = record<info_3d::size>;

// One component, asked for by kind and index; the host fills the rest.
namespace component_3d {
constexpr std::size_t size = 984;
constexpr uint32_t body = 1, polygon = 2, reference = 3, edge = 4, vertex = 5, vector = 6,
                   material = 7;
using kind = field<uint32_t, 0>;
using index = field<int32_t, 4>;

// A body: values carried, its box in 32-bit floats, its polygons and a 96-byte block.
using body_value_a = field<int32_t, 120>;
using body_value_b = field<uint16_t, 124>;
using body_value_c = field<uint16_t, 126>;
using corner_1_x = field<float, 128>;
using corner_1_y = field<float, 132>;
using corner_1_z = field<float, 136>;
using corner_2_x = field<float, 140>;
using corner_2_y = field<float, 144>;
using corner_2_z = field<float, 148>;
using polygon_count = field<int32_t, 152>;
using edge_count = field<int32_t, 160>;
constexpr std::size_t block_offset = 176;
constexpr std::size_t block_size = 96;

// A polygon: its material component, its normal's vector (negative: negated) and the range of
// its polygon-edge references, inclusive.
using polygon_value = field<int32_t, 16>;
using polygon_material = field<int16_t, 22>;
using polygon_vector = field<int32_t, 28>;
using polygon_first_reference = field<int32_t, 32>;
using polygon_last_reference = field<int32_t, 36>;

// A polygon-edge reference: 0 no edge, negative the edge run reversed.
using reference_edge = field<int32_t, 16>;

using edge_value = field<uint32_t, 16>;
using edge_flags = field<uint16_t, 22>;
using edge_vertex_1 = field<int32_t, 24>;
using edge_vertex_2 = field<int32_t, 28>;

// A vertex or a vector.
using x = field<double, 16>;
using y = field<double, 24>;
using z = field<double, 32>;

using material_value = field<uint16_t, 20>;
}  // namespace component_3d
using component_3d_record = record<component_3d::size>;

}  // namespace host
