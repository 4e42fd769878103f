// Wall bodies for the face tests: a slab of material whose front face, in the face's own (s, z)
// frame, has the outline given, extruded a thickness away from the face. The front face lies in
// the plane y = 0 along x for a straight face, or on the circle of the given radius about the
// origin (s the arc length from angle 0, the back at radius + thickness) for a curved one.
#pragma once
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "hostsim/model3d/model3d.h"

namespace testkit {

struct outline_corner {
  double s, z;
  double off = 0;  // the front vertex's distance off the face, towards the back
};

// outline: counter-clockwise seen from the front, no repeat of the first point. place maps
// (s, z, depth) to a model point.
inline hostsim::model3d::body extruded_face(
    const std::vector<outline_corner>& outline,
    const std::function<hostsim::model3d::vertex(double, double, double)>& place,
    double thickness = 0.3) {
  hostsim::model3d::mesh_builder b;
  std::vector<int32_t> front, back;
  for (const outline_corner& p : outline) {
    const auto f = place(p.s, p.z, p.off), k = place(p.s, p.z, thickness);
    front.push_back(b.add_vertex(f.x, f.y, f.z));
    back.push_back(b.add_vertex(k.x, k.y, k.z));
  }
  const std::size_t n = outline.size();
  b.add_face({front}, {0, -1, 0}, 1);
  b.add_face({std::vector<int32_t>(back.rbegin(), back.rend())}, {0, 1, 0}, 2);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    b.add_face({{front[j], front[i], back[i], back[j]}}, {0, 0, 1}, 3);
  }
  return b.take();
}

// Along the x axis, the face at y = 0, the material behind it at positive y.
inline hostsim::model3d::vertex straight_place(double s, double z, double depth) {
  return {s, depth, z};
}

// On the circle of the radius about the origin from angle 0, the material outside it.
inline std::function<hostsim::model3d::vertex(double, double, double)> curved_place(double radius) {
  return [radius](double s, double z, double depth) {
    const double a = s / radius, r = radius + depth;
    return hostsim::model3d::vertex{r * std::cos(a), r * std::sin(a), z};
  };
}

}  // namespace testkit
