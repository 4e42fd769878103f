#pragma once
// The plain forms of the straight intersections, transcribed as their rules state them: lines
// built by the define rule, failures thrown and caught. The framework computes the same answers
// without throwing on its hot paths; these are the oracle of that.

#include <cmath>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/point.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace plain {

using namespace Archi_frame;

inline Archi_implicit_line define(const Archi_point& p1, const Archi_point& p2) {
  double dx = rounded_to_digits(p2.x() - p1.x(), 8);
  double dy = rounded_to_digits(p1.y() - p2.y(), 8);
  double na;
  double nb;
  if (dx != 0.0 && dy != 0.0) {
    na = 1.0 / dx;
    nb = 1.0 / dy;
  } else if (dy == 0.0 && dx != 0.0) {
    na = 0.0;
    nb = -dx / std::fabs(dx);
  } else if (dx == 0.0 && dy != 0.0) {
    na = -dy / std::fabs(dy);
    nb = 0.0;
  } else {
    throw Bad_line();
  }
  return Archi_implicit_line(na, nb, -p1.x() * na - p1.y() * nb);
}

inline Archi_point intersection(const Archi_implicit_line& l, const Archi_implicit_line& other) {
  if (l.is_parallel(other)) throw No_intersect_err();
  double a1 = l.a, b1 = l.b, c1 = l.c, a2 = other.a, b2 = other.b, c2 = other.c;
  double y = (a1 * c2 - c1 * a2) / (b1 * a2 - a1 * b2);
  double x = (a1 != 0.0) ? (-b1 * y - c1) / a1 : (-b2 * y - c2) / a2;
  return {x, y, 0.0};
}

inline Archi_point intersection(const Archi_implicit_line& l, const Archi_point& p1,
                                const Archi_point& p2) {
  Archi_implicit_line segment_line = define(p1, p2);
  Archi_point q = intersection(l, segment_line);
  if (!Archi_rect(p1, p2).contains(q)) throw No_intersect_err();
  q.z() = 0.0;
  return q;
}

inline Archi_point intersection(const Archi_segment& s, const Archi_segment& other) {
  Archi_implicit_line other_line = define(other.start(), other.end());
  Archi_point q = intersection(other_line, s.start(), s.end());
  if (!Archi_rect(other.start(), other.end()).contains(q)) throw No_intersect_err();
  q.z() = 0.0;
  return q;
}

// The distance from p to the segment: to the foot on the line in plan inside the span (the foot
// at the line's height there), to the nearer end in 3-D beyond it.
inline double distance(const Archi_segment& s, const Archi_point& p) {
  Archi_implicit_line line = define(s.start(), s.end());
  Archi_implicit_line at_start = line.perp(s.start());
  uint32_t s1 = at_start.side(p);
  uint32_t s2 = line.perp(s.end()).side(p);
  if (s1 == s2) return p.distance(at_start.side(s.end()) == s1 ? s.end() : s.start());
  Archi_point foot = intersection(line, line.perp(p));
  foot.z() = foot.z_on_line(s.start(), s.end());
  return p.distance_2d(foot);
}

inline bool intersects(const Archi_segment& s, const Archi_segment& other) {
  try {
    Archi_point q = intersection(define(s.start(), s.end()), other.start(), other.end());
    return Archi_rect(s.start(), s.end()).contains(q);
  } catch (const ::Archi_err&) {
    return false;
  }
}

inline bool in_angle(const Archi_point& p, const Archi_point& arm1, const Archi_point& apex,
                     const Archi_point& arm2) {
  try {
    double a1 = define(apex, arm1).angle();
    double a2 = define(apex, arm2).angle();
    double a = define(apex, p).angle();
    if (a1 > a2) return a >= a1 || a <= a2;
    return a1 <= a && a <= a2;
  } catch (const Geometry_err&) {
    return false;
  }
}

// The straight cases of an arc edge's meeting points (the curved ones are unchanged).
inline std::vector<Archi_point> straight_intersections(const Archi_arc_edge& e,
                                                       const Archi_arc_edge& other, bool extend) {
  std::vector<Archi_point> points;
  try {
    if (extend)
      points.push_back(
          intersection(define(e.start(), e.end()), define(other.start(), other.end())));
    else
      points.push_back(intersection(static_cast<const Archi_segment&>(e), other));
  } catch (const ::Archi_err&) {
  }
  return points;
}

inline std::vector<Archi_point> straight_intersections(const Archi_arc_edge& e,
                                                       const Archi_implicit_line& line,
                                                       bool extend) {
  std::vector<Archi_point> points;
  try {
    if (extend)
      points.push_back(intersection(define(e.start(), e.end()), line));
    else
      points.push_back(intersection(line, e.start(), e.end()));
  } catch (const ::Archi_err&) {
  }
  return points;
}

}  // namespace plain
