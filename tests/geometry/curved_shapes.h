#pragma once
// Outlines of straight and curved edges for the differential tests, with their geometry worked
// out here in closed form (not by the framework): each arc's centre, radius and angular range
// from its chord and sweep, the outline flattened for GEOS within a chosen error, and the
// distance of a point to the curved border.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "framework/geometry/polygon.h"
#include "geos_support.h"

namespace curved {

constexpr double pi = std::numbers::pi;

struct vertex {
  double x, y, sweep;  // the sweep of the edge that starts here; positive turns counterclockwise
};
using outline = std::vector<vertex>;

// One edge of an outline in closed form.
struct edge {
  double x0, y0, x1, y1, sweep;
  double cx = 0, cy = 0, r = 0, phi = 0;  // arcs only: centre, radius, direction of the start

  edge(const vertex& a, const vertex& b) : x0(a.x), y0(a.y), x1(b.x), y1(b.y), sweep(a.sweep) {
    if (curved()) {
      double dx = x1 - x0, dy = y1 - y0, l = std::hypot(dx, dy);
      // A positive sweep puts the centre left of the chord, (l / 2) / tan(sweep / 2) from its
      // middle.
      double d = (l / 2) / std::tan(sweep / 2);
      cx = (x0 + x1) / 2 - dy / l * d;
      cy = (y0 + y1) / 2 + dx / l * d;
      r = (l / 2) / std::fabs(std::sin(sweep / 2));
      phi = std::atan2(y0 - cy, x0 - cx);
    }
  }
  bool curved() const { return sweep != 0.0; }
  // The point at fraction t of the way along.
  std::pair<double, double> at(double t) const {
    if (!curved()) return {x0 + t * (x1 - x0), y0 + t * (y1 - y0)};
    double a = phi + t * sweep;
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
  }
  // The unit normal at fraction t, to the right of the travel.
  std::pair<double, double> normal(double t) const {
    if (!curved()) {
      double dx = x1 - x0, dy = y1 - y0, l = std::hypot(dx, dy);
      return {dy / l, -dx / l};
    }
    double a = phi + t * sweep, s = sweep > 0 ? 1.0 : -1.0;
    return {s * std::cos(a), s * std::sin(a)};
  }
  double distance(double px, double py) const {
    if (!curved()) {
      double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
      double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / l2, 0.0, 1.0);
      return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
    }
    double a = std::atan2(py - cy, px - cx);
    double turn = sweep > 0 ? a - phi : phi - a;
    turn = std::fmod(std::fmod(turn, 2 * pi) + 2 * pi, 2 * pi);
    if (turn <= std::fabs(sweep)) return std::fabs(std::hypot(px - cx, py - cy) - r);
    return std::min(std::hypot(px - x0, py - y0), std::hypot(px - x1, py - y1));
  }
};

inline std::vector<edge> edges_of(const outline& o) {
  std::vector<edge> out;
  for (std::size_t i = 0; i < o.size(); ++i) out.emplace_back(o[i], o[(i + 1) % o.size()]);
  return out;
}

inline double distance(const outline& o, double px, double py) {
  double d = INFINITY;
  for (const edge& e : edges_of(o)) d = std::min(d, e.distance(px, py));
  return d;
}

// Every arc replaced by chords that stray at most `error` from it.
inline geos_oracle::Coords flattened(const outline& o, double error) {
  geos_oracle::Coords out;
  for (const edge& e : edges_of(o)) {
    int n = 1;
    if (e.curved()) {
      double step = 2 * std::acos(std::max(-1.0, 1 - error / e.r));
      n = std::max(1, static_cast<int>(std::ceil(std::fabs(e.sweep) / step)));
    }
    for (int k = 0; k < n; ++k) out.push_back(e.at(double(k) / n));
  }
  return out;
}

inline geos_oracle::Coords chords(const outline& o) {
  geos_oracle::Coords out;
  for (const vertex& v : o) out.emplace_back(v.x, v.y);
  return out;
}

inline Archi_frame::Archi_polygon polygon(const outline& o, bool is_hole = false) {
  Archi_frame::Archi_polygon p(is_hole, 5);
  for (const vertex& v : o)
    p.add_path_point(Archi_frame::Archi_path_point(Archi_frame::Archi_point(v.x, v.y, 0), v.sweep));
  return p;
}

// A sweep clear of the bands: not straight at 6 digits, not within 10^-3 of a half circle.
inline double random_sweep(std::mt19937_64& rng, double low, double high) {
  std::uniform_real_distribution<double> magnitude(low, high), sign(-1, 1);
  double s;
  do s = magnitude(rng);
  while (std::fabs(s - pi) < 1e-3);
  return sign(rng) < 0 ? -s : s;
}

}  // namespace curved
