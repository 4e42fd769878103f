#include "hostsim/geometry/trace.h"

namespace hostsim::polygon2d {

void trace_contour(const contour& c, const flat_contour& f, trace& t) {
  std::vector<int> ids(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    vec a = c[i].at(), b = c[(i + 1) % c.size()].at();
    carrier k;
    if (curved(c[i].sweep)) {
      k.is_circle = true;
      k.c = arc_circle(a, b, c[i].sweep);
    } else {
      k.a = a;
      k.b = b;
    }
    ids[i] = t.add(k);
    t.vertices.push_back(a);
  }
  for (std::size_t i = 0; i < f.pts.size(); ++i)
    t.pieces.push_back({f.pts[i], f.pts[(i + 1) % f.pts.size()], ids[f.edge[i]], false});
}

void trace_offset_contour(const contour& c, const flat_contour& f, double d, trace& t) {
  std::vector<int> ids(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    vec a = c[i].at(), b = c[(i + 1) % c.size()].at();
    carrier k;
    if (curved(c[i].sweep)) {
      k.is_circle = true;
      k.c = arc_circle(a, b, c[i].sweep);
      // A counterclockwise arc of a counterclockwise contour has its centre inside.
      k.c.radius += c[i].sweep > 0 ? d : -d;
    } else {
      vec e = b - a;
      double l = length(e);
      vec out = l > 0 ? vec{e.y / l, -e.x / l} : vec{};
      k.a = a + out * d;
      k.b = b + out * d;
    }
    ids[i] = t.add(k);
  }
  for (std::size_t i = 0; i < f.pts.size(); ++i) {
    vec a = f.pts[i], b = f.pts[(i + 1) % f.pts.size()];
    vec e = b - a;
    double l = length(e);
    vec out = l > 0 ? vec{e.y / l, -e.x / l} : vec{};
    t.pieces.push_back({a + out * d, b + out * d, ids[f.edge[i]], true});
  }
}

piece_index::piece_index(const trace& t) : lines_(t.scale) {
  scratch<box_grid::box> held;
  std::vector<box_grid::box>& finite = *held;
  std::vector<std::pair<bbox, std::size_t>> boxes;
  held.room(t.pieces.size());
  lengths_.room(t.pieces.size());
  double extent = 0;
  for (std::size_t i = 0; i < t.pieces.size(); ++i) {
    const piece& s = t.pieces[i];
    lengths_->push_back(length(s.b - s.a));
    // A finite piece that holds an edge has the edge's start within tol of its line and within
    // tol beyond its ends: within 2 tol of its box, rounding included.
    double w = s.infinite ? t.tol() + t.reach : 2 * t.tol();
    box_grid::box b{std::min(s.a.x, s.b.x) - w, std::min(s.a.y, s.b.y) - w,
                    std::max(s.a.x, s.b.x) + w, std::max(s.a.y, s.b.y) + w, uint32_t(i)};
    if (s.infinite) {
      lines_.file(s.a, s.b, int(i));
      boxes.push_back({bbox(bpt(b.x0, b.y0), bpt(b.x1, b.y1)), i});
      offsets_ = true;
    } else {
      finite.push_back(b);
      if (std::isfinite(b.x1 - b.x0 + b.y1 - b.y0)) extent += std::max(b.x1 - b.x0, b.y1 - b.y0);
    }
  }
  grid_.build(finite, finite.empty() ? 0 : 2 * extent / double(finite.size()));
  tree_ = decltype(tree_)(boxes.begin(), boxes.end());
}

int classify(vec p, vec q, const trace& t, const piece_index& index) {
  double tol = t.tol();
  std::size_t found = t.pieces.size();
  // A piece a result edge runs along has both its ends within the tolerance of its line: a finite
  // piece's box holds p; an offset piece is near that line, else its box meets the edge's. The
  // first that holds the edge wins.
  auto test = [&](std::size_t i) {
    if (i > found) return;
    const piece& s = t.pieces[i];
    vec d = s.b - s.a;
    double l = index.length_of(i);
    if (l == 0) return;
    if (std::fabs(cross(d, p - s.a)) / l > tol || std::fabs(cross(d, q - s.a)) / l > tol) return;
    double ext = tol + (s.infinite ? t.reach : 0.0);
    double tp = dot(p - s.a, d) / l, tq = dot(q - s.a, d) / l;
    if (tp < -ext || tp > l + ext || tq < -ext || tq > l + ext) return;
    found = i;
  };
  index.finite_near(p, test);
  if (index.has_offsets() && !index.lines().near(p, q, tol, [&](int i) { test(std::size_t(i)); }))
    index.near(p, q, test);
  return found < t.pieces.size() ? t.pieces[found].carrier : -1;
}

}  // namespace hostsim::polygon2d
