/*
 * Moves one edge by shifting its line or changing its circle's radius, then crosses the moved edge
 * with the two neighbouring ones to find its new ends. Sweeps are corrected for the ends that slid
 * along a circle, and the move is refused if an edge would flip. The caller's shape is left alone:
 * the answer is a copy with one contour replaced.
 */
#include "hostsim/geometry/offset.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "hostsim/records/layouts.h"

namespace hostsim::polygon2d {
namespace {

constexpr double pi = std::numbers::pi;

carrier carrier_of(vec a, vec b, double sweep) {
  carrier k;
  if (curved(sweep)) {
    k.is_circle = true;
    k.c = arc_circle(a, b, sweep);
  } else {
    k.line.a = a;
    k.line.b = b;
  }
  return k;
}

std::optional<vec> nearest(const std::vector<vec>& xs, vec to) {
  std::optional<vec> best;
  for (vec x : xs)
    if (!best || length(x - to) < length(*best - to)) best = x;
  return best;
}

}  // namespace

// Record indices start at 1 and count each contour's closing repeat, where no edge starts. A first
// contour of four vertices has end 5, so edges 1 to 4 belong to it and the next contour starts at
// 6.
std::optional<edge_ref> find_edge(const Polygon2DData& rec, const shape& s, int32_t edge) {
  HostHandle eh = rec.get<hostsim::layout::polygon2d::contour_ends>();
  int32_t first = 1;
  for (std::size_t c = 0; c < s.contours.size(); ++c) {
    int32_t end;
    std::memcpy(&end, *eh + (c + 1) * sizeof(int32_t), sizeof end);
    if (edge >= first && edge < end) return edge_ref{c, std::size_t(edge - first)};
    first = end + 1;
  }
  return std::nullopt;
}

std::optional<shape> offset_edge(const shape& s, edge_ref e, double d) {
  const contour& k = s.contours[e.contour];
  std::size_t n = k.size();
  if (n < 2) return std::nullopt;
  // Material lies left of a counterclockwise outer contour and of a clockwise hole, and right in
  // the other two cases.
  bool material_left = (e.contour == 0) == (signed_area(k) > 0);
  std::size_t i = e.index, j = (i + 1) % n, h = (i + n - 1) % n;
  vec p = k[i].at(), q = k[j].at();
  double sweep = k[i].sweep;

  carrier moved = carrier_of(p, q, sweep);
  vec pm, qm;  // p and q carried straight across to the moved edge
  if (moved.is_circle) {
    bool centre_left = sweep > 0;
    circle old = moved.c;
    // Moving towards the centre shrinks the radius: a counterclockwise outer arc of radius 10
    // moved by 2 gets radius 8.
    moved.c.radius += centre_left == material_left ? -d : d;
    if (moved.c.radius <= 0) return std::nullopt;
    pm = old.centre + (p - old.centre) * (moved.c.radius / old.radius);
    qm = old.centre + (q - old.centre) * (moved.c.radius / old.radius);
  } else {
    vec t = q - p;
    double l = length(t);
    if (l == 0) return std::nullopt;
    vec shift = vec{-t.y / l, t.x / l} * (material_left ? d : -d);
    pm = moved.line.a = p + shift;
    qm = moved.line.b = q + shift;
  }

  carrier before = carrier_of(k[h].at(), p, k[h].sweep);
  carrier after = carrier_of(q, k[(j + 1) % n].at(), k[j].sweep);
  // A circle can be crossed twice, so the crossing closest to the shifted end is taken.
  std::optional<vec> np = nearest(crossings(before, moved), pm);
  std::optional<vec> nq = nearest(crossings(moved, after), qm);
  vec start = np ? *np : pm, end = nq ? *nq : qm;

  // Arcs keep their centres: a moved end changes the sweep by the turn it makes.
  double sh = k[h].sweep, sj = k[j].sweep;
  if (np && before.is_circle) sh += turn(p - before.c.centre, *np - before.c.centre);
  // With two vertices the same edge is both neighbours, so both corrections must go into one
  // sweep. Here the arc's start moves, hence the minus: sliding it forward shortens the arc.
  if (nq && after.is_circle) (h == j ? sh : sj) -= turn(q - after.c.centre, *nq - after.c.centre);
  double sm = 0;
  if (moved.is_circle)
    sm = sweep + turn(qm - moved.c.centre, end - moved.c.centre) -
         turn(pm - moved.c.centre, start - moved.c.centre);

  auto arc_kept = [](double was, double now) {
    return (was > 0) == (now > 0) && std::fabs(now) < 2 * pi;
  };
  if (moved.is_circle ? !arc_kept(sweep, sm) : dot(q - p, end - start) <= 0) return std::nullopt;
  // The neighbours must keep their direction too. If a side from (0,10) down to (0,0) had to end
  // at (0,12), the dot product would be -20 and the move is refused.
  if (np &&
      (before.is_circle ? !arc_kept(k[h].sweep, sh) : dot(p - k[h].at(), *np - k[h].at()) <= 0))
    return std::nullopt;
  vec beyond = k[(j + 1) % n].at();
  if (nq && (after.is_circle ? !arc_kept(k[j].sweep, h == j ? sh : sj)
                             : dot(q - beyond, *nq - beyond) <= 0))
    return std::nullopt;

  contour out;
  for (std::size_t v = 0; v < n; ++v) {
    if (v == i) {
      if (!np) out.push_back({p.x, p.y, 0});  // the step onto the moved edge
      out.push_back({start.x, start.y, sm});
      if (!nq) out.push_back({qm.x, qm.y, 0});  // the step back
      continue;
    }
    vertex x = k[v];
    if (v == h) x.sweep = sh;
    if (v == j && nq) {
      x.x = nq->x;
      x.y = nq->y;
      x.sweep = h == j ? sh : sj;
    }
    out.push_back(x);
  }
  shape r = s;
  r.contours[e.contour] = std::move(out);
  return r;
}

}  // namespace hostsim::polygon2d
