/*
 * Walks a contour edge by edge, writing each start vertex and, for a curved edge, the inner points
 * of its chords, so pts and edge grow together and share an index.
 */
#include "hostsim/geometry/flatten.h"

#include <algorithm>
#include <cmath>

namespace hostsim::polygon2d {

namespace {

// The points strictly inside the arc from a to b, in travel order.
std::vector<vec> arc_points(vec a, vec b, double sweep) {
  circle k = arc_circle(a, b, sweep);
  double step = 2 * std::acos(1 - relative_sagitta);
  // One chord spans about 0.00283 radians, so a quarter circle needs 555.4, rounded up to 556
  // chords. At least two keep an arc from collapsing onto its straight chord.
  int n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 2, max_chords);
  std::vector<vec> out;
  vec r = a - k.centre;
  for (int i = 1; i < n; ++i) {
    double t = sweep * i / n;
    double c = std::cos(t), s = std::sin(t);
    out.push_back(k.centre + vec{r.x * c - r.y * s, r.x * s + r.y * c});
  }
  return out;
}

}  // namespace

flat_contour flatten(const contour& c) {
  flat_contour f;
  std::size_t n = c.size();
  f.pts.reserve(n);
  f.edge.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    f.pts.push_back(c[i].at());
    f.edge.push_back(i);
    if (!curved(c[i].sweep)) continue;
    for (vec p : arc_points(c[i].at(), c[(i + 1) % n].at(), c[i].sweep)) {
      f.pts.push_back(p);
      f.edge.push_back(i);
    }
  }
  return f;
}

bring ring_of(const flat_contour& f) {
  bring r;
  r.reserve(f.pts.size() + 1);
  for (vec p : f.pts) r.push_back(bpt(p.x, p.y));
  if (!f.pts.empty()) r.push_back(bpt(f.pts[0].x, f.pts[0].y));
  return r;
}
}  // namespace hostsim::polygon2d
