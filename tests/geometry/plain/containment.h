/*
 * Decides whether a point, an edge or another polygon lies in a polygon, and collects where an
 * edge meets its contours. A point is tried against the contour, which counts as inside, and then
 * by the parity of its ray crossings. contains_by_chords reaches an answer by another route,
 * looking for a vertex in clear sight of the point. contains_edge starts from the point test and
 * then judges each place where the edge meets the contour.
 */
#pragma once
// The plain forms of the point tests and crossings of a polygon: every edge of the outer contour
// looked at for every query, as their rules state them. The oracle of the indexed forms.

#include <algorithm>
#include <vector>

#include "framework/geometry/polygon.h"
#include "framework/geometry/ray_crossing.h"
#include "geometry/plain/measures.h"

namespace plain {

using namespace Archi_frame;

inline bool on_contour(const Archi_polygon& p, const Archi_point& q) {
  const Archi_path& c = p.contour();
  for (int32_t i = 0; i < c.edge_count(); ++i)
    if (c.get_edge(i).contains(q, true, 6)) return true;
  return false;
}

// From the middle of a square a ray leaves through one edge, so the count is odd; from outside it
// meets none or two. Callers settle points on the contour first.
inline bool region_holds(const Archi_path& c, const Archi_point& q) {
  int32_t crossings = 0;
  for (int32_t i = 0; i < c.edge_count(); ++i) crossings += ray_crossings(c.get_edge(i), q);
  return crossings % 2 == 1;
}

inline bool contains_point(const Archi_polygon& p, const Archi_point& q) {
  orientation(p);  // throws Bad_line for a zero-length edge at the topmost vertex
  if (on_contour(p, q)) return true;
  return plain::region_holds(p.contour(), q);
}

// The chord test on a copy brought to run clockwise; a chord that cannot be met throws and
// counts as not crossed.
inline bool contains_by_chords(const Archi_polygon& p, const Archi_point& q) {
  // set_orientation changes the polygon, so it works on a copy and leaves p as it was.
  Archi_polygon work(p);
  work.set_orientation(1);
  const Archi_path& c = work.contour();
  int32_t n = c.point_count();
  for (int32_t k = n - 1; k >= 0; --k) {
    const Archi_point& v = *c[k];
    if (!in_angle(q, *c[k - 1], v, *c[k + 1])) continue;
    Archi_segment sight(q, v);
    bool crossed = false;
    // Skips the two edges that meet at v, which the sight line touches anyway. With n = 5 and k =
    // 4, j runs from 1 to 3 and tests edges 0-1, 1-2 and 2-3.
    for (int32_t j = k - n + 2; j <= k - 1 && !crossed; ++j) {
      try {
        intersection(sight, Archi_segment(*c[j - 1], *c[j]));
        crossed = true;
      } catch (const Geometry_err&) {
      }
    }
    if (!crossed) return true;
  }
  return false;
}

// For a hole without holes of its own, a point in it makes the inner call true, and the outer call
// returns its invert, false. A hole's border counts as in the hole, hence outside the polygon.
inline bool inside_nested(const Archi_polygon& p, const Archi_point& q, bool invert) {
  for (int32_t k = 1; k <= p.hole_count(); ++k)
    if (inside_nested(p.get_hole(k), q, !invert)) return invert;
  return contains_point(p, q);
}

inline bool contains_point(const Archi_polygon& p, const Archi_point& q, bool with_holes) {
  return with_holes ? inside_nested(p, q, false) : contains_point(p, q);
}

// Gives 0 on the outer contour, 1 inside and 2 outside. The contour is asked first because
// contains_point would call a border point inside.
inline uint32_t position_of(const Archi_polygon& p, const Archi_point& q, bool with_holes) {
  if (on_contour(p, q)) return 0;
  return contains_point(p, q, with_holes) ? 1 : 2;
}

inline bool contains(const Archi_polygon& p, const Archi_polygon& other) {
  for (int32_t i = 0; i < other.vertex_count(); ++i)
    if (!contains_point(p, other.get_vertex(i))) return false;
  return true;
}

// A vertex shared by two edges is found on both but enters once, in the order first met.
inline void append_new(const std::vector<Archi_point>& found, std::vector<Archi_point>& points) {
  for (const Archi_point& q : found)
    if (std::find(points.begin(), points.end(), q) == points.end()) points.push_back(q);
}

inline void crossings(const Archi_polygon& p, const Archi_arc_edge& e, bool with_holes,
                      std::vector<Archi_point>& points) {
  std::vector<Archi_point> found;
  for (int32_t i = 0; i < p.contour().edge_count(); ++i) {
    p.contour().get_edge(i).intersections(e, found, false);
    append_new(found, points);
  }
  if (with_holes)
    for (int32_t k = 1; k <= p.hole_count(); ++k) crossings(p.get_hole(k), e, true, points);
}

inline bool contains_edge(const Archi_polygon& p, const Archi_arc_edge& e) {
  const Archi_path& contour = p.contour();
  if (!contains_point(p, e.start())) return false;
  // Points into e from q: at the far end the tangent is turned back. An edge whose ends coincide
  // keeps its forward tangent.
  auto heading = [&](const Archi_point& q) {
    if (q == e.end() && q != e.start()) return e.tangent_at(q) * -1.0;
    return e.tangent_at(q);
  };
  std::vector<Archi_point> found;
  for (int32_t i = 0; i < contour.edge_count(); ++i) {
    Archi_arc_edge edge = contour.get_edge(i);
    edge.intersections(e, found, false);
    for (const Archi_point& q : found) {
      if (q == edge.start()) {
        Archi_point t = heading(q);
        Archi_point n1 = p.edge_normal(i - 1, 1, q), n2 = p.edge_normal(i, 1, q);
        Archi_point u1 = t.projection(n1).unit(), u2 = t.projection(n2).unit();
        // At a reflex corner agreeing with one of the two normals is enough; at other corners the
        // heading must agree with both.
        bool reflex = contour.in_reflex_opening(q + n1 + n2, i);
        if (!reflex) {
          if (!(u1 == n1 && u2 == n2)) return false;
        } else if (u1 != n1 && u2 != n2) {
          return false;
        }
      } else if (q == edge.end()) {
        // The same vertex is the start of the next edge and is judged there.
        continue;
      } else if (q == e.start() || q == e.end()) {
        Archi_point n = p.edge_normal(i, 1, q);
        if (heading(q).projection(n).unit() != n) return false;
      } else {
        // Away from all ends, the edges may touch with parallel tangents, in either direction;
        // otherwise e passes through the contour.
        Archi_point t = e.tangent_at(q), border = edge.tangent_at(q);
        if (t != border && t != border * -1.0) return false;
      }
    }
  }
  return true;
}

}  // namespace plain
