// The simulated host's 3D models: each element's bodies with their polygons, polygon-edge
// references, edges, vertices, vectors and materials, numbered as the component queries count
// them. A model is made from the element's record and memo at its first query and kept until the
// element changes; a test may seed any element's model verbatim instead.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "host/record.h"

namespace hostsim {
class Host;
class element_store;
struct stored_element;
}  // namespace hostsim

namespace hostsim::model3d {

struct vertex {
  double x = 0, y = 0, z = 0;
};

// Indices count from 1 within the body; a negative reference runs its edge reversed, a negative
// vector index negates the vector, 0 is no edge.
struct edge {
  int32_t vertex_1 = 0, vertex_2 = 0;
  uint32_t value = 0;
  uint16_t flags = 0;
};

struct polygon {
  int32_t value = 0;
  int16_t material = 0;  // its material component
  int32_t vector = 0;
  int32_t first_reference = 0, last_reference = 0;
};

struct body {
  int32_t value_a = 0;
  uint16_t value_b = 0, value_c = 0;
  std::array<float, 6> corners{};  // first corner x, y, z, then the second
  std::array<unsigned char, 96> block{};
  std::optional<int32_t> polygon_count;  // what the body record says, when not the list's size
  std::optional<int32_t> edge_count;     // likewise for the edges
  std::vector<polygon> polygons;
  std::vector<int32_t> references;  // edge indices; 0 starts a hole of the polygon
  std::vector<edge> edges;
  std::vector<vertex> vertices;
  std::vector<vertex> vectors;
  std::vector<uint16_t> materials;  // the value each material component holds
};

// The body record's corners: the box of the vertices, in 32-bit floats (none without vertices).
void set_corners(body& b);

// Builds a body face by face: vertices by index, edges shared between faces (one edge for both
// directions), one normal vector per face and one material component per material value.
class mesh_builder {
 public:
  int32_t add_vertex(double x, double y, double z);
  // A face bounded by closed loops of vertex indices, each run in its order.
  void add_face(const std::vector<std::vector<int32_t>>& loops, const vertex& normal,
                uint16_t material);
  body take();

 private:
  int32_t edge_reference(int32_t from, int32_t to);
  int16_t material_component(uint16_t material);

  body body_;
  std::map<std::pair<int32_t, int32_t>, int32_t> edges_;
  std::map<uint16_t, int16_t> materials_;
};

// The element's model as the test gives it; it stays until the test seeds another.
void seed(const host::guid& element, std::vector<body> bodies);
// How many times the element's model was made from its record.
uint64_t generations(const host::guid& element);
void reset();

// The model made from the element's record and memo (and, for walls, doors and windows, the
// records model_sources names): slabs, roofs, walls, columns, objects, doors and windows; no
// body for other kinds. generate_wall makes straight and trapezoid walls.
std::vector<body> generate(element_store& store, const stored_element& element);
std::vector<body> generate_wall(element_store& store, const stored_element& wall);

}  // namespace hostsim::model3d
