// Building a body face by face, with edges shared between the faces that meet along them.
#include "hostsim/model3d/model3d.h"

namespace hostsim::model3d {

int32_t mesh_builder::add_vertex(double x, double y, double z) {
  body_.vertices.push_back({x, y, z});
  // The size after the push is the new vertex's index, so the first one is 1. Equal points are not
  // merged: two faces share an edge only if the caller passes the same indices to both.
  return int32_t(body_.vertices.size());
}

// Looks the edge up by its two ends in ascending order, so both directions find one entry, and
// puts the direction into the sign. If a first face runs 1 to 2, edge 1 is made and 1 returned; a
// neighbour running 2 to 1 gets -1.
int32_t mesh_builder::edge_reference(int32_t from, int32_t to) {
  const bool reversed = to < from;
  const auto key = reversed ? std::make_pair(to, from) : std::make_pair(from, to);
  auto it = edges_.find(key);
  if (it == edges_.end()) {
    // Stored in the direction first met: the first face runs along it forwards.
    body_.edges.push_back({from, to, 0, 0});
    it = edges_.emplace(key, int32_t(body_.edges.size())).first;
  }
  const edge& e = body_.edges[std::size_t(it->second - 1)];
  return e.vertex_1 == from ? it->second : -it->second;
}

int16_t mesh_builder::material_component(uint16_t material) {
  auto it = materials_.find(material);
  if (it != materials_.end()) return it->second;
  body_.materials.push_back(material);
  const int16_t index = int16_t(body_.materials.size());
  materials_.emplace(material, index);
  return index;
}

void mesh_builder::add_face(const std::vector<std::vector<int32_t>>& loops, const vertex& normal,
                            uint16_t material) {
  polygon p;
  p.material = material_component(material);
  body_.vectors.push_back(normal);
  p.vector = int32_t(body_.vectors.size());
  // Taken before the loops append anything. In an empty body a four-cornered face gets references
  // 1 to 4; with a four-cornered hole it gets 1 to 9, the zero being the fifth.
  p.first_reference = int32_t(body_.references.size()) + 1;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    const auto& loop = loops[k];
    // A zero reference starts each hole.
    if (k > 0) body_.references.push_back(0);
    for (std::size_t i = 0; i < loop.size(); ++i)
      body_.references.push_back(edge_reference(loop[i], loop[(i + 1) % loop.size()]));
  }
  p.last_reference = int32_t(body_.references.size());
  body_.polygons.push_back(p);
}

void set_corners(body& b) {
  if (b.vertices.empty()) return;
  vertex lo = b.vertices.front(), hi = lo;
  for (const vertex& v : b.vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  b.corners = {float(lo.x), float(lo.y), float(lo.z), float(hi.x), float(hi.y), float(hi.z)};
}

body mesh_builder::take() {
  set_corners(body_);
  // Both maps hold indices into the body handed over, so they must not outlive it.
  edges_.clear();
  materials_.clear();
  return std::move(body_);
}

}  // namespace hostsim::model3d
