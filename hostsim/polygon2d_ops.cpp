// The simulated geometry library's polygon operations. The booleans and the contour resize run
// over Boost.Geometry on outlines whose arcs are flattened to chords; the results are read back
// by finding which input edge (or offset edge) each result edge runs along, putting every
// vertex where two such carriers cross (closed form), and fitting the runs along one circle back
// into single arcs. The edge offset is plane geometry of its own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>

// Boost's overlay code trips GCC's flow analysis; the warnings are about Boost's lines.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>
#pragma GCC diagnostic pop

#include "host/lib/geometry.h"
#include "hostsim/polygon2d.h"
#include "hostsim/polygon2d_shape.h"

namespace hostsim::polygon2d {
namespace {

namespace bg = boost::geometry;
using bpt = bg::model::d2::point_xy<double>;
using bpoly = bg::model::polygon<bpt, false, true>;  // outer counterclockwise, closed
using bring = bpoly::ring_type;
using bmulti = bg::model::multi_polygon<bpoly>;
using bbox = bg::model::box<bpt>;
namespace bgi = bg::index;

constexpr double pi = std::numbers::pi;

// ---------------------------------------------------------------- faults and counts

struct armed {
  fault f;
  uint64_t seen = 0;
  bool spent = false;
};

struct controls {
  std::vector<armed> faults;
  std::map<std::string, uint64_t, std::less<>> calls;
  uint64_t all_calls = 0;
};

controls& ctl() {
  static controls c;
  return c;
}

// Counts the call; the status of the first fault that fires, if any.
std::optional<int16_t> enter(const char* op) {
  auto& c = ctl();
  ++c.calls[op];
  ++c.all_calls;
  std::optional<int16_t> fired;
  for (auto& a : c.faults) {
    if (a.spent || (!a.f.op.empty() && a.f.op != op)) continue;
    ++a.seen;
    if (a.f.nth && a.seen != a.f.nth) continue;
    if (a.f.nth) a.spent = true;
    if (!fired) fired = a.f.status;
  }
  return fired;
}

// ---------------------------------------------------------------- flattening

// Arcs become chords whose sagitta stays below this share of the radius.
constexpr double relative_sagitta = 1e-6;
constexpr int max_chords = 1024;

// The points strictly inside the arc from a to b, in travel order.
std::vector<vec> arc_points(vec a, vec b, double sweep) {
  circle k = arc_circle(a, b, sweep);
  double step = 2 * std::acos(1 - relative_sagitta);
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

// A contour as points, with the contour edge each chord belongs to (chord i: point i to i+1).
struct flat_contour {
  std::vector<vec> pts;
  std::vector<std::size_t> edge;
};

flat_contour flatten(const contour& c) {
  flat_contour f;
  std::size_t n = c.size();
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
  for (vec p : f.pts) r.push_back(bpt(p.x, p.y));
  if (!f.pts.empty()) r.push_back(bpt(f.pts[0].x, f.pts[0].y));
  return r;
}

// ---------------------------------------------------------------- what results run along

// A stretch a result edge may run along: a straight edge or a chord of an input (finite), or an
// offset chord of a resized contour, which the joins may lengthen (infinite).
struct piece {
  vec a, b;
  int carrier;
  bool infinite;
};

struct trace {
  std::vector<carrier> carriers;
  std::vector<piece> pieces;
  double reach = 0;  // how far a result may run along a piece beyond its ends (joins of offsets)
  std::vector<vec> vertices;  // exact vertices of the inputs that results keep
  double scale = 1;
  double tol() const { return 1e-9 * scale; }

  void see(vec p) { scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)}); }

  // The carrier's index; an equal carrier already known is shared.
  int add(const carrier& k) {
    double t = 1e-9 * std::max(scale, k.is_circle ? k.c.radius : 0.0);
    for (std::size_t i = 0; i < carriers.size(); ++i) {
      const carrier& o = carriers[i];
      if (o.is_circle != k.is_circle) continue;
      if (k.is_circle) {
        if (length(o.c.centre - k.c.centre) <= t && std::fabs(o.c.radius - k.c.radius) <= t)
          return int(i);
      } else if (line_distance(o, k.a) <= t && line_distance(o, k.b) <= t) {
        return int(i);
      }
    }
    carriers.push_back(k);
    return int(carriers.size() - 1);
  }

  static double line_distance(const carrier& l, vec p) {
    vec d = l.b - l.a;
    double n = length(d);
    return n == 0 ? length(p - l.a) : std::fabs(cross(d, p - l.a)) / n;
  }
};

// The carriers and chords of an input contour, as results keep them.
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

// Boost simplifies a buffer's input by a thousandth of the distance first, which would merge
// chords of flattened arcs; the chords are kept so that the results run along known lines.
// Corners sharper than this many distances are cut.
constexpr double miter_limit = 10;

struct exact_distance : bg::strategy::buffer::distance_symmetric<double> {
  using distance_symmetric::distance_symmetric;
  double simplify_distance() const { return 0; }
};

// The carriers of a counterclockwise contour grown outward by d, and its offset chords.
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

// The pieces by their boxes, widened by the tolerance and by the reach of offset pieces.
class piece_index {
 public:
  explicit piece_index(const trace& t) {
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

// The carrier a result edge p -> q runs along, or -1. Of several, the first piece wins.
int classify(vec p, vec q, const trace& t, const piece_index& index) {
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

// ---------------------------------------------------------------- reading results back

// The result rings as contours: vertices on the crossings of their carriers, arcs fitted back.
std::optional<contour> read_ring(const bring& ring, const trace& t, const piece_index& index) {
  std::vector<vec> pts;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) pts.push_back({ring[i].x(), ring[i].y()});
  std::size_t n = pts.size();
  if (n < 3) return std::nullopt;

  std::vector<int> on(n);  // carrier of edge i (pts[i] -> pts[i+1])
  for (std::size_t i = 0; i < n; ++i) on[i] = classify(pts[i], pts[(i + 1) % n], t, index);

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

std::vector<shape> read_back(const bmulti& m, const trace& t) {
  std::vector<shape> out;
  if (m.empty()) return out;
  piece_index index(t);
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

// ---------------------------------------------------------------- inputs

// An input as a Boost polygon. Nothing for a degenerate outline (no area): it takes part as
// an empty polygon. A malformed record or an outline that is not simple: bad.
struct input {
  bool bad = false;
  std::optional<bpoly> poly;
};

input prepare(const Polygon2DData* rec, trace& t, bool trace_it = true) {
  input in;
  if (!rec) {
    in.bad = true;
    return in;
  }
  auto s = read(*rec);
  if (!s) {
    in.bad = true;
    return in;
  }
  if (s->contours.empty() || s->contours[0].size() < 2) return in;
  for (const auto& c : s->contours)
    for (const auto& v : c) t.see(v.at());
  bpoly p;
  for (std::size_t i = 0; i < s->contours.size(); ++i) {
    flat_contour f = flatten(s->contours[i]);
    bring r = ring_of(f);
    bg::unique(r);
    if (r.size() < 4 || bg::area(r) == 0) {
      if (i == 0) return in;
      continue;  // a hole without area cuts nothing
    }
    if (i == 0) {
      p.outer() = std::move(r);
    } else {
      p.inners().push_back(std::move(r));
    }
    if (trace_it) trace_contour(s->contours[i], f, t);
  }
  bg::correct(p);
  if (!bg::is_valid(p)) {
    in.bad = true;
    return in;
  }
  in.poly = std::move(p);
  return in;
}

// Writes the shapes as records into results; on a memory failure nothing is added.
int16_t deliver(const std::vector<shape>& shapes, VAArray<Polygon2DData>* results) {
  std::vector<Polygon2DData> made;
  for (const shape& s : shapes) {
    Polygon2DData r;
    if (!write(s, r)) {
      for (auto& m : made) FreePolygon2DData(&m);
      return no_result;
    }
    made.push_back(r);
  }
  for (auto& m : made) results->push(m);
  return done;
}

double area_of(const bmulti& m) { return m.empty() ? 0.0 : bg::area(m); }

enum class boolean { unite, intersect, subtract };

int16_t run_boolean(boolean op, const Polygon2DData* first, const Polygon2DData* second,
                    VAArray<Polygon2DData>* results, int32_t* relation, double tolerance) {
  if (!results) return bad_record;
  trace t;
  input a = prepare(first, t), b = prepare(second, t);
  if (a.bad || b.bad) return bad_record;
  bmulti ma, mb, out;
  if (a.poly) ma.push_back(*a.poly);
  if (b.poly) mb.push_back(*b.poly);
  switch (op) {
    case boolean::unite:
      bg::union_(ma, mb, out);
      break;
    case boolean::intersect:
      if (!ma.empty() && !mb.empty()) bg::intersection(ma, mb, out);
      break;
    case boolean::subtract:
      if (!ma.empty()) bg::difference(ma, mb, out);
      break;
  }
  if (op == boolean::intersect) {
    // Slivers thinner than the tolerance are no common area.
    bmulti kept;
    for (const bpoly& p : out)
      if (bg::area(p) > tolerance * bg::perimeter(p) / 2) kept.push_back(p);
    out = std::move(kept);
    if (relation) {
      double ai = area_of(out), aa = area_of(ma), ab = area_of(mb);
      double slack = tolerance * std::max(ma.empty() ? 0.0 : bg::perimeter(ma),
                                          mb.empty() ? 0.0 : bg::perimeter(mb));
      bool all_a = std::fabs(ai - aa) <= slack, all_b = std::fabs(ai - ab) <= slack;
      *relation = out.empty()      ? host::polygons_apart
                  : all_a && all_b ? host::polygons_equal
                  : all_a          ? host::first_inside_second
                  : all_b          ? host::second_inside_first
                                   : host::polygons_overlap;
    }
  }
  return deliver(read_back(out, t), results);
}

// ---------------------------------------------------------------- edge offset

struct edge_ref {
  std::size_t contour, index;
};

std::optional<edge_ref> find_edge(const Polygon2DData& rec, const shape& s, int32_t edge) {
  GSHandle eh = rec.get<host::polygon2d::contour_ends>();
  int32_t first = 1;
  for (std::size_t c = 0; c < s.contours.size(); ++c) {
    int32_t end;
    std::memcpy(&end, *eh + (c + 1) * sizeof(int32_t), sizeof end);
    if (edge >= first && edge < end) return edge_ref{c, std::size_t(edge - first)};
    first = end + 1;
  }
  return std::nullopt;
}

carrier carrier_of(vec a, vec b, double sweep) {
  carrier k;
  if (curved(sweep)) {
    k.is_circle = true;
    k.c = arc_circle(a, b, sweep);
  } else {
    k.a = a;
    k.b = b;
  }
  return k;
}

std::optional<vec> nearest(const std::vector<vec>& xs, vec to) {
  std::optional<vec> best;
  for (vec x : xs)
    if (!best || length(x - to) < length(*best - to)) best = x;
  return best;
}

// Moves edge i of contour c by d into the material; its neighbours keep their lines and circles
// and follow it. Nothing when the edge or a neighbour would turn over, or a moved arc would lose
// its radius. A neighbour that never meets the moved edge (parallel) is joined by a step.
std::optional<shape> offset_edge(const shape& s, edge_ref e, double d) {
  const contour& k = s.contours[e.contour];
  std::size_t n = k.size();
  if (n < 2) return std::nullopt;
  bool material_left = (e.contour == 0) == (signed_area(k) > 0);
  std::size_t i = e.index, j = (i + 1) % n, h = (i + n - 1) % n;
  vec p = k[i].at(), q = k[j].at();
  double sweep = k[i].sweep;

  carrier moved = carrier_of(p, q, sweep);
  vec pm, qm;  // p and q carried straight across to the moved edge
  if (moved.is_circle) {
    bool centre_left = sweep > 0;
    circle old = moved.c;
    moved.c.radius += centre_left == material_left ? -d : d;
    if (moved.c.radius <= 0) return std::nullopt;
    pm = old.centre + (p - old.centre) * (moved.c.radius / old.radius);
    qm = old.centre + (q - old.centre) * (moved.c.radius / old.radius);
  } else {
    vec t = q - p;
    double l = length(t);
    if (l == 0) return std::nullopt;
    vec shift = vec{-t.y / l, t.x / l} * (material_left ? d : -d);
    pm = moved.a = p + shift;
    qm = moved.b = q + shift;
  }

  carrier before = carrier_of(k[h].at(), p, k[h].sweep);
  carrier after = carrier_of(q, k[(j + 1) % n].at(), k[j].sweep);
  std::optional<vec> np = nearest(crossings(before, moved), pm);
  std::optional<vec> nq = nearest(crossings(moved, after), qm);
  vec start = np ? *np : pm, end = nq ? *nq : qm;

  // Arcs keep their centres: a moved end changes the sweep by the turn it makes.
  double sh = k[h].sweep, sj = k[j].sweep;
  if (np && before.is_circle) sh += turn(p - before.c.centre, *np - before.c.centre);
  if (nq && after.is_circle) (h == j ? sh : sj) -= turn(q - after.c.centre, *nq - after.c.centre);
  double sm = 0;
  if (moved.is_circle)
    sm = sweep + turn(qm - moved.c.centre, end - moved.c.centre) -
         turn(pm - moved.c.centre, start - moved.c.centre);

  auto arc_kept = [](double was, double now) {
    return (was > 0) == (now > 0) && std::fabs(now) < 2 * pi;
  };
  if (moved.is_circle ? !arc_kept(sweep, sm) : dot(q - p, end - start) <= 0) return std::nullopt;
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

}  // namespace

void inject(fault f) { ctl().faults.push_back({std::move(f)}); }
void clear_faults() { ctl().faults.clear(); }
uint64_t calls(std::string_view op) {
  auto& c = ctl();
  if (op.empty()) return c.all_calls;
  auto it = c.calls.find(op);
  return it == c.calls.end() ? 0 : it->second;
}
void reset() { ctl() = controls{}; }

}  // namespace hostsim::polygon2d

using namespace hostsim::polygon2d;

void InitPolygon2DData(Polygon2DData* poly) {
  if (poly) poly->clear();
}

void FreePolygon2DData(Polygon2DData* poly) {
  if (!poly) return;
  namespace pd = host::polygon2d;
  GSHandle v = poly->get<pd::vertices>(), a = poly->get<pd::arcs>(),
           e = poly->get<pd::contour_ends>();
  BMKillHandle(&v);
  BMKillHandle(&a);
  BMKillHandle(&e);
  poly->clear();
}

void GetPolygon2DDataBoundBox(const Polygon2DData* poly, Box2DData* out) {
  if (!out) return;
  out->clear();
  if (!poly) return;
  auto s = read(*poly);
  if (!s) return;
  box b = bounds(*s);
  if (b.empty) return;
  out->set<host::box2d::x_min>(b.x_min);
  out->set<host::box2d::y_min>(b.y_min);
  out->set<host::box2d::x_max>(b.x_max);
  out->set<host::box2d::y_max>(b.y_max);
}

int16_t OrientPolygon2DData(Polygon2DData* poly, bool* reversed, int32_t* reversed_count,
                            GSHandle* old_indices) {
  if (reversed) *reversed = false;
  if (reversed_count) *reversed_count = 0;
  if (old_indices) *old_indices = nullptr;
  if (!poly) return bad_record;
  auto s = read(*poly);
  if (!s) return bad_record;
  int32_t nv = poly->get<host::polygon2d::vertex_count>();
  std::vector<int32_t> old(std::size_t(nv) + 1, 0);
  for (int32_t i = 1; i <= nv; ++i) old[i] = i;
  int32_t count = 0, first = 1;
  for (std::size_t c = 0; c < s->contours.size(); ++c) {
    contour& k = s->contours[c];
    int32_t n = int32_t(k.size());
    double area = signed_area(k);
    if (c == 0 ? area < 0 : area > 0) {
      reverse(k);
      ++count;
      // The first vertex stays; vertex v moves to (n - v) mod n; the repeat follows the first.
      for (int32_t v = 1; v < n; ++v) old[first + (n - v)] = first + v;
    }
    first += n + 1;
  }
  if (count && !rewrite(*s, *poly)) return bad_record;
  if (reversed) *reversed = count > 0;
  if (reversed_count) *reversed_count = count;
  if (old_indices) {
    GSHandle h = BMAllocateHandle(int32_t(sizeof(int32_t)) * (nv + 1), 2, 0);
    if (h) std::memcpy(*h, old.data(), sizeof(int32_t) * (std::size_t(nv) + 1));
    *old_indices = h;
  }
  return done;
}

int16_t UnifyPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                           VAArray<Polygon2DData>* results) {
  if (auto st = enter("UnifyPolygon2DData")) return *st;
  return run_boolean(boolean::unite, first, second, results, nullptr, 0);
}

int16_t IntersectPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                               VAArray<Polygon2DData>* results, int32_t* relation,
                               double tolerance) {
  if (relation) *relation = host::polygons_apart;
  if (auto st = enter("IntersectPolygon2DData")) return *st;
  return run_boolean(boolean::intersect, first, second, results, relation,
                     std::max(tolerance, 0.0));
}

int16_t SubstractPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                               VAArray<Polygon2DData>* results) {
  if (auto st = enter("SubstractPolygon2DData")) return *st;
  return run_boolean(boolean::subtract, first, second, results, nullptr, 0);
}

int16_t ResizePolygon2DDataContour(const Polygon2DData* poly, int32_t contour_index,
                                   double distance, VAArray<Polygon2DData>* results) {
  if (auto st = enter("ResizePolygon2DDataContour")) return *st;
  if (!poly || !results) return bad_record;
  auto s = read(*poly);
  if (!s) return bad_record;
  if (contour_index < 1 || std::size_t(contour_index) > s->contours.size()) return bad_record;
  trace check;
  input whole = prepare(poly, check, false);
  if (whole.bad) return bad_record;
  if (!whole.poly) return done;

  namespace sb = bg::strategy::buffer;
  trace t;
  for (const auto& c : s->contours)
    for (const auto& v : c) t.see(v.at());
  t.scale += std::fabs(distance);
  bmulti body, cuts;
  for (std::size_t i = 0; i < s->contours.size(); ++i) {
    contour k = s->contours[i];
    if (k.size() < 2) continue;
    // Each contour on its own, counterclockwise; a hole's material lies outside it.
    if (signed_area(k) < 0) reverse(k);
    flat_contour f = flatten(k);
    bpoly p;
    p.outer() = ring_of(f);
    bg::unique(p.outer());
    if (p.outer().size() < 4 || bg::area(p.outer()) == 0) continue;
    bg::correct(p);
    double grow = i + 1 == std::size_t(contour_index) ? (i == 0 ? distance : -distance) : 0.0;
    bmulti m;
    if (grow == 0) {
      m.push_back(p);
      trace_contour(k, f, t);
    } else {
      bg::buffer(p, m, exact_distance(grow), sb::side_straight(), sb::join_miter(miter_limit),
                 sb::end_flat(), sb::point_square());
      trace_offset_contour(k, f, grow, t);
      t.reach = std::max(t.reach, miter_limit * std::fabs(grow));
    }
    if (i == 0) {
      body = std::move(m);
    } else {
      bmulti u;
      bg::union_(cuts, m, u);
      cuts = std::move(u);
    }
  }
  bmulti out;
  if (cuts.empty()) {
    out = std::move(body);
  } else if (!body.empty()) {
    bg::difference(body, cuts, out);
  }
  return deliver(read_back(out, t), results);
}

int16_t OffsetPolygon2DDataEdge(const Polygon2DData* poly, int32_t edge, double distance,
                                VAArray<Polygon2DData>* results) {
  if (auto st = enter("OffsetPolygon2DDataEdge")) return *st;
  if (!poly || !results) return bad_record;
  auto s = read(*poly);
  if (!s) return bad_record;
  auto e = find_edge(*poly, *s, edge);
  if (!e) return bad_record;
  auto moved = offset_edge(*s, *e, distance);
  if (!moved) return no_result;
  // The moved outline must still be simple.
  Polygon2DData probe;
  if (!write(*moved, probe)) return no_result;
  trace t;
  input in = prepare(&probe, t, false);
  FreePolygon2DData(&probe);
  if (in.bad || !in.poly) return no_result;
  return deliver({*moved}, results);
}
