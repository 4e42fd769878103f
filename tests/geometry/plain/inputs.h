#pragma once
// Seeded inputs for the differential tests of the fast forms against the plain ones: outlines
// in general position and outlines built to sit in the rounding bands (collinear runs, vertices
// a 6-digit step apart, edges nearly parallel at 3 and 5 digits, zero-length edges, arcs near
// the half circle and near straight, holes), and points placed in the bands of every test
// (on edges and vertices at 6 digits, beside edges at 5 digits, at the reach of the boxes).

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "framework/geometry/polygon.h"

namespace plain {

using namespace Archi_frame;

constexpr double pi = std::numbers::pi;

// Offsets that sit on either side of the rounding steps at 5, 6 and 8 digits and of the boxes'
// reach.
inline const std::vector<double>& band_offsets() {
  static const std::vector<double> d = {0,    4e-9, 6e-9, 1e-7, 4e-7, 5e-7, 6e-7, 1e-6,
                                        4e-6, 5e-6, 6e-6, 1e-5, 2e-5, 1e-4, 2e-4, 1e-3};
  return d;
}

struct outline_kind {
  bool arcs;     // some edges curved
  bool bands;    // collinear runs, near steps, nearly parallel edges, repeated vertices
  double scale;  // the outline's size
};

// A star-shaped outline of n vertices about (cx, cy), either sense.
inline Archi_polygon random_outline(std::mt19937_64& rng, const outline_kind& kind, double cx = 0,
                                    double cy = 0, bool is_hole = false) {
  std::uniform_real_distribution<double> angle(0, 2 * pi), radius(0.4, 1), unit(0, 1);
  std::uniform_int_distribution<int> count(3, 40);
  std::vector<double> angles(static_cast<size_t>(count(rng)));
  for (double& a : angles) a = angle(rng);
  std::sort(angles.begin(), angles.end());
  if (unit(rng) < 0.5) std::reverse(angles.begin(), angles.end());
  std::vector<Archi_path_point> pts;
  for (double a : angles) {
    double r = kind.scale * radius(rng);
    double sweep = 0;
    if (kind.arcs && unit(rng) < 0.4) {
      // Mostly clear sweeps, some at the bands: near straight, near a half circle.
      double pick = unit(rng);
      sweep = pick < 0.1   ? 1e-6 * (unit(rng) - 0.5)
              : pick < 0.2 ? pi - 1e-4 * unit(rng)
                           : 0.2 + 1.5 * unit(rng);
      if (unit(rng) < 0.5) sweep = -sweep;
    }
    pts.emplace_back(Archi_point(cx + r * std::cos(a), cy + r * std::sin(a), 0), sweep);
  }
  if (kind.bands) {
    std::vector<Archi_path_point> banded;
    const std::vector<double>& d = band_offsets();
    std::uniform_int_distribution<size_t> pick(0, d.size() - 1);
    for (size_t i = 0; i < pts.size(); ++i) {
      const Archi_path_point& a = pts[i];
      const Archi_path_point& b = pts[(i + 1) % pts.size()];
      banded.push_back(a);
      double roll = unit(rng);
      if (roll < 0.5 || a.angle() != 0.0) continue;
      // Points on the chord, or just beside it, or a step from the start.
      double dx = b.x() - a.x(), dy = b.y() - a.y(), l = std::hypot(dx, dy);
      int extra = 1 + static_cast<int>(3 * unit(rng));
      for (int k = 1; k <= extra; ++k) {
        double t = double(k) / (extra + 1), off = d[pick(rng)] * (unit(rng) < 0.5 ? -1 : 1);
        if (roll < 0.6) t = d[pick(rng)] / l;  // a step from the start
        banded.emplace_back(
            Archi_point(a.x() + t * dx - dy / l * off, a.y() + t * dy + dx / l * off, 0), 0.0);
      }
      if (roll > 0.95) banded.push_back(banded.back());  // a zero-length edge
    }
    pts = banded;
  }
  Archi_polygon p(is_hole, 5);
  for (const Archi_path_point& q : pts) p.add_path_point(q);
  return p;
}

// An outline with a hole or two of its own kind inside it.
inline Archi_polygon random_polygon(std::mt19937_64& rng, const outline_kind& kind) {
  Archi_polygon p = random_outline(rng, kind);
  std::uniform_real_distribution<double> unit(0, 1);
  int holes = unit(rng) < 0.3 ? 1 + static_cast<int>(2 * unit(rng)) : 0;
  for (int k = 0; k < holes; ++k) {
    outline_kind small = kind;
    small.scale = kind.scale * 0.15;
    double cx = kind.scale * 0.2 * (k == 0 ? -1 : 1);
    p.add_hole(std::make_unique<Archi_polygon>(random_outline(rng, small, cx, 0, true)));
  }
  return p;
}

// Points in every band of the outline's point tests, and some anywhere around it.
inline std::vector<Archi_point> band_points(const Archi_polygon& p, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const std::vector<double>& d = band_offsets();
  std::uniform_int_distribution<size_t> pick(0, d.size() - 1);
  std::vector<Archi_point> out;
  const Archi_path& c = p.contour();
  for (int32_t i = 0; i < c.edge_count(); ++i) {
    Archi_arc_edge e = c.get_edge(i);
    Archi_point s = e.start(), f = e.end();
    double dx = f.x() - s.x(), dy = f.y() - s.y(), l = std::hypot(dx, dy);
    if (l == 0) continue;
    Archi_point along(dx / l, dy / l, 0), across(-dy / l, dx / l, 0);
    for (int k = 0; k < 3; ++k) {
      double t = unit(rng);
      Archi_point on = s + (f - s) * t;
      if (e.is_curved()) {
        Archi_point centre = e.centre(), v = s - centre;
        double a = e.angle() * t;
        on = centre + Archi_point(v.x() * std::cos(a) - v.y() * std::sin(a),
                                  v.x() * std::sin(a) + v.y() * std::cos(a), 0);
        out.push_back(s + (f - s) * t);  // on the chord
      }
      double off = d[pick(rng)] * (unit(rng) < 0.5 ? -1 : 1);
      out.push_back(on);
      out.push_back(on + across * off);
      out.push_back(s + along * off);  // a step from the vertex, along the edge
      out.push_back(s + across * off);
      out.push_back(f + along * off);
    }
  }
  Archi_rect box = p.bounding_box();
  box.normalise();
  double w = box.max(0) - box.min(0), h = box.max(1) - box.min(1);
  for (int k = 0; k < 30; ++k)
    out.emplace_back(box.min(0) - 0.2 * w + 1.4 * w * unit(rng),
                     box.min(1) - 0.2 * h + 1.4 * h * unit(rng), 0);
  // Just beyond the box, at the reach of the index's boxes.
  for (double off : d) {
    out.emplace_back(box.max(0) + off, box.min(1) + h * unit(rng), 0);
    out.emplace_back(box.min(0) - off, box.min(1) + h * unit(rng), 0);
    out.emplace_back(box.min(0) + w * unit(rng), box.max(1) + off, 0);
    out.emplace_back(box.min(0) + w * unit(rng), box.min(1) - off, 0);
  }
  return out;
}

// The outline kinds of the differential tests: general position and bands, straight and curved,
// at three scales.
inline std::vector<outline_kind> outline_kinds() {
  std::vector<outline_kind> out;
  for (double scale : {1e-3, 10.0, 1e5})
    for (bool arcs : {false, true})
      for (bool bands : {false, true}) out.push_back({arcs, bands, scale});
  return out;
}

}  // namespace plain
