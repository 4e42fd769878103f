/*
 * Finds the outlines of a wall's windows and doors on the covered face and appends them to the
 * working tables. collect_openings walks the windows, then the doors; opening_outline works out
 * each one's window in face coordinates (s along the face, z above the wall's base) and asks
 * opening_model for the hole the 3D model shows there, with a plain rectangle as the fallback. A
 * straight face is searched by polygon contours, a curved one by chains of edges. The model is
 * read on first use and kept for the whole collection, while one scratch table is reused from
 * opening to opening.
 */
#include "Src/coverings/wall/wall_openings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/end_steps.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/wall_tables.h"
#include "framework/elements/memo_release.h"
#include "host/codes.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"

namespace coverings {
namespace {

namespace c3 = host::component_3d;
namespace eh = host::element_header;
namespace op = host::opening;
namespace em = host::element_memo;

// A wall's model never has this many bodies; a longer range is not read.
constexpr int64_t most_bodies = 65536;
constexpr uint32_t variation_skipped = 'WAEN';

bool near_2d(const face_point& a, const face_point& b) {
  return std::fabs(a.s - b.s) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}
bool apart(const face_point& a, const face_point& b) {
  // Written as a negated less-than, so a distance that is not a number counts as apart.
  return !(std::hypot(a.s - b.s, a.z - b.z) < 1e-6);
}

// Appends a point to a polygon record; false when it would pass the record's capacity.
bool push_point(opening_polygon& p, const face_point& q) {
  if (p.count < 0 || p.count >= opening_polygon_points) return false;
  // Points are numbered from 1: the count is raised before the store, and points[count] is the
  // last point.
  p.points[++p.count] = q;
  return true;
}

// Makes room for record `count + 1`: at the capacity the table grows to count + 7 records.
bool room_for_next(opening_table& table) {
  // Records are numbered from 1 too, and the capacity must stay above the number used: at capacity
  // 4, a count of 2 still fits record 3, while a count of 3 grows the table to 10.
  const int32_t next = table.count + 1;
  if (next < table.capacity) return true;
  return table.grow_to(next + 6);
}

// One walked edge of a face polygon: its vertices in face coordinates and the sign of its
// polygon-edge index.
struct walked_edge {
  face_point first, second;
  // -1 when the polygon runs along the edge backwards, from second to first.
  int32_t sign = 1;
};

}  // namespace

// The face polygons' contours that lie in the covered face, read once for the collection, and
// the face edges of a curved wall's bodies.
struct opening_model::contour {
  int64_t polygon = 0;  // serial number of its polygon in the model
  bool hole = false;
  std::vector<walked_edge> edges;
  double smin = 0, smax = 0, zmin = 0, zmax = 0;
};

// The spans leave out soft, ignored and non-finite edges, but their numbers refer to the full edge
// list, which the walk in trace needs. Two sort orders serve two questions: which edges lie in a
// window, and which is nearest its middle.
struct opening_model::curved_body {
  face_edges edges;
  face_vertex_index index;
  struct span {
    int32_t edge;
    double s1, s2, z1, z2;
    double key;  // min s or mid s
  };
  std::vector<span> by_min_s, by_mid_s;
};

opening_model::opening_model(const void* info, const plan_point& face_end,
                             const plan_point& untrimmed_begin, const plan_point& centre, double r1,
                             double bottom_z)
    : info_(info), face_{untrimmed_begin, face_end, centre, r1}, bottom_z_(bottom_z) {}

opening_model::~opening_model() { release(); }

void opening_model::release() {
  for (curved_body& b : bodies_) b.edges.release();
  bodies_.clear();
  contours_.clear();
  by_smin_.clear();
  straight_read_ = curved_read_ = false;
}

bool opening_model::body_range(int64_t& first, int64_t& last) const {
  // A false answer makes the readers return with nothing collected instead of failing, and the
  // openings then end up as rectangles.
  if (!info_) return false;
  first = host::read<host::info_3d::first_body>(info_);
  last = host::read<host::info_3d::last_body>(info_);
  return last - first < most_bodies;
}

int32_t opening_model::read_straight() {
  // Set before the work, so a read that failed is not repeated for the next opening; failure_
  // answers instead.
  straight_read_ = true;
  int64_t first = 0, last = -1;
  if (!body_range(first, last)) return 0;
  plan_point u;
  plan_point d;
  vector_between(d, face_.begin, face_.end);
  normalise(d, u);
  // Counts across bodies, because polygon numbers start again at 1 in each body and from_model
  // must tell polygons apart.
  int64_t serial = 0;
  for (int64_t b = first; b <= last; ++b) {
    host::component_3d_record body;
    body.set<c3::kind>(c3::body);
    body.set<c3::index>(int32_t(b));
    int32_t code = read_model_component(body);
    // A deleted body is only a gap in the range. Other errors end the whole read, since a contour
    // missing from it would give wrong outlines.
    if (code == host::err_deleted) continue;
    if (code != host::no_error) return failure_ = code;
    const int64_t polygons = body.get<c3::polygon_count>();
    const int64_t edge_count = body.get<c3::edge_count>();
    for (int64_t p = 1; p <= polygons; ++p) {
      host::component_3d_record poly;
      poly.set<c3::kind>(c3::polygon);
      poly.set<c3::index>(int32_t(p));
      if ((code = read_model_component(poly)) != host::no_error) return failure_ = code;
      const int32_t vector_index = poly.get<c3::polygon_vector>();
      // This value has no positive counterpart, so it is dropped before the negation below.
      if (vector_index == INT32_MIN) continue;
      host::component_3d_record normal;
      normal.set<c3::kind>(c3::vector);
      normal.set<c3::index>(vector_index < 0 ? -vector_index : vector_index);
      if ((code = read_model_component(normal)) != host::no_error) return failure_ = code;
      plan_point n{normal.get<c3::x>(), normal.get<c3::y>(), normal.get<c3::z>()};
      // A negative index means the stored vector is used reversed.
      if (vector_index < 0) n = {-n.x, -n.y, -n.z};
      if (dot_product(n, u) > 1e-6 || !(std::fabs(n.z) <= 1e-6)) continue;
      ++serial;
      const int64_t from = poly.get<c3::polygon_first_reference>();
      const int64_t to = poly.get<c3::polygon_last_reference>();
      // Each edge bounds at most two faces; a longer range points past the body's edges.
      if (from < 1 || to - from + 1 > 2 * edge_count + polygons) continue;
      contour cur;
      cur.polygon = serial;
      // Stores the contour under way if it has edges and starts a fresh one for the same polygon,
      // so stored contours are never empty.
      auto keep = [&] {
        if (!cur.edges.empty()) contours_.push_back(std::move(cur));
        cur = contour{};
        cur.polygon = serial;
      };
      bool stopped = false;
      for (int64_t r = from; r <= to && !stopped; ++r) {
        host::component_3d_record ref;
        ref.set<c3::kind>(c3::reference);
        ref.set<c3::index>(int32_t(r));
        if ((code = read_model_component(ref)) != host::no_error) return failure_ = code;
        const int64_t e = ref.get<c3::reference_edge>();
        // A zero reference separates contours: the first one is the outer boundary, those after a
        // zero are holes.
        if (e == 0) {
          keep();
          cur.hole = true;
          continue;
        }
        if (std::llabs(e) > edge_count) {
          stopped = true;
          break;
        }
        host::component_3d_record edge;
        edge.set<c3::kind>(c3::edge);
        edge.set<c3::index>(int32_t(std::llabs(e)));
        if ((code = read_model_component(edge)) != host::no_error) return failure_ = code;
        plan_point v[2];
        for (int k = 0; k < 2 && code == host::no_error; ++k) {
          host::component_3d_record vertex;
          vertex.set<c3::kind>(c3::vertex);
          vertex.set<c3::index>(k ? edge.get<c3::edge_vertex_2>() : edge.get<c3::edge_vertex_1>());
          code = read_model_component(vertex);
          v[k] = {vertex.get<c3::x>(), vertex.get<c3::y>(), vertex.get<c3::z>()};
        }
        if (code != host::no_error) return failure_ = code;
        // An edge that leaves the face's line ends the polygon's walk; the edges gathered up to
        // here are still kept.
        if (!point_on_line(face_.begin, face_.end, v[0]) ||
            !point_on_line(face_.begin, face_.end, v[1])) {
          stopped = true;
          break;
        }
        walked_edge w;
        // With the face beginning at (0, 0) and the base at 0.2, a vertex at (3, 4, 1.2) becomes s
        // = 5, z = 1.
        w.first = {plan_distance(face_.begin, v[0]), v[0].z - bottom_z_};
        w.second = {plan_distance(face_.begin, v[1]), v[1].z - bottom_z_};
        w.sign = e < 0 ? -1 : 1;
        cur.edges.push_back(w);
      }
      keep();
    }
  }
  // Contours by their least s; one whose box is not a number can never lie in a window.
  for (contour& c : contours_) {
    // front() is valid because keep stores only contours that have edges.
    c.smin = c.smax = c.edges.front().first.s;
    c.zmin = c.zmax = c.edges.front().first.z;
    for (const walked_edge& w : c.edges)
      for (const face_point& q : {w.first, w.second}) {
        c.smin = std::min(c.smin, q.s);
        c.smax = std::max(c.smax, q.s);
        c.zmin = std::min(c.zmin, q.z);
        c.zmax = std::max(c.zmax, q.z);
      }
  }
  for (std::size_t i = 0; i < contours_.size(); ++i) {
    const contour& c = contours_[i];
    // Tested point by point, because std::min and std::max can hide a value that is not a number.
    // Such a value in the sort key would break the ordering that the binary search relies on.
    bool finite = true;
    for (const walked_edge& w : c.edges)
      for (const face_point& q : {w.first, w.second})
        finite = finite && std::isfinite(q.s) && std::isfinite(q.z);
    if (finite) by_smin_.push_back(int32_t(i));
  }
  std::sort(by_smin_.begin(), by_smin_.end(),
            [&](int32_t a, int32_t b) { return contours_[a].smin < contours_[b].smin; });
  return 0;
}

int32_t opening_model::from_model(const opening_window& w, int32_t& count, opening_table& scratch) {
  count = 0;
  scratch.count = 0;
  if (!straight_read_) read_straight();
  if (failure_ != 0) return failure_;
  // The contours whose every edge lies in the window; the others add nothing.
  std::vector<int32_t> inside;
  // The order by least s gives the first candidate and the point to stop; the other three sides of
  // the box are tested one by one.
  auto it = std::lower_bound(by_smin_.begin(), by_smin_.end(), w.left - 1e-6,
                             [&](int32_t c, double v) { return contours_[c].smin < v; });
  for (; it != by_smin_.end() && contours_[*it].smin <= w.right + 1e-6; ++it) {
    const contour& c = contours_[*it];
    if (c.smax <= w.right + 1e-6 && c.zmin >= w.bottom - 1e-6 && c.zmax <= w.top + 1e-6)
      inside.push_back(*it);
  }
  // Back to reading order, so that a polygon's contours stand together with its outer boundary
  // ahead of its holes.
  std::sort(inside.begin(), inside.end());

  // Gathers an outer boundary until the polygon changes or a hole begins. It is then merged into
  // the openings found so far, which cuts away the part of a hole that another face polygon fills.
  opening_polygon pending;
  int64_t polygon = -1;
  bool due = false;
  auto flush = [&]() -> int32_t {
    if (pending.count == 0) return 0;
    const int32_t code = merge_polygon_by_edge(pending, scratch);
    pending.count = 0;
    return code;
  };
  for (int32_t i : inside) {
    const contour& c = contours_[i];
    if (c.polygon != polygon) {
      if (int32_t code = flush(); code != 0) return code;
      polygon = c.polygon;
    }
    if (c.hole) {
      if (int32_t code = flush(); code != 0) return code;
      due = true;
    }
    for (const walked_edge& e : c.edges) {
      if (!c.hole) {
        // With no opening collected yet there is nothing to merge with, so the boundary is
        // ignored.
        if (scratch.count > 0 && !push_point(pending, e.first)) return too_many_points;
        continue;
      }
      if (due) {
        // Each hole contour starts its own record, but a last record that is still empty is
        // reused.
        const opening_polygon* last = scratch.at(scratch.count);
        if (!(scratch.count > 0 && last && last->count == 0)) {
          if (!room_for_next(scratch)) return own_failure;
          opening_polygon* fresh = scratch.at(scratch.count + 1);
          if (!fresh) return own_failure;
          fresh->count = 0;
          fresh->rectangle = 0;
          ++scratch.count;
        }
        due = false;
      }
      opening_polygon* cur = scratch.at(scratch.count);
      // Only the vertex where the walk enters the edge is stored, as the next edge brings the
      // other one. For a reversed edge that is the second vertex.
      if (!cur || !push_point(*cur, e.sign > 0 ? e.first : e.second)) return too_many_points;
    }
  }
  if (int32_t code = flush(); code != 0) return code;
  const opening_polygon* last = scratch.at(scratch.count);
  if (scratch.count > 0 && last && last->count == 0) --scratch.count;
  count = scratch.count;
  // -1 means nothing was found and lets opening_outline fall back to the rectangle.
  return count == 0 ? -1 : 0;
}

int32_t opening_model::read_curved() {
  curved_read_ = true;
  int64_t first = 0, last = -1;
  if (!body_range(first, last)) return 0;
  const double sweep = face_.sweep();
  for (int64_t b = first; b <= last; ++b) {
    host::component_3d_record body;
    body.set<c3::kind>(c3::body);
    body.set<c3::index>(int32_t(b));
    const int32_t code = read_model_component(body);
    if (code == host::err_deleted) continue;
    // Unlike the straight read, an error here ends the loop and keeps the bodies already
    // collected.
    if (code != host::no_error) break;
    bodies_.emplace_back();
    curved_body& cb = bodies_.back();
    // A failed read keeps the edges collected before it.
    if (collect_face_edges(body.data(), face_, face_.tolerance(), cb.edges) == -1)
      return failure_ = own_failure;
    cb.index.build(cb.edges);
    face_edge e;
    for (int32_t k = 1; k <= cb.edges.count; ++k) {
      // Soft and ignored edges get no span, so they neither form an outline nor start a walk, but
      // they stay in the edge list.
      if (!cb.edges.get(k, e) || (e.status & (edge_soft | edge_ignored))) continue;
      const double s1 = face_.s_of(e.first, sweep), s2 = face_.s_of(e.second, sweep);
      const double z1 = e.first.z - bottom_z_, z2 = e.second.z - bottom_z_;
      // Values that are not finite would upset the sorting by key below.
      if (!std::isfinite(s1) || !std::isfinite(s2) || !std::isfinite(z1) || !std::isfinite(z2))
        continue;
      cb.by_min_s.push_back({k, s1, s2, z1, z2, std::min(s1, s2)});
      cb.by_mid_s.push_back({k, s1, s2, z1, z2, (s1 + s2) / 2});
    }
    auto by_key = [](const curved_body::span& a, const curved_body::span& b) {
      return a.key < b.key;
    };
    std::sort(cb.by_min_s.begin(), cb.by_min_s.end(), by_key);
    std::sort(cb.by_mid_s.begin(), cb.by_mid_s.end(), by_key);
  }
  any_body_ = first <= last;
  return 0;
}

int32_t opening_model::trace(const opening_window& w, int32_t& count, opening_table& scratch) {
  count = 0;
  if (!curved_read_) read_curved();
  // Begins with one empty record, which the first edge found fills with its two points.
  scratch.count = 1;
  opening_polygon* chain = scratch.at(1);
  if (!chain) return own_failure;
  chain->count = 0;
  chain->rectangle = 0;
  if (!any_body_) return -1;
  if (failure_ != 0) return failure_;
  const double sweep = face_.sweep();
  const double length = sweep * face_.radius, tolerance = face_.tolerance();
  const double mid = (w.left + w.right) / 2, width = w.right - w.left;
  auto z_in = [&](double z) { return w.bottom - 1e-6 <= z && z <= w.top + 1e-6; };
  auto s_in = [&](double s) { return w.left - 1e-6 <= s && s <= w.right + 1e-6; };
  bool present = false;
  using span = curved_body::span;
  for (curved_body& cb : bodies_) {
    // The edges of the window, in numbering order.
    std::vector<const span*> chained;
    // Both ends must lie in the window, so the smaller s does too; that lets the order by least s
    // bound the search.
    auto a = std::lower_bound(cb.by_min_s.begin(), cb.by_min_s.end(), w.left - 1e-6,
                              [](const span& x, double v) { return x.key < v; });
    for (; a != cb.by_min_s.end() && a->key <= w.right + 1e-6; ++a)
      if (z_in(a->z1) && z_in(a->z2) && s_in(a->s1) && s_in(a->s2)) chained.push_back(&*a);
    std::sort(chained.begin(), chained.end(),
              [](const span* x, const span* y) { return x->edge < y->edge; });
    for (const span* e : chained) {
      opening_polygon* cur = scratch.at(scratch.count);
      if (!cur) return own_failure;
      const face_point p1{e->s1, e->z1}, p2{e->s2, e->z2};
      // An edge extends the current chain only when it starts at the chain's last point. Otherwise
      // it opens a new chain, and close_polygon_chains joins the pieces later.
      if (cur->count == 0) {
        cur->points[1] = p1;
        cur->points[2] = p2;
        cur->count = 2;
      } else if (near_2d(cur->points[cur->count], p1)) {
        if (!push_point(*cur, p2)) return too_many_points;
      } else {
        if (!room_for_next(scratch)) return own_failure;
        opening_polygon* fresh = scratch.at(scratch.count + 1);
        if (!fresh) return own_failure;
        ++scratch.count;
        fresh->count = 2;
        fresh->rectangle = 0;
        fresh->points[1] = p1;
        fresh->points[2] = p2;
      }
    }
    // The edge nearest the window's middle: only one whose middle lies within a width of it can
    // come closer than the first best distance.
    std::vector<const span*> near;
    // For a window from 1 to 2 the middle is 1.5 and the width 1, so edges with their middle
    // between 0.5 and 2.5 are looked at.
    auto b = std::lower_bound(cb.by_mid_s.begin(), cb.by_mid_s.end(), mid - width,
                              [](const span& x, double v) { return x.key < v; });
    for (; b != cb.by_mid_s.end() && b->key <= mid + width; ++b)
      if (z_in(b->z1) && z_in(b->z2)) near.push_back(&*b);
    std::sort(near.begin(), near.end(),
              [](const span* x, const span* y) { return x->edge < y->edge; });
    int32_t best = 0;
    double best_distance = width;
    for (const span* e : near) {
      const double d = std::fabs(e->key - mid);
      // The margin makes equally near edges resolve to the lowest number, since the candidates are
      // in numbering order.
      if (d < best_distance - 1e-6) {
        best_distance = d;
        best = e->edge;
      }
    }
    if (best == 0) continue;
    bool returned = false;
    // The sign gives the direction of travel. The second direction is tried only when the first
    // did not come back to the starting edge.
    for (int32_t toward : {best, -best}) {
      if (returned) break;
      int32_t current = toward;
      // The number of edges bounds the walk, so a loop that misses the starting edge still ends.
      for (int32_t step = 0; step < cb.edges.count; ++step) {
        double s = 0, z = 0;
        find_continuing_edge(cb.edges, face_, sweep, tolerance, true, current, s, z, &cb.index);
        if (current == 0) break;
        z -= bottom_z_;
        // The walk stops where it leaves the window or touches either end of the face.
        if (!s_in(s) || !z_in(z) || s < 1e-6 || s > length - 1e-6) break;
        present = true;
        if ((current < 0 ? -current : current) == best) {
          returned = true;
          break;
        }
      }
    }
  }
  // The chains count only if some walk found a continuing edge inside the window; otherwise the
  // caller falls back to the rectangle.
  if (!present) return -1;
  if (int32_t code = close_polygon_chains(scratch); code != 0) return code;
  count = scratch.count;
  return count == 0 ? -1 : 0;
}

// Joins polygon p to the first record that shares an edge with it, in either direction, by
// dropping the shared run of points and linking what is left of both. Without a shared edge the
// table stays as it is, which is not an error.
int32_t merge_polygon_by_edge(const opening_polygon& p, opening_table& table) {
  const int32_t np = p.count;
  if (np < 1 || np > opening_polygon_points) return 0;
  // Wraps a number from 1 to n around the polygon: at(0, 4) is 4 and at(5, 4) is 1.
  auto at = [](int32_t i, int32_t n) { return ((i - 1) % n + n) % n + 1; };
  for (int32_t r = 1; r <= table.count; ++r) {
    opening_polygon* rp = table.at(r);
    if (!rp || rp->count < 1 || rp->count > opening_polygon_points) continue;
    const int32_t nr = rp->count;
    for (int32_t i = 1; i <= nr; ++i) {
      const face_point& ri = rp->points[i];
      const face_point& rprev = rp->points[at(i - 1, nr)];
      for (int32_t j = 1; j <= np; ++j) {
        const face_point& pj = p.points[j];
        const face_point& pprev = p.points[at(j - 1, np)];
        // 1 when both polygons run along the shared edge the same way, -1 when they run against
        // each other.
        int32_t dir = 0;
        if (near_2d(rprev, pprev) && near_2d(ri, pj))
          dir = 1;
        else if (near_2d(rprev, pj) && near_2d(ri, pprev))
          dir = -1;
        if (dir == 0) continue;
        // P's point q stands against R's point rmap(q).
        const int32_t anchor = dir > 0 ? i - j : i + j - 1;
        auto rmap = [&](int32_t q) { return at(dir > 0 ? anchor + q : anchor - q, nr); };
        auto same = [&](int32_t q) { return near_2d(p.points[at(q, np)], rp->points[rmap(q)]); };
        if (np == nr) {
          // A polygon that matches the record point for point fills the opening entirely, so the
          // record goes.
          bool all = true;
          for (int32_t q = 1; q <= np && all; ++q) all = same(q);
          if (all) {
            remove_opening_record(table, r);
            return 0;
          }
        }
        const int32_t most = std::min(np, nr);
        // The shared run grows both ways from point j. The limit of the smaller count keeps it
        // from going round the polygon twice.
        int32_t last = j, first = j, run = 1;
        while (run < most && same(last + 1)) {
          ++last;
          ++run;
        }
        while (run < most && same(first - 1)) {
          --first;
          ++run;
        }
        // The points of the run leave both polygons. Squares from 0 to 1 and from 1 to 2 share two
        // points, so 4 + 4 - 4 = 4 remain: (0,1), (0,0), (2,0), (2,1).
        const int32_t total = nr + np - 2 * run;
        if (total > opening_polygon_points) return too_many_points;
        opening_polygon merged;
        merged.rectangle = rp->rectangle;
        for (int32_t q = last + 1; q <= last + np - run; ++q)
          merged.points[++merged.count] = p.points[at(q, np)];
        // Continues in the record next to the run's first point and moves away from the run, so
        // the joined outline stays one unbroken loop.
        const int32_t start = rmap(first);
        for (int32_t k = 1; k <= nr - run; ++k)
          merged.points[++merged.count] = rp->points[at(start - dir * k, nr)];
        *rp = merged;
        return 0;
      }
    }
  }
  return 0;
}

// Turns the open chains left by trace into closed polygons: each chain takes in later open chains
// that meet its end until it returns to its first point. Chains that cannot be closed are removed
// without an error.
int32_t close_polygon_chains(opening_table& table) {
  // Each round takes in one other chain, so the count at the start is enough rounds for any of
  // them.
  const int32_t attempts = table.count;
  int32_t i = 1;
  while (i <= table.count) {
    opening_polygon* c = table.at(i);
    if (!c) return 0;
    auto closes = [&] { return c->count >= 1 && !apart(c->points[c->count], c->points[1]); };
    if (c->count < 1 || c->count > opening_polygon_points) {
      // The index stays put after a removal: the loop counts on the later records moving down and
      // the count falling.
      remove_opening_record(table, i);
      continue;
    }
    if (closes()) {
      // The last point repeats the first, and a stored polygon closes implicitly, so it is
      // dropped.
      --c->count;
      ++i;
      continue;
    }
    bool closed = false;
    for (int32_t round = 0; round < attempts && !closed; ++round) {
      bool extended = false;
      for (int32_t j = i + 1; j <= table.count && !extended; ++j) {
        const opening_polygon* o = table.at(j);
        if (!o || o->count < 1 || o->count > opening_polygon_points) continue;
        // A chain that already closes on itself is a polygon of its own and is not absorbed.
        if (!apart(o->points[o->count], o->points[1])) continue;
        const face_point& end = c->points[c->count];
        const bool forward = !apart(o->points[1], end);
        const bool backward = !forward && !apart(o->points[o->count], end);
        if (!forward && !backward) continue;
        // The meeting point is stored once: 3 points and 4 points join to 6. A chain met at its
        // far end is copied backwards.
        if (c->count + o->count - 1 > opening_polygon_points) return too_many_points;
        if (forward)
          for (int32_t k = 2; k <= o->count; ++k) c->points[++c->count] = o->points[k];
        else
          for (int32_t k = o->count - 1; k >= 1; --k) c->points[++c->count] = o->points[k];
        remove_opening_record(table, j);
        // Fetched again after the removal; closes() sees the new pointer because it captures c by
        // reference.
        c = table.at(i);
        extended = true;
      }
      if (!extended) break;
      if (closes()) closed = true;
    }
    if (closed) {
      --c->count;
      ++i;
    } else {
      remove_opening_record(table, i);
    }
  }
  return 0;
}

// Copies the first n scratch records to the shared opening table. Records with an unusable point
// count are passed over, and the openings already there stay in front.
int32_t append_opening_polygons(bool curved, bool rectangle, int32_t n, opening_table& scratch) {
  opening_table& openings = wall_tables().openings;
  if (n < 0) return 0;
  // Keeps the capacity above the highest number used, as room_for_next does; the sum is made in 64
  // bits and capped before narrowing.
  if (int64_t(openings.count) + n >= openings.capacity &&
      !openings.grow_to(int32_t(std::min<int64_t>(int64_t(openings.count) + n + 6, INT32_MAX))))
    return own_failure;
  for (int32_t k = 1; k <= n; ++k) {
    opening_polygon* src = scratch.at(k);
    if (!src || src->count < 1 || src->count > opening_polygon_points) continue;
    opening_polygon* out = openings.at(openings.count + 1);
    if (!out) return own_failure;
    // Cleaned in a local copy, so the scratch record is left as it was.
    opening_polygon rec = *src;
    clean_polygon(rec, curved);
    rec.rectangle = rectangle ? 1 : 0;
    *out = rec;
    ++openings.count;
  }
  return 0;
}

// Answers 0 with count outlines in scratch, either from the model or as one rectangle; rectangle
// tells which. Any other answer makes collect_openings leave the opening out.
int32_t opening_outline(const host::element_record& record, bool opening_side, uint8_t side_value,
                        double r1, double scale, double wall_thickness, opening_window& w,
                        bool& rectangle, int32_t& count, opening_table& scratch,
                        opening_model& model) {
  const uint32_t type = record.get<eh::type>();
  if (type != op::window_type && type != op::door_type) return -1;
  rectangle = false;
  count = 0;
  host::record<op::frame::size> frame;
  // If the host gives no frame sizes, the cleared record makes them zero and the bare opening is
  // used.
  if (host_database_call('GFRA', const_cast<unsigned char*>(record.data()), frame.data(),
                         nullptr) != host::no_error)
    frame.clear();
  double frame_left = frame.get<op::frame::left>();
  const double frame_bottom = frame.get<op::frame::bottom>();
  double frame_right = frame.get<op::frame::right>();
  const double frame_top = frame.get<op::frame::top>();
  const bool flags_equal = record.get<op::orientation_1>() == record.get<op::orientation_2>();
  // Equal orientation values exchange the left and right frame widths; the side insets further
  // down follow the same test.
  if (flags_equal) std::swap(frame_left, frame_right);
  const double sill = record.get<op::sill>();
  // With sill 0.9, height 1.5 and frames of 0.05 the window runs from 0.85 to 2.45 above the
  // wall's base.
  w.bottom = sill - frame_bottom;
  w.top = sill + record.get<op::height>() + frame_top;
  double half = record.get<op::width>() / 2;
  const double position = record.get<op::location>();
  const bool inset = record.get<op::inset_flag>() != 0;
  int32_t code = -1;
  if (r1 > 1e-6) {
    double r = side_value ? r1 - std::fabs(wall_thickness) : r1;
    if (inset) r -= record.get<op::reveal_depth>();
    // The width is a chord at radius r, while s is an arc length at r1. A half width of 0.5 at r =
    // 4.7 with r1 = 5 becomes asin(0.5 / 4.7) * 5, about 0.533.
    if (r > 1e-6) half = std::asin(half / r) * r1;
    // Only the position is scaled, since half is already an arc length on the face.
    w.left = scale * position - half - frame_left;
    w.right = scale * position + half + frame_right;
    code = model.trace(w, count, scratch);
    if (code == 0) return 0;
    // An outline with too many points drops the opening instead of replacing it with a rectangle;
    // a model search that fails otherwise goes on to the rectangle.
    if (code == too_many_points) return own_failure;
  } else {
    w.left = (position - half - frame_left) * scale;
    w.right = (position + half + frame_right) * scale;
    code = model.from_model(w, count, scratch);
    if (code == too_many_points) return own_failure;
    const bool inset_side = record.get<op::inset_side>() != 0;
    // The model has been searched with the full window by now, so these insets shape only the
    // fallback rectangle.
    if (inset && inset_side != opening_side) {
      const bool orientation_differs = !flags_equal;
      w.left +=
          orientation_differs ? record.get<op::side_inset_2>() : record.get<op::side_inset_1>();
      w.right -=
          orientation_differs ? record.get<op::side_inset_1>() : record.get<op::side_inset_2>();
      w.bottom += record.get<op::bottom_inset>();
      w.top -= record.get<op::top_inset>();
    }
    if (code == 0) return 0;
  }
  rectangle = true;
  count = 1;
  // Makes sure record 1 exists before the rectangle is written there.
  if (!scratch.at(1) && !scratch.grow_to(4)) return own_failure;
  opening_polygon* p = scratch.at(1);
  if (!p) return own_failure;
  p->count = 4;
  p->rectangle = 0;
  p->points[1] = {w.left, w.bottom};
  p->points[2] = {w.right, w.bottom};
  p->points[3] = {w.right, w.top};
  p->points[4] = {w.left, w.top};
  return 0;
}

// Fills the shared opening table for one face. Openings that cannot be read or outlined are
// skipped, while failing to get the scratch table or the wall's memo ends the collection with an
// error.
int32_t collect_openings(const host::element_record& wall, bool side_flag, uint8_t side_value,
                         const plan_point& face_end, const plan_point& untrimmed_begin,
                         const plan_point& centre, double r1, double scale, double bottom_z,
                         const void* info) {
  opening_table scratch;
  if (!scratch.create() || !scratch.grow_to(4)) {
    scratch.release();
    return own_failure;
  }
  const int32_t location = wall.get<host::wall::ref_line_location>();
  const bool opening_side = (location == 0 || location == 3) ? side_flag : !side_flag;
  const bool curved = r1 > 1e-6;
  const host::guid wall_guid = wall.get<eh::guid>();

  host::element_memo_record memo;
  int32_t result =
      host_element_get_memo(wall_guid.bytes.data(), memo.data(), em::windows_part | em::doors_part);
  if (result != host::no_error) {
    Archi_frame::release_memo(memo);
    scratch.release();
    return result;
  }
  // One model serves all the openings, so the wall's bodies are read once and not per opening.
  opening_model model(info, face_end, untrimmed_begin, centre, r1, bottom_z);
  const double thickness = wall.get<host::wall::thickness>();

  auto visit = [&](char* block, uint32_t type) {
    const int64_t size = block ? int64_t(BMGetPtrSize(block)) : 0;
    // The block is a bare array of 16-byte GUIDs whose length follows from its size: 48 bytes hold
    // three, and a null block holds none.
    const int64_t n = size > 0 ? size / 16 : 0;
    for (int64_t k = 0; k < n; ++k) {
      host::element_record o;
      host::guid g;
      std::memcpy(g.bytes.data(), block + 16 * k, 16);
      o.set<eh::guid>(g);
      o.set<eh::type>(type);
      if (host_element_get(o.data(), 0) != host::no_error) continue;
      // The record is checked after reading, so an element of another type or belonging to another
      // wall is not cut out of this face.
      if (o.get<eh::type>() != type || !(o.get<op::owner>() == wall_guid)) continue;
      if (type == op::window_type && o.get<eh::variation>() == variation_skipped) continue;
      opening_window w;
      bool rectangle = false;
      int32_t count = 0;
      const int32_t code = opening_outline(o, opening_side, side_value, r1, scale, thickness, w,
                                           rectangle, count, scratch, model);
      // An opening whose outline passes a record's capacity is left out.
      if (code != 0) continue;
      result = append_opening_polygons(curved, rectangle, count, scratch);
    }
  };
  visit(memo.get<em::windows>(), op::window_type);
  // Doors are visited only when the windows ended without an error.
  if (result == 0) visit(memo.get<em::doors>(), op::door_type);
  model.release();
  Archi_frame::release_memo(memo);
  scratch.release();
  return result;
}

}  // namespace coverings
