// Reading one body of an element's 3D model from the host's components: its polygons, each with
// its normal, material and polygon-edge references, and the edges and vertices they reach. Edges
// and vertices several faces share are made once, when a face first reaches them.
#include <cstdlib>
#include <cstring>

#include "framework/elements/model_parts.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace c3 = host::component_3d;

// A zeroed record of that kind and index, filled by the host; false on its refusal.
bool query(host::component_3d_record& record, uint32_t kind, int64_t index) {
  // Callers reuse one record across their loops, so values from the previous component have to be
  // wiped before the next request.
  record.clear();
  // The index comes in as 64 bits because callers pass absolute values: that of INT32_MIN is
  // 2147483648, which fits no int32 and is refused here instead of wrapping.
  if (index < INT32_MIN || index > INT32_MAX) return false;
  record.set<c3::kind>(kind);
  record.set<c3::index>(int32_t(index));
  return host_model3d_get_component(record.data()) == host::no_error;
}

Archi_point point_of(const host::component_3d_record& r) {
  return {r.get<c3::x>(), r.get<c3::y>(), r.get<c3::z>()};
}

}  // namespace

// Starts from an empty mesh, takes the body's own values from the record and then walks down from
// polygons to edges to vertices. The clean-up runs only after a complete read; on failure the
// parts made so far stay in the body.
bool Archi_3d_body::read(const host::component_3d_record& record) {
  clear();
  index_ = record.get<c3::index>();
  value_a_ = record.get<c3::body_value_a>();
  value_b_ = record.get<c3::body_value_b>();
  value_c_ = record.get<c3::body_value_c>();
  // Taken over as raw bytes, so `block_` must have room for at least `block_size` of them.
  std::memcpy(block_.data(), record.data() + c3::block_offset, c3::block_size);
  corner_1_ = Archi_point(record.get<c3::corner_1_x>(), record.get<c3::corner_1_y>(),
                          record.get<c3::corner_1_z>());
  corner_2_ = Archi_point(record.get<c3::corner_2_x>(), record.get<c3::corner_2_y>(),
                          record.get<c3::corner_2_z>());
  return read_polygons(record) && clean_up();
}

bool Archi_3d_body::read_polygons(const host::component_3d_record& record) {
  const int32_t count = record.get<c3::polygon_count>();
  host::component_3d_record polygon, vector;
  // Polygons are numbered from 1 up to and including the count; a count of 0 gives a body without
  // faces and succeeds.
  for (int32_t p = 1; p <= count; ++p) {
    if (!query(polygon, c3::polygon, p)) return false;
    // The sign of the vector reference carries the direction: -12 means vector 12 reversed, so (0,
    // 0, 1) becomes the normal (0, 0, -1).
    const int32_t v = polygon.get<c3::polygon_vector>();
    if (!query(vector, c3::vector, std::llabs(int64_t(v)))) return false;
    Archi_point normal = point_of(vector);
    if (v < 0) normal *= -1;
    if (!read_polygon(polygon, normal)) return false;
  }
  return true;
}

bool Archi_3d_body::read_polygon(const host::component_3d_record& record,
                                 const Archi_point& normal) {
  host::component_3d_record material, reference, edge;
  const int16_t material_index = record.get<c3::polygon_material>();
  if (!query(material, c3::material, material_index)) return false;
  // The face goes into the list before its edges are read because they link back to it. Its
  // address holds while the list grows, since the list stores pointers.
  polygons_.push_back(std::make_unique<Archi_3d_polygon>(
      record.get<c3::index>(), record.get<c3::polygon_value>(), uint16_t(material_index), normal,
      material.get<c3::material_value>()));
  Archi_3d_polygon* face = polygons_.back().get();
  const int32_t first = record.get<c3::polygon_first_reference>();
  const int32_t last = record.get<c3::polygon_last_reference>();
  for (int64_t r = first; r <= last; ++r) {
    if (!query(reference, c3::reference, r)) return false;
    const int32_t e = reference.get<c3::reference_edge>();
    // Zero names no edge and is passed over. For the others the sign is the direction in which the
    // face runs the edge: -7 is edge 7 taken from its second vertex to its first.
    if (e == 0) continue;
    if (!query(edge, c3::edge, std::llabs(int64_t(e)))) return false;
    if (!read_edge(edge, e < 0, face)) return false;
  }
  return true;
}

bool Archi_3d_body::read_edge(const host::component_3d_record& record, bool reversed,
                              Archi_3d_polygon* polygon) {
  // A later face that reaches the same edge only adds its reference, with its own direction; the
  // edge's vertices are not requested again.
  if (link_edge(record.get<c3::index>(), reversed, polygon)) return true;
  Archi_3d_edge* edge = append_edge(std::make_unique<Archi_3d_edge>(
      record.get<c3::index>(), record.get<c3::edge_value>(), record.get<c3::edge_flags>()));
  edge->add_polygon(polygon);
  polygon->add_edge_ptr(edge, reversed);
  host::component_3d_record vertex;
  // The first vertex must be linked before the second: edge references take their origin from the
  // front of the edge's vertex list and their end from the back.
  for (const int32_t v : {record.get<c3::edge_vertex_1>(), record.get<c3::edge_vertex_2>()}) {
    if (!query(vertex, c3::vertex, v)) return false;
    if (!read_vertex(vertex, edge)) return false;
  }
  return true;
}

bool Archi_3d_body::read_vertex(const host::component_3d_record& record, Archi_3d_edge* edge) {
  // Edges that meet at a corner get the same vertex object, which is what lets shares_vertex
  // compare pointers instead of coordinates.
  if (link_vertex(record.get<c3::index>(), edge)) return true;
  Archi_3d_vertex* vertex =
      append_vertex(std::make_unique<Archi_3d_vertex>(record.get<c3::index>(), point_of(record)));
  vertex->add_edge(edge);
  edge->add_vertex(vertex);
  return true;
}

}  // namespace Archi_frame
