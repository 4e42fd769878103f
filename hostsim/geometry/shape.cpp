#include "hostsim/geometry/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "hostsim/records/layouts.h"

namespace hostsim::polygon2d {
namespace {

constexpr double two_pi = 2 * std::numbers::pi;

// Host memory arrays: element i of a handle of fixed-size elements.
template <class T>
T element(HostHandle h, int32_t i) {
  T v;
  std::memcpy(&v, *h + std::size_t(i) * sizeof(T), sizeof(T));
  return v;
}

bool holds(HostHandle h, int32_t count, std::size_t element_size) {
  return h && *h && BMGetHandleSize(h) >= 0 &&
         std::size_t(BMGetHandleSize(h)) >= (std::size_t(count) + 1) * element_size;
}

// Whether the direction angle a lies on the arc starting at angle `from` with `sweep`.
bool on_sweep(double a, double from, double sweep) {
  double d = sweep > 0 ? a - from : from - a;
  d = std::fmod(d, two_pi);
  if (d < 0) d += two_pi;
  return d <= std::fabs(sweep);
}

}  // namespace

double length(vec a) { return std::hypot(a.x, a.y); }
double turn(vec a, vec b) { return std::atan2(cross(a, b), dot(a, b)); }

circle arc_circle(vec a, vec b, double sweep) {
  vec chord = b - a;
  double l = length(chord);
  vec mid = (a + b) * 0.5;
  if (l == 0) return {mid, 0};
  vec left{-chord.y / l, chord.x / l};
  double h = sweep / 2;
  return {mid + left * (l / 2 / std::tan(h)), l / 2 / std::fabs(std::sin(h))};
}

namespace {

// The edge p -> q's share of its contour's signed area, added to a term by term.
void add_area(double& a, vec p, vec q, double sweep) {
  a += cross(p, q) / 2;
  if (curved(sweep)) {
    double r = arc_circle(p, q, sweep).radius;
    a += r * r / 2 * (sweep - std::sin(sweep));
  }
}

// The axis points that the bulge of the arc p -> q passes, into b.
[[gnu::noinline]] void include_bulge(box& b, vec p, vec q, double sweep) {
  circle k = arc_circle(p, q, sweep);
  double from = std::atan2(p.y - k.centre.y, p.x - k.centre.x);
  for (int quarter = 0; quarter < 4; ++quarter) {
    double a = quarter * std::numbers::pi / 2;
    if (on_sweep(a, from, sweep)) b.include(k.centre + vec{std::cos(a), std::sin(a)} * k.radius);
  }
}

// The edge p -> q's start and its bulge, into b; inline for the straight edges of long outlines.
inline void include_edge(box& b, vec p, vec q, double sweep) {
  b.include(p);
  if (curved(sweep)) include_bulge(b, p, q, sweep);
}

}  // namespace

double signed_area(const contour& c) {
  double a = 0;
  std::size_t n = c.size();
  for (std::size_t i = 0; i < n; ++i) add_area(a, c[i].at(), c[(i + 1) % n].at(), c[i].sweep);
  return a;
}

void reverse(contour& c) {
  // The first vertex stays first: vertex v moves to (n - v) mod n, and edge i (i -> i+1) becomes
  // the edge that starts at the new place of i+1.
  std::size_t n = c.size();
  contour r(n);
  for (std::size_t v = 0; v < n; ++v) {
    r[(n - v) % n].x = c[v].x;
    r[(n - v) % n].y = c[v].y;
  }
  for (std::size_t i = 0; i < n; ++i) r[(n - (i + 1) % n) % n].sweep = -c[i].sweep;
  c = std::move(r);
}

box bounds(const shape& s) {
  box b;
  for (const auto& c : s.contours) {
    std::size_t n = c.size();
    for (std::size_t i = 0; i < n; ++i) include_edge(b, c[i].at(), c[(i + 1) % n].at(), c[i].sweep);
  }
  return b;
}

namespace {

// A record's counts, arrays and contour ends (ends[0] = 0), as every reader checks them: arrays
// that hold the counts, ends that rise by two at least and stay within the vertices. The arrays
// of a record without contours are not looked at.
struct opened {
  int32_t nv = 0, na = 0, nc = 0;
  HostHandle vh = nullptr, ah = nullptr, eh = nullptr;
  std::vector<int32_t> ends;
};

std::optional<opened> open(const Polygon2DData& rec) {
  namespace pd = hostsim::layout::polygon2d;
  namespace pa = hostsim::layout::polygon2d_arc;
  opened o;
  o.nv = rec.get<pd::vertex_count>();
  o.na = rec.get<pd::arc_count>();
  o.nc = rec.get<pd::contour_count>();
  if (o.nv < 0 || o.na < 0 || o.nc < 0) return std::nullopt;
  if (o.nc == 0) return o;
  o.vh = rec.get<pd::vertices>();
  o.ah = rec.get<pd::arcs>();
  o.eh = rec.get<pd::contour_ends>();
  if (!holds(o.vh, o.nv, sizeof(host_coord)) || !holds(o.eh, o.nc, sizeof(int32_t)) ||
      (o.na > 0 && !holds(o.ah, o.na, pa::size)))
    return std::nullopt;
  o.ends.assign(std::size_t(o.nc) + 1, 0);
  for (int32_t c = 1; c <= o.nc; ++c) {
    o.ends[c] = element<int32_t>(o.eh, c);
    if (o.ends[c] < o.ends[c - 1] + 2 || o.ends[c] > o.nv) return std::nullopt;
  }
  return o;
}

// Arc k of an opened record, as every reader checks it: its begin and end a vertex apart, within
// the vertices, the begin closing no contour; contour 0 when the begin lies past the last end
// (in no contour). Nothing for an arc that is refused.
struct arc_at {
  int32_t begin = 0, contour = 0;
  double sweep = 0;
};

std::optional<arc_at> arc_of(const opened& o, int32_t k) {
  namespace pa = hostsim::layout::polygon2d_arc;
  unsigned char raw[pa::size];
  std::memcpy(raw, *o.ah + std::size_t(k) * pa::size, pa::size);
  const int32_t b = host::read<pa::begin>(raw), e = host::read<pa::end>(raw);
  if (b < 1 || e != b + 1 || e > o.nv) return std::nullopt;
  // The ends rise, so a search halves them: the first end at or past b closes its contour.
  auto at = std::lower_bound(o.ends.begin() + 1, o.ends.end(), b);
  if (at != o.ends.end() && *at == b) return std::nullopt;
  return arc_at{b, at == o.ends.end() ? 0 : int32_t(at - o.ends.begin()),
                host::read<pa::angle>(raw)};
}

}  // namespace

std::optional<shape> read(const Polygon2DData& rec) {
  std::optional<opened> o = open(rec);
  if (!o) return std::nullopt;
  shape s;
  if (o->nc == 0) return s;
  const int32_t na = o->na, nc = o->nc;
  const HostHandle vh = o->vh;
  const std::vector<int32_t>& ends = o->ends;
  s.contours.reserve(std::size_t(nc));
  for (int32_t c = 1; c <= nc; ++c) {
    contour k;
    k.reserve(std::size_t(ends[c] - ends[c - 1] - 1));
    for (int32_t i = ends[c - 1] + 1; i < ends[c]; ++i) {
      host_coord p = element<host_coord>(vh, i);
      k.push_back({p.x(), p.y(), 0.0});
    }
    s.contours.push_back(std::move(k));
  }
  // Each arc's sweep goes to the edge its begin index starts, in its contour: no array of a
  // sweep for every vertex to clear.
  for (int32_t k = 1; k <= na; ++k) {
    const std::optional<arc_at> a = arc_of(*o, k);
    if (!a) return std::nullopt;
    // A vertex past the last end lies in no contour: its sweep is read and dropped.
    if (a->contour == 0) continue;
    s.contours[std::size_t(a->contour - 1)][std::size_t(a->begin - ends[a->contour - 1] - 1)]
        .sweep = a->sweep;
  }
  return s;
}

namespace {

enum class walked { refused, done, arcs_unordered };

// Calls edge(c, p, q, sweep) for every edge of the record's contours in order (c counted from
// 0), each vertex read where it lies: read's checks and edges without a copy of the contours.
// The sweeps are found by walking the arcs along, so arcs whose begin indexes do not rise are
// left to read (arcs_unordered, before any edge).
template <class F>
walked walk(const Polygon2DData& rec, F&& edge) {
  namespace pa = hostsim::layout::polygon2d_arc;
  std::optional<opened> o = open(rec);
  if (!o) return walked::refused;
  if (o->nc == 0) return walked::done;
  const int32_t na = o->na, nc = o->nc;
  const HostHandle vh = o->vh, ah = o->ah;
  const std::vector<int32_t>& ends = o->ends;
  // Every arc passes read's checks, whatever their order.
  bool rising = true;
  for (int32_t k = 1, last = 0; k <= na; ++k) {
    const std::optional<arc_at> a = arc_of(*o, k);
    if (!a) return walked::refused;
    rising = rising && a->begin > last;
    last = a->begin;
  }
  if (!rising) return walked::arcs_unordered;
  int32_t next_arc = 1;
  // The sweep of the edge starting at vertex i; the vertices are asked in rising order.
  auto sweep_at = [&](int32_t i) {
    for (; next_arc <= na; ++next_arc) {
      unsigned char raw[pa::size];
      std::memcpy(raw, *ah + std::size_t(next_arc) * pa::size, pa::size);
      int32_t b = host::read<pa::begin>(raw);
      if (b > i) break;
      if (b == i) return host::read<pa::angle>(raw);
    }
    return 0.0;
  };
  auto at = [&](int32_t i) {
    host_coord p = element<host_coord>(vh, i);
    return vec{p.x(), p.y()};
  };
  for (int32_t c = 1; c <= nc; ++c) {
    const int32_t first = ends[c - 1] + 1, last = ends[c] - 1;
    vec p = at(first);
    for (int32_t i = first; i <= last; ++i) {
      vec q = i < last ? at(i + 1) : at(first);
      edge(std::size_t(c - 1), p, q, sweep_at(i));
      p = q;
    }
  }
  return walked::done;
}

}  // namespace

namespace {

// What a walk of the record gathered in `gathered`, or, where its arcs are out of order, what
// whole(read(rec)) gives.
template <class T, class Edge, class Whole>
std::optional<T> walked_or_read(const Polygon2DData& rec, T& gathered, Edge&& edge, Whole&& whole) {
  switch (walk(rec, edge)) {
    case walked::refused:
      return std::nullopt;
    case walked::done:
      return std::move(gathered);
    case walked::arcs_unordered:
      break;
  }
  auto s = read(rec);
  if (!s) return std::nullopt;
  return whole(*s);
}

}  // namespace

std::optional<box> record_bounds(const Polygon2DData& rec) {
  box b;
  return walked_or_read(
      rec, b, [&](std::size_t, vec p, vec q, double sweep) { include_edge(b, p, q, sweep); },
      [](const shape& s) { return bounds(s); });
}

std::optional<std::vector<double>> record_areas(const Polygon2DData& rec) {
  std::vector<double> areas;
  // Every contour has an edge: the first one of each opens its sum.
  auto edge = [&](std::size_t c, vec p, vec q, double sweep) {
    if (c == areas.size()) areas.push_back(0.0);
    add_area(areas[c], p, q, sweep);
  };
  return walked_or_read(rec, areas, edge, [](const shape& s) {
    std::vector<double> whole;
    for (const contour& k : s.contours) whole.push_back(signed_area(k));
    return whole;
  });
}

namespace {

// The non-empty contours of a shape and their counts in the record.
struct layout {
  std::vector<const contour*> kept;
  int32_t vertices = 0, arcs = 0;
};

layout layout_of(const shape& s) {
  layout l;
  for (const auto& c : s.contours) {
    if (c.empty()) continue;
    l.kept.push_back(&c);
    l.vertices += int32_t(c.size()) + 1;
    for (const auto& v : c) l.arcs += curved(v.sweep) ? 1 : 0;
  }
  return l;
}

// Writes the contours into arrays of the layout's sizes.
void fill(const layout& l, HostHandle vh, HostHandle ah, HostHandle eh) {
  namespace pa = hostsim::layout::polygon2d_arc;
  int32_t index = 0, arc = 0;
  for (std::size_t c = 0; c < l.kept.size(); ++c) {
    const contour& k = *l.kept[c];
    for (std::size_t i = 0; i <= k.size(); ++i) {
      const vertex& v = k[i % k.size()];
      ++index;
      host_coord p(v.x, v.y);
      std::memcpy(*vh + std::size_t(index) * sizeof p, &p, sizeof p);
      if (i < k.size() && curved(v.sweep)) {
        ++arc;
        unsigned char* r = reinterpret_cast<unsigned char*>(*ah) + std::size_t(arc) * pa::size;
        host::write<pa::begin>(r, index);
        host::write<pa::end>(r, index + 1);
        host::write<pa::angle>(r, v.sweep);
      }
    }
    std::memcpy(*eh + (c + 1) * sizeof(int32_t), &index, sizeof index);
  }
}

}  // namespace

bool write(const shape& s, Polygon2DData& rec) {
  namespace pd = hostsim::layout::polygon2d;
  namespace pa = hostsim::layout::polygon2d_arc;
  InitPolygon2DData(&rec);
  layout l = layout_of(s);
  int32_t nc = int32_t(l.kept.size());
  HostHandle vh = BMAllocateHandle(int32_t(sizeof(host_coord)) * (l.vertices + 1), 2, 0);
  HostHandle ah = vh ? BMAllocateHandle(int32_t(pa::size) * (l.arcs + 1), 2, 0) : nullptr;
  HostHandle eh = ah ? BMAllocateHandle(int32_t(sizeof(int32_t)) * (nc + 1), 2, 0) : nullptr;
  if (!vh || !ah || !eh) {
    BMKillHandle(&vh);
    BMKillHandle(&ah);
    BMKillHandle(&eh);
    return false;
  }
  fill(l, vh, ah, eh);
  rec.set<pd::vertex_count>(l.vertices);
  rec.set<pd::vertices>(vh);
  rec.set<pd::arc_count>(l.arcs);
  rec.set<pd::arcs>(ah);
  rec.set<pd::contour_count>(nc);
  rec.set<pd::contour_ends>(eh);
  box b = bounds(s);
  Box2DData bd;
  bd.set<hostsim::layout::box2d::x_min>(b.x_min);
  bd.set<hostsim::layout::box2d::y_min>(b.y_min);
  bd.set<hostsim::layout::box2d::x_max>(b.x_max);
  bd.set<hostsim::layout::box2d::y_max>(b.y_max);
  rec.set_box(bd);
  rec.set<pd::status>(host::polygon2d::status_box_valid);
  return true;
}

bool rewrite(const shape& s, Polygon2DData& rec) {
  namespace pd = hostsim::layout::polygon2d;
  layout l = layout_of(s);
  if (l.vertices != rec.get<pd::vertex_count>() || l.arcs != rec.get<pd::arc_count>() ||
      int32_t(l.kept.size()) != rec.get<pd::contour_count>())
    return false;
  fill(l, rec.get<pd::vertices>(), rec.get<pd::arcs>(), rec.get<pd::contour_ends>());
  return true;
}

std::vector<vec> crossings(const carrier& p, const carrier& q) {
  std::vector<vec> out;
  if (!p.is_circle && !q.is_circle) {
    vec d1 = p.line.b - p.line.a, d2 = q.line.b - q.line.a;
    double den = cross(d1, d2);
    if (den == 0) return out;
    double t = cross(q.line.a - p.line.a, d2) / den;
    out.push_back(p.line.a + d1 * t);
    return out;
  }
  if (p.is_circle && !q.is_circle) return crossings(q, p);
  if (!p.is_circle) {  // a line and a circle
    vec d = p.line.b - p.line.a;
    double l = length(d);
    if (l == 0) return out;
    vec u = d * (1 / l);
    vec foot = p.line.a + u * dot(q.c.centre - p.line.a, u);
    double h = length(q.c.centre - foot);
    double r = q.c.radius;
    if (h > r) {
      if (h - r < 1e-9 * std::max(1.0, r)) out.push_back(foot);
      return out;
    }
    double s = std::sqrt(r * r - h * h);
    out.push_back(foot - u * s);
    out.push_back(foot + u * s);
    return out;
  }
  // Two circles.
  vec d = q.c.centre - p.c.centre;
  double l = length(d);
  double r1 = p.c.radius, r2 = q.c.radius;
  if (l == 0 || l > r1 + r2 || l < std::fabs(r1 - r2)) return out;
  double a = (r1 * r1 - r2 * r2 + l * l) / (2 * l);
  double h2 = r1 * r1 - a * a;
  vec u = d * (1 / l);
  vec m = p.c.centre + u * a;
  double h = h2 > 0 ? std::sqrt(h2) : 0;
  vec n{-u.y, u.x};
  out.push_back(m + n * h);
  out.push_back(m - n * h);
  return out;
}

}  // namespace hostsim::polygon2d
