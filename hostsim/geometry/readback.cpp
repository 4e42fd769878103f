#include "hostsim/geometry/readback.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "hostsim/geometry/box_grid.h"
#include "hostsim/geometry/carriers.h"
#include "hostsim/geometry/flatten.h"
#include "hostsim/geometry/scratch.h"

namespace hostsim::polygon2d {
namespace {

// The inputs' exact vertices in a grid: the first one within the tolerance of a point lies in the
// cells about it.
class vertex_grid {
 public:
  vertex_grid(const std::vector<vec>& vertices) : vertices_(vertices) {
    scratch<box_grid::box> held;
    std::vector<box_grid::box>& points = *held;
    held.room(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      vec v = vertices[i];
      points.push_back({v.x, v.y, v.x, v.y, uint32_t(i)});
    }
    cells_.build(points, 0);
  }

  // The first vertex within tol of p, or none.
  std::optional<vec> first_near(vec p, double tol) const {
    std::size_t best = vertices_.size();
    auto consider = [&](std::size_t i) {
      if (i >= best) return;
      vec d = vertices_[i] - p;
      // Farther than 2 tol along an axis is farther than tol, whatever the rounding.
      if (std::fabs(d.x) > 2 * tol || std::fabs(d.y) > 2 * tol) return;
      if (length(d) <= tol) best = i;
    };
    // Room for the rounding of p -+ tol.
    double r = tol * (1 + 1e-9) + 1e-12 * (std::fabs(p.x) + std::fabs(p.y));
    cells_.near(p.x - r, p.y - r, p.x + r, p.y + r, [&](uint32_t i) { consider(i); });
    if (best == vertices_.size()) return std::nullopt;
    return vertices_[best];
  }

 private:
  const std::vector<vec>& vertices_;
  box_grid cells_;
};

// The result rings as contours: vertices on the crossings of their carriers, arcs fitted back.
std::optional<contour> read_ring(const bring& ring, const trace& t, const piece_index& index,
                                 const vertex_grid& exact_vertices) {
  scratch<vec> held_pts, held_at;
  scratch<int> held_on;
  std::vector<vec>& pts = held_pts.room(ring.size());
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) pts.push_back({ring[i].x(), ring[i].y()});
  std::size_t n = pts.size();
  if (n < 3) return std::nullopt;

  std::vector<int>& on = held_on.room(n);  // carrier of edge i (pts[i] -> pts[i+1])
  on.resize(n);
  for (std::size_t i = 0; i < n; ++i) on[i] = classify(pts[i], pts[(i + 1) % n], t, index);

  double tol = t.tol();
  std::vector<bool> fixed(n, false);
  std::vector<vec>& at = held_at.room(n);
  at.assign(pts.begin(), pts.end());
  for (std::size_t i = 0; i < n; ++i) {
    if (std::optional<vec> exact = exact_vertices.first_near(pts[i], tol)) {
      at[i] = *exact;
      fixed[i] = true;
      continue;
    }
    int a = on[(i + n - 1) % n], b = on[i];
    // A chord point, or the end of a run along a circle that meets an edge of no input:
    // brought onto the circle.
    if (a == b || a < 0 || b < 0) {
      int c = a >= 0 ? a : b;
      if (c >= 0 && (a == b || a < 0 || b < 0) && t.carriers[c].is_circle) {
        const circle& k = t.carriers[c].c;
        vec r = pts[i] - k.centre;
        double l = length(r);
        if (l > 0) at[i] = k.centre + r * (k.radius / l);
      }
      continue;
    }
    const carrier &ka = t.carriers[a], &kb = t.carriers[b];
    double reach = 1e-6 * t.scale;
    for (const carrier* k : {&ka, &kb})
      if (k->is_circle) reach = std::max(reach, 3 * std::sqrt(relative_sagitta) * k->c.radius);
    std::optional<vec> best;
    for (vec x : crossings(ka, kb))
      if (length(x - pts[i]) <= reach && (!best || length(x - pts[i]) < length(*best - pts[i])))
        best = x;
    if (best) at[i] = *best;
  }

  // A vertex inside a run along one carrier goes: on a circle it is a chord point and the run
  // becomes one arc, on a line it is a point the operation left on a straight edge.
  auto inner = [&](std::size_t i) {
    int a = on[(i + n - 1) % n], b = on[i];
    return !fixed[i] && a >= 0 && a == b;
  };
  std::vector<std::size_t> breaks;
  for (std::size_t i = 0; i < n; ++i)
    if (!inner(i)) breaks.push_back(i);
  // An arc needs two ends: a ring along one circle becomes two arcs.
  if (breaks.empty()) breaks.push_back(0);
  if (breaks.size() == 1) {
    breaks.push_back((breaks[0] + n / 2) % n);
    std::sort(breaks.begin(), breaks.end());
  }

  contour out;
  out.reserve(breaks.size());
  for (std::size_t b = 0; b < breaks.size(); ++b) {
    std::size_t from = breaks[b], to = breaks[(b + 1) % breaks.size()];
    double sweep = 0;
    int c = on[from];
    if (c >= 0 && t.carriers[c].is_circle) {
      vec centre = t.carriers[c].c.centre;
      std::size_t v = from;
      do {
        std::size_t next = (v + 1) % n;
        sweep += turn(at[v] - centre, at[next] - centre);
        v = next;
      } while (v != to);
    }
    out.push_back({at[from].x, at[from].y, curved(sweep) ? sweep : 0.0});
  }

  // Zero-length edges go: the vertex that starts one is dropped, one after the other, each
  // test seeing the ring as the drops before it left it (the next vertex is the next one not yet
  // looked at, or for the last the first one kept), in one pass.
  {
    std::size_t m = out.size();
    contour kept;
    kept.reserve(m);
    for (std::size_t j = 0; j < m; ++j) {
      if (kept.size() + (m - j) <= 1) {
        kept.insert(kept.end(), out.begin() + std::ptrdiff_t(j), out.end());
        break;
      }
      const vertex& w = j + 1 < m ? out[j + 1] : kept.front();
      vec d = out[j].at() - w.at();
      // Farther than 2 tol along an axis is longer than tol, whatever the rounding.
      if (std::fabs(d.x) > 2 * tol || std::fabs(d.y) > 2 * tol || length(d) > tol)
        kept.push_back(out[j]);
    }
    out = std::move(kept);
  }
  if (out.size() < 2 || std::fabs(signed_area(out)) <= tol * tol) return std::nullopt;
  return out;
}

}  // namespace

std::vector<shape> read_back(const bmulti& m, const trace& t) {
  std::vector<shape> out;
  if (m.empty()) return out;
  piece_index index(t);
  vertex_grid exact_vertices(t.vertices);
  for (const bpoly& p : m) {
    auto outer = read_ring(p.outer(), t, index, exact_vertices);
    if (!outer) continue;
    shape s;
    if (signed_area(*outer) < 0) reverse(*outer);
    s.contours.push_back(std::move(*outer));
    for (const bring& r : p.inners()) {
      auto hole = read_ring(r, t, index, exact_vertices);
      if (!hole) continue;
      if (signed_area(*hole) > 0) reverse(*hole);
      s.contours.push_back(std::move(*hole));
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace hostsim::polygon2d
