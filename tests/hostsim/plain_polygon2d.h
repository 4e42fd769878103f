// The plain forms of the simulated geometry library's trace and read-back, transcribed as they
// were before their look-ups were indexed: every new carrier compared with every known one, every
// result edge with the pieces whose boxes meet it, every result vertex with every input vertex,
// zero-length edges erased one at a time. The oracle of the indexed forms.
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "hostsim/geometry/boost.h"
#include "hostsim/geometry/flatten.h"
#include "hostsim/geometry/shape.h"
#include "hostsim/geometry/trace.h"

namespace plain {

using namespace hostsim::polygon2d;

inline double line_distance(const carrier& l, vec p) {
  vec d = l.line.b - l.line.a;
  double n = length(d);
  return n == 0 ? length(p - l.line.a) : std::fabs(cross(d, p - l.line.a)) / n;
}

inline int add(trace& tr, const carrier& k) {
  double t = 1e-9 * std::max(tr.scale, k.is_circle ? k.c.radius : 0.0);
  for (std::size_t i = 0; i < tr.carriers.size(); ++i) {
    const carrier& o = tr.carriers[i];
    if (o.is_circle != k.is_circle) continue;
    if (k.is_circle) {
      if (length(o.c.centre - k.c.centre) <= t && std::fabs(o.c.radius - k.c.radius) <= t)
        return int(i);
    } else if (line_distance(o, k.line.a) <= t && line_distance(o, k.line.b) <= t) {
      return int(i);
    }
  }
  tr.carriers.push_back(k);
  return int(tr.carriers.size() - 1);
}

inline void trace_contour(const contour& c, const flat_contour& f, trace& t) {
  std::vector<int> ids(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    vec a = c[i].at(), b = c[(i + 1) % c.size()].at();
    carrier k;
    if (curved(c[i].sweep)) {
      k.is_circle = true;
      k.c = arc_circle(a, b, c[i].sweep);
    } else {
      k.line.a = a;
      k.line.b = b;
    }
    ids[i] = plain::add(t, k);
    t.vertices.push_back(a);
  }
  for (std::size_t i = 0; i < f.pts.size(); ++i)
    t.pieces.push_back({f.pts[i], f.pts[(i + 1) % f.pts.size()], ids[f.edge[i]], false});
}

inline void trace_offset_contour(const contour& c, const flat_contour& f, double d, trace& t) {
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
      k.line.a = a + out * d;
      k.line.b = b + out * d;
    }
    ids[i] = plain::add(t, k);
  }
  for (std::size_t i = 0; i < f.pts.size(); ++i) {
    vec a = f.pts[i], b = f.pts[(i + 1) % f.pts.size()];
    vec e = b - a;
    double l = length(e);
    vec out = l > 0 ? vec{e.y / l, -e.x / l} : vec{};
    t.pieces.push_back({a + out * d, b + out * d, ids[f.edge[i]], true});
  }
}

// Every piece by its box, widened by the tolerance and by the reach of offset pieces.
class piece_boxes {
 public:
  explicit piece_boxes(const trace& t) {
    std::vector<std::pair<bbox, std::size_t>> boxes;
    for (std::size_t i = 0; i < t.pieces.size(); ++i) {
      const piece& s = t.pieces[i];
      double w = t.tol() + (s.infinite ? t.reach : 0.0);
      boxes.push_back({bbox(bpt(std::min(s.a.x, s.b.x) - w, std::min(s.a.y, s.b.y) - w),
                            bpt(std::max(s.a.x, s.b.x) + w, std::max(s.a.y, s.b.y) + w)),
                       i});
    }
    tree_ = decltype(tree_)(boxes.begin(), boxes.end());
  }
  template <class F>
  void near(vec p, vec q, F&& f) const {
    bbox b(bpt(std::min(p.x, q.x), std::min(p.y, q.y)),
           bpt(std::max(p.x, q.x), std::max(p.y, q.y)));
    for (auto it = tree_.qbegin(bgi::intersects(b)); it != tree_.qend(); ++it) f(it->second);
  }

 private:
  bgi::rtree<std::pair<bbox, std::size_t>, bgi::quadratic<16>> tree_;
};

inline int classify(vec p, vec q, const trace& t, const piece_boxes& index) {
  double tol = t.tol();
  std::size_t found = t.pieces.size();
  index.near(p, q, [&](std::size_t i) {
    if (i > found) return;
    const piece& s = t.pieces[i];
    vec d = s.b - s.a;
    double l = length(d);
    if (l == 0) return;
    if (std::fabs(cross(d, p - s.a)) / l > tol || std::fabs(cross(d, q - s.a)) / l > tol) return;
    double ext = tol + (s.infinite ? t.reach : 0.0);
    double tp = dot(p - s.a, d) / l, tq = dot(q - s.a, d) / l;
    if (tp < -ext || tp > l + ext || tq < -ext || tq > l + ext) return;
    found = i;
  });
  return found < t.pieces.size() ? t.pieces[found].carrier : -1;
}

inline std::optional<contour> read_ring(const bring& ring, const trace& t,
                                        const piece_boxes& index) {
  std::vector<vec> pts;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) pts.push_back({ring[i].x(), ring[i].y()});
  std::size_t n = pts.size();
  if (n < 3) return std::nullopt;

  std::vector<int> on(n);  // carrier of edge i (pts[i] -> pts[i+1])
  for (std::size_t i = 0; i < n; ++i) on[i] = plain::classify(pts[i], pts[(i + 1) % n], t, index);

  double tol = t.tol();
  std::vector<bool> fixed(n, false);
  std::vector<vec> at = pts;
  for (std::size_t i = 0; i < n; ++i) {
    auto exact = std::find_if(t.vertices.begin(), t.vertices.end(),
                              [&](vec v) { return length(v - pts[i]) <= tol; });
    if (exact != t.vertices.end()) {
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

  // Zero-length edges go: the vertex that starts one is dropped.
  for (std::size_t i = 0; i < out.size() && out.size() > 1;) {
    const vertex& v = out[i];
    const vertex& w = out[(i + 1) % out.size()];
    if (length(v.at() - w.at()) <= tol) {
      out.erase(out.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  if (out.size() < 2 || std::fabs(signed_area(out)) <= tol * tol) return std::nullopt;
  return out;
}

inline std::vector<shape> read_back(const bmulti& m, const trace& t) {
  std::vector<shape> out;
  if (m.empty()) return out;
  piece_boxes index(t);
  for (const bpoly& p : m) {
    auto outer = read_ring(p.outer(), t, index);
    if (!outer) continue;
    shape s;
    if (signed_area(*outer) < 0) reverse(*outer);
    s.contours.push_back(std::move(*outer));
    for (const bring& r : p.inners()) {
      auto hole = read_ring(r, t, index);
      if (!hole) continue;
      if (signed_area(*hole) > 0) reverse(*hole);
      s.contours.push_back(std::move(*hole));
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace plain
