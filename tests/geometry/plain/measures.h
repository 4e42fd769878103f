/*
 * Measures a polygon edge by edge and removes collinear vertices and short edges in place. Much
 * rests on edge_box: bounding_box joins its results, area takes its base line from that box, and
 * find_top uses it to pick the highest edge. orientation then reads the direction of travel at the
 * point find_top gives. The measuring functions leave the polygon unchanged.
 */
#pragma once
// The plain forms of a polygon's box, area, perimeter and orientation and of its clean-up, as
// their rules state them: every edge built as an arc edge, boxes grown by include, vertices
// removed one at a time. The oracle of the one-pass forms.

#include <cmath>
#include <numbers>

#include "framework/geometry/implicit_line.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rect.h"
#include "geometry/plain/segments.h"

namespace plain {

using namespace Archi_frame;

// An edge's box: its ends, and of a curved edge each point of its circle furthest along an axis
// whose polar angle from the centre lies in the sweep's.
inline Archi_rect edge_box(const Archi_arc_edge& e) {
  Archi_rect box(e.start(), e.end());
  if (e.is_straight()) return box;
  const Archi_point c = e.centre();
  const double r = e.radius(true);
  Archi_polar s(e.start() - c), t(e.end() - c);
  const Archi_point axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  // For the edge (0,0) to (1,0) with angle pi the centre is (0.5,0) and the radius 0.5. Only the
  // downward axis lies in the sweep, which adds (0.5,-0.5).
  for (const Archi_point& u : axes) {
    // With a large c this can differ from u in the last bits, since c + u is rounded, so it is not
    // the same as using u.
    Archi_polar q((c + u) - c);
    // Polar angles grow clockwise, so a counterclockwise sweep runs from end to start.
    if (e.angle() > 0.0 ? q.angle_between(t, s) : q.angle_between(s, t)) box.include(c + u * r);
  }
  return box;
}

inline Archi_rect bounding_box(const Archi_polygon& p) {
  const Archi_path& c = p.contour();
  if (c.point_count() < 2) return {};
  Archi_rect box = edge_box(c.get_edge(0));
  for (int32_t i = 1; i < c.edge_count(); ++i) box.include(edge_box(c.get_edge(i)));
  for (int32_t k = 1; k <= p.hole_count(); ++k) box.include(bounding_box(p.get_hole(k)));
  return box;
}

// Sums trapezoids above the box's bottom. A counterclockwise unit square gives -1 from its top
// edge and 0 from the rest, and fabs makes it 1. A contour of -1 also subtracts the holes.
inline double area(const Archi_polygon& p, int32_t contour = 0) {
  const Archi_path& c = p.contour();
  double y0 = bounding_box(p).min(1);
  double sum = 0.0;
  for (int32_t i = 0; i < c.edge_count(); ++i) {
    Archi_arc_edge e = c.get_edge(i);
    Archi_point a = e.start(), b = e.end();
    sum += (b.x() - a.x()) * ((a.y() + b.y()) / 2 - y0);
  }
  // Arcs come after all the chords, and merging the loops could change the last bits. The
  // counterclockwise sum is negative, so subtracting a positive sweep's segment enlarges the area.
  for (int32_t i = 0; i < c.edge_count(); ++i) {
    Archi_arc_edge e = c.get_edge(i);
    if (!e.is_curved()) continue;
    if (e.angle() > 0.0)
      sum -= e.segment_area();
    else
      sum += e.segment_area();
  }
  double result = std::fabs(sum);
  if (contour == -1)
    for (int32_t k = 1; k <= p.hole_count(); ++k) result -= area(p.get_hole(k), 0);
  return result;
}

// -1 adds up the outer contour and the holes, 0 is the outer contour, k from 1 is hole k, and any
// other number gives 0.
inline double perimeter(const Archi_polygon& p, int32_t contour = 0) {
  auto contour_length = [](const Archi_path& path) {
    double total = 0.0;
    // Runs from the last edge to the first; the order decides how the sum rounds.
    for (int32_t i = path.edge_count() - 1; i >= 0; --i) total += path.get_edge(i).length();
    return total;
  };
  if (contour == -1) {
    double total = contour_length(p.contour());
    for (int32_t k = 1; k <= p.hole_count(); ++k) total += contour_length(p.get_hole(k).contour());
    return total;
  }
  if (contour == 0) return contour_length(p.contour());
  if (contour >= 1 && contour <= p.hole_count())
    return contour_length(p.get_hole(contour).contour());
  return 0.0;
}

// Returns false and leaves the outputs alone when there are no edges. index is a vertex number if
// at_vertex is set, otherwise an edge number. Of equally high edges the first is kept.
inline bool find_top(const Archi_polygon& p, Archi_point& top, bool& at_vertex, int32_t& index) {
  const Archi_path& c = p.contour();
  int32_t n = c.edge_count();
  if (n == 0) return false;
  int32_t best = 0;
  double best_y = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double y = edge_box(c.get_edge(i)).max(1);
    if (i == 0 || y > best_y) {
      best = i;
      best_y = y;
    }
  }
  Archi_arc_edge e = c.get_edge(best);
  if (e.start().y() == best_y) {
    top = e.start();
    at_vertex = true;
    index = best;
  } else if (e.end().y() == best_y) {
    top = e.end();
    at_vertex = true;
    // After the last edge vertex_index brings best + 1 back to 0.
    index = c.vertex_index(best + 1);
  } else {
    top = e.centre() + Archi_point(0, e.radius(true), 0);
    at_vertex = false;
    index = best;
  }
  return true;
}

// Gives 0 without edges, 1 for clockwise and 2 for counterclockwise. On top of an arc, moving
// towards positive x means clockwise.
inline uint32_t orientation(const Archi_polygon& p) {
  const Archi_path& c = p.contour();
  Archi_point top;
  bool at_vertex = false;
  int32_t index = 0;
  if (!find_top(p, top, at_vertex, index)) return 0;
  if (!at_vertex) {
    Archi_point t = c.get_edge(index).tangent_at(top);
    Archi_point along_x = t.projection(Archi_point(1, 0, 0)).unit();
    return along_x == Archi_point(1, 0, 0) ? 1 : 2;
  }
  Archi_point t1 = c.get_edge(index - 1).tangent_vector(false);
  Archi_point t2 = c.get_edge(index).tangent_vector(true);
  double a1 = define(top, top - t1).angle();
  double a2 = define(top, top + t2).angle();
  // Nothing lies above top, so directions from it run from pi to 2 pi, and one along positive x
  // has to count as the upper end, not 0.
  if (a1 == 0.0) a1 = 2 * std::numbers::pi;
  if (a2 == 0.0) a2 = 2 * std::numbers::pi;
  return a2 > a1 ? 1 : 2;
}

inline void remove_collinear(Archi_polygon& p) {
  for (int32_t i = 0; i < p.edge_count() && p.edge_count() >= 2; ++i) {
    Archi_arc_edge before = p.get_edge(i - 1);
    Archi_arc_edge after = p.get_edge(i);
    if (before.is_straight() && after.is_straight() &&
        p.get_segment(i - 1).is_parallel(p.get_segment(i))) {
      p.remove_vertex(i);
      // Stays on the same index, since the vertex that moved into it has a new edge before it.
      --i;
    }
  }
}

inline void remove_short_edges(Archi_polygon& p, uint32_t digits) {
  double shortest = std::pow(10.0, -static_cast<double>(digits));
  int32_t i = 0;
  while (i < p.edge_count()) {
    // For 3 digits the limit is 0.001, and an edge of just that length stays. After a removal i is
    // kept, because the next vertex has taken its place.
    if (shortest > p.get_edge(i).length())
      p.remove_vertex(i);
    else
      ++i;
  }
}

}  // namespace plain
