// Models the tests seed into the simulated host: boxes and prisms built face by face with shared
// edges, and bodies written entry by entry.
#pragma once
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "hostsim/model3d/model3d.h"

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

// ---- Bodies the cut by a plane is tried on.

// A profile in the x-z plane, each loop (x, z) points, swept along y from y0 to y1: the front
// face (y0) and back face (y1) with the later loops as holes, then the side faces of each loop
// in the order of side_order (indices into loops).
inline hostsim::model3d::body swept_profile(
    const std::vector<std::vector<std::pair<double, double>>>& loops, double y0, double y1,
    const std::vector<std::size_t>& side_order, uint16_t m = 1) {
  hostsim::model3d::mesh_builder b;
  std::vector<std::vector<int32_t>> front, back;
  for (const auto& loop : loops) {
    front.emplace_back();
    back.emplace_back();
    for (const auto& [x, z] : loop) {
      front.back().push_back(b.add_vertex(x, y0, z));
      back.back().push_back(b.add_vertex(x, y1, z));
    }
  }
  b.add_face(front, {0, -1, 0}, m);
  std::vector<std::vector<int32_t>> turned;
  for (const auto& l : back) turned.emplace_back(l.rbegin(), l.rend());
  b.add_face(turned, {0, 1, 0}, m);
  for (std::size_t k : side_order) {
    const auto& f = front[k];
    const auto& g = back[k];
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::size_t j = (i + 1) % f.size();
      b.add_face({{f[i], f[j], g[j], g[i]}}, {0, 0, 1}, m);
    }
  }
  return b.take();
}

// A frame 10 wide and 3 high around a hole from x 3 to 7, z 1 to 2, through y -1 to 1; the
// side faces of the hole come first when asked, so that the cut meets the inner loop first.
inline hostsim::model3d::body frame(bool inner_first, double y0 = -1, double y1 = 1) {
  const std::vector<std::vector<std::pair<double, double>>> loops = {
      {{0, 0}, {10, 0}, {10, 3}, {0, 3}}, {{3, 1}, {3, 2}, {7, 2}, {7, 1}}};
  return swept_profile(
      loops, y0, y1, inner_first ? std::vector<std::size_t>{1, 0} : std::vector<std::size_t>{0, 1});
}

// A comb of t teeth 1 wide with gaps of 1, on a base 1 high, teeth up to 3, through y -1 to 1:
// 4t profile vertices, 4t + 2 faces; cut along its length every side edge crosses y = 0.
inline hostsim::model3d::body comb(int32_t teeth, double y0 = -1, double y1 = 1) {
  std::vector<std::pair<double, double>> p = {{0, 0}, {2.0 * teeth - 1, 0}};
  for (int32_t i = teeth - 1; i >= 0; --i) {
    p.push_back({2.0 * i + 1, 3});
    p.push_back({2.0 * i, 3});
    if (i > 0) {
      p.push_back({2.0 * i, 1});
      p.push_back({2.0 * i - 1, 1});
    }
  }
  return swept_profile({p}, y0, y1, {0});
}

// A cylinder of radius r lying along x from 0 to length: k facets around (k even puts a row of
// vertices on y = 0 at the top and at the bottom), m segments along, two caps: k m + 2 faces.
inline hostsim::model3d::body lying_cylinder(int32_t k, int32_t m, double r = 1, double length = 10,
                                             double turn = 0) {
  hostsim::model3d::mesh_builder b;
  std::vector<std::vector<int32_t>> ring(std::size_t(m) + 1);
  for (int32_t i = 0; i <= m; ++i)
    for (int32_t j = 0; j < k; ++j) {
      const double a = 2 * std::numbers::pi * j / k + turn;
      ring[std::size_t(i)].push_back(
          b.add_vertex(length * i / m, r * std::sin(a), r + r * std::cos(a)));
    }
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j < k; ++j) {
      const int32_t jj = (j + 1) % k;
      const auto &lo = ring[std::size_t(i)], &hi = ring[std::size_t(i) + 1];
      b.add_face(
          {{lo[std::size_t(j)], hi[std::size_t(j)], hi[std::size_t(jj)], lo[std::size_t(jj)]}},
          {0, 0, 1}, 2);
    }
  b.add_face({std::vector<int32_t>(ring.front().rbegin(), ring.front().rend())}, {-1, 0, 0}, 1);
  b.add_face({ring.back()}, {1, 0, 0}, 1);
  return b.take();
}

// A curved wall: the band between radii r1 and r2 about (cx, cy) over the angles a0 to a1 in n
// facets, from z 0 to h.
inline hostsim::model3d::body curved_wall(double cx, double cy, double r1, double r2, double a0,
                                          double a1, int32_t n, double h = 3) {
  hostsim::model3d::mesh_builder b;
  std::vector<int32_t> in_lo, in_hi, out_lo, out_hi;
  for (int32_t i = 0; i <= n; ++i) {
    const double a = a0 + (a1 - a0) * i / n;
    const double c = std::cos(a), s = std::sin(a);
    in_lo.push_back(b.add_vertex(cx + r1 * c, cy + r1 * s, 0));
    in_hi.push_back(b.add_vertex(cx + r1 * c, cy + r1 * s, h));
    out_lo.push_back(b.add_vertex(cx + r2 * c, cy + r2 * s, 0));
    out_hi.push_back(b.add_vertex(cx + r2 * c, cy + r2 * s, h));
  }
  for (int32_t i = 0; i < n; ++i) {
    const std::size_t p = std::size_t(i), q = p + 1;
    b.add_face({{out_lo[p], out_lo[q], out_hi[q], out_hi[p]}}, {1, 0, 0}, 1);
    b.add_face({{in_lo[q], in_lo[p], in_hi[p], in_hi[q]}}, {-1, 0, 0}, 2);
    b.add_face({{in_lo[p], in_lo[q], out_lo[q], out_lo[p]}}, {0, 0, -1}, 3);
    b.add_face({{in_hi[q], in_hi[p], out_hi[p], out_hi[q]}}, {0, 0, 1}, 3);
  }
  const std::size_t e = std::size_t(n);
  b.add_face({{in_lo[0], out_lo[0], out_hi[0], in_hi[0]}}, {0, -1, 0}, 3);
  b.add_face({{out_lo[e], in_lo[e], in_hi[e], out_hi[e]}}, {0, 1, 0}, 3);
  return b.take();
}

}  // namespace testkit
