// Models the tests seed into the simulated host: boxes and prisms built face by face with shared
// edges, and bodies written entry by entry.
#pragma once
#include <cmath>
#include <numbers>
#include <vector>

#include "hostsim/model3d.h"

namespace testkit {

// An axis-aligned box: six faces, twelve edges, eight vertices, outward normals, material m on
// every face.
inline hostsim::model3d::body box(double x0, double y0, double z0, double x1, double y1, double z1,
                                  uint16_t m = 1) {
  hostsim::model3d::mesh_builder b;
  const int32_t v[8] = {b.add_vertex(x0, y0, z0), b.add_vertex(x1, y0, z0),
                        b.add_vertex(x1, y1, z0), b.add_vertex(x0, y1, z0),
                        b.add_vertex(x0, y0, z1), b.add_vertex(x1, y0, z1),
                        b.add_vertex(x1, y1, z1), b.add_vertex(x0, y1, z1)};
  b.add_face({{v[0], v[3], v[2], v[1]}}, {0, 0, -1}, m);
  b.add_face({{v[4], v[5], v[6], v[7]}}, {0, 0, 1}, m);
  b.add_face({{v[0], v[1], v[5], v[4]}}, {0, -1, 0}, m);
  b.add_face({{v[1], v[2], v[6], v[5]}}, {1, 0, 0}, m);
  b.add_face({{v[2], v[3], v[7], v[6]}}, {0, 1, 0}, m);
  b.add_face({{v[3], v[0], v[4], v[7]}}, {-1, 0, 0}, m);
  return b.take();
}

// A prism over a regular n-gon of radius 10, height 3: n sides, a top and a bottom.
inline hostsim::model3d::body prism(int32_t n) {
  hostsim::model3d::mesh_builder b;
  std::vector<int32_t> low, high;
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    low.push_back(b.add_vertex(10 * std::cos(a), 10 * std::sin(a), 0));
    high.push_back(b.add_vertex(10 * std::cos(a), 10 * std::sin(a), 3));
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    const double a = 2 * std::numbers::pi * (i + 0.5) / n;
    b.add_face({{low[i], low[j], high[j], high[i]}}, {std::cos(a), std::sin(a), 0}, 3);
  }
  b.add_face({high}, {0, 0, 1}, 1);
  b.add_face({std::vector<int32_t>(low.rbegin(), low.rend())}, {0, 0, -1}, 2);
  return b.take();
}

}  // namespace testkit
