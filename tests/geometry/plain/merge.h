#pragma once
// The plain form of the polygon merge, transcribed from its rules as the framework first built
// them: every crossing, vertex and containment looked up by a scan of the other outline. The
// oracle of the indexed merge.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "framework/geometry/corner.h"
#include "framework/geometry/poly_merge.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounding.h"
#include "geometry/plain/containment.h"
#include "geometry/plain/measures.h"

namespace plain {

using namespace Archi_frame;

namespace merge_steps {

using namespace plain;

inline constexpr double pi = std::numbers::pi;
// How far a vertex put on the grid may lie from the edge it was found on.
inline constexpr double grid_reach = 1e-5;
// How far a crossing with an arc may lie from a vertex it is taken for: the crossing found
// again near a vertex put on the grid strays from it, the more so the shallower the angle.
inline constexpr double arc_reach = 1e-3;

inline double plan_distance(const Archi_point& from, const Archi_point& to) {
  return Archi_polar(to - from).length;
}

// Plan distance from p to the edge, arcs as arcs.
inline double distance_to_edge(const Archi_arc_edge& e, const Archi_point& p) {
  const Archi_point &s = e.start_ref(), &f = e.end_ref();
  if (e.is_straight()) {
    double dx = f.x() - s.x(), dy = f.y() - s.y();
    double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x() - s.x()) * dx + (p.y() - s.y()) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (s.x() + t * dx), p.y() - (s.y() + t * dy));
  }
  Archi_point c = e.centre();
  double turn = std::atan2(p.y() - c.y(), p.x() - c.x()) - std::atan2(s.y() - c.y(), s.x() - c.x());
  if (e.turns_right()) turn = -turn;
  turn = std::fmod(std::fmod(turn, 2 * pi) + 2 * pi, 2 * pi);
  if (turn <= std::fabs(e.angle()))
    return std::fabs(std::hypot(p.x() - c.x(), p.y() - c.y()) - e.radius(true));
  return std::min(plan_distance(p, s), plan_distance(p, f));
}

inline Archi_point on_grid(Archi_point p) {
  p.x() = rounded_to_digits(p.x(), 5);
  p.y() = rounded_to_digits(p.y(), 5);
  p.z() = rounded_to_digits(p.z(), 5);
  return p;
}

// The vertex of b nearest to p within the grid's reach, or p itself.
inline Archi_point snapped_to_vertex(const Archi_point& p, const Archi_polygon& b) {
  Archi_point best = p;
  double nearest = grid_reach;
  for (int32_t j = 0; j < b.vertex_count(); ++j) {
    double d = plan_distance(p, b.get_vertex(j));
    if (d <= nearest) {
      nearest = d;
      best = b.get_vertex(j);
    }
  }
  return best;
}

// Where the crossing q of e and f is put: at an end of either edge that lies on the other
// (to the grid's reach), so that a crossing found again at a vertex already put on the grid
// lands on that vertex. Two straight edges meet once, so any such end is the crossing; an arc
// meets a line or a circle twice, so an end is taken only for a crossing near it.
inline Archi_point crossing_point(const Archi_point& q, const Archi_arc_edge& e,
                                  const Archi_arc_edge& f) {
  bool straight = e.is_straight() && f.is_straight();
  Archi_point best = q;
  double nearest = INFINITY;
  auto consider = [&](const Archi_point& end, const Archi_arc_edge& other) {
    if (distance_to_edge(other, end) > grid_reach) return;
    double d = plan_distance(q, end);
    if ((straight || d <= arc_reach) && d < nearest) {
      nearest = d;
      best = end;
    }
  };
  consider(f.start_ref(), e);
  consider(f.end_ref(), e);
  consider(e.start_ref(), f);
  consider(e.end_ref(), f);
  return best;
}

// The points where b's outline meets edge e of a: crossings with b's edges, arcs as arcs, and
// b's vertices that lie on e, each once.
inline void meeting_points(const Archi_polygon& b, const Archi_arc_edge& e,
                           std::vector<Archi_point>& pts) {
  std::vector<Archi_point> scratch;
  auto add = [&](const Archi_point& q) {
    if (std::find(pts.begin(), pts.end(), q) == pts.end()) pts.push_back(q);
  };
  for (int32_t j = 0; j < b.edge_count(); ++j) {
    Archi_arc_edge f = b.get_edge(j);
    e.intersections(f, scratch, false);
    for (const Archi_point& q : scratch) add(snapped_to_vertex(crossing_point(q, e, f), b));
  }
  for (int32_t j = 0; j < b.vertex_count(); ++j)
    if (distance_to_edge(e, b.get_vertex(j)) <= grid_reach) add(b.get_vertex(j));
}

// The sweep of the piece of arc e from p to q, in e's turning sense; a piece that would run
// further than the whole arc is an artefact of the grid (two points swapped by rounding) and
// is made straight.
inline double piece_sweep(const Archi_arc_edge& e, const Archi_point& c, const Archi_point& p,
                          const Archi_point& q) {
  if (p.equal_2d(q, 6)) return 0.0;
  double a =
      e.turns_right() ? -Archi_corner(p, c, q).side_angle(2) : Archi_corner(p, c, q).side_angle(1);
  return std::fabs(a) > std::fabs(e.angle()) + 1e-6 ? 0.0 : a;
}

// Whether v lies further left than w, or as far and lower.
inline bool further_out(const Archi_point& v, const Archi_point& w) {
  return v.x() < w.x() || (v.x() == w.x() && v.y() < w.y());
}

// Whether a holds b: every vertex of b inside or on a, and no edge of b leaving a. Vertices
// alone do not tell it when a is not convex: an edge between two of them may cross a notch
// of a's outline, and the union is then more than a.
// A straight edge is cut at its crossings with a's outline and every piece judged by its
// midpoint, so that an edge running along a's border stays inside; an arc is judged whole.
inline bool holds(const Archi_polygon& a, const Archi_polygon& b) {
  if (!plain::contains(a, b)) return false;
  std::vector<Archi_point> pts;
  for (int32_t j = 0; j < b.edge_count(); ++j) {
    Archi_arc_edge e = b.get_edge(j);
    if (e.is_curved()) {
      if (!plain::contains_edge(a, e)) return false;
      continue;
    }
    pts.clear();
    plain::crossings(a, e, false, pts);
    std::sort(pts.begin(), pts.end(), poly_merge_sort(e.start()));
    pts.insert(pts.begin(), e.start());
    pts.push_back(e.end());
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
      Archi_point mid((pts[k].x() + pts[k + 1].x()) / 2, (pts[k].y() + pts[k + 1].y()) / 2,
                      (pts[k].z() + pts[k + 1].z()) / 2);
      if (!plain::contains_point(a, mid)) return false;
    }
  }
  return true;
}

// How far apart the middles of two edges with the same ends may lie for them to be one.
inline constexpr double same_edge_reach = 1e-5;

// The point halfway along the edge, arcs as arcs.
inline Archi_point middle(const Archi_arc_edge& e) {
  if (e.is_straight()) return e.midpoint();
  Archi_point c = e.centre(), v = e.start() - c;
  double h = e.angle() / 2, cs = std::cos(h), sn = std::sin(h);
  return Archi_point(c.x() + v.x() * cs - v.y() * sn, c.y() + v.x() * sn + v.y() * cs,
                     e.start().z());
}

inline bool same_place(const Archi_point& a, const Archi_point& b) { return a.equal_2d(b, 6); }

inline int32_t find_2d(const Archi_path& path, const Archi_point& p) {
  return path.find_point_2d(p);
}

// Twice the signed area of the loop, arcs as arcs: positive when it turns counterclockwise.
inline double turning(const Archi_path& loop) {
  double sum = 0.0;
  for (int32_t i = 0; i < loop.edge_count(); ++i) {
    Archi_arc_edge e = loop.get_edge(i);
    const Archi_point &a = e.start_ref(), &b = e.end_ref();
    sum += a.x() * b.y() - b.x() * a.y();
    // A positive sweep bulges to the right of the travel.
    if (e.is_curved()) sum += (e.angle() > 0 ? 2.0 : -2.0) * e.segment_area();
  }
  return sum;
}

// The turn from direction t to direction u, counterclockwise positive, in (-pi, pi); going
// straight back counts as the sharpest turn to the right.
inline double turn(const Archi_point& t, const Archi_point& u) {
  double cross = t.x() * u.y() - t.y() * u.x(), dot = t.x() * u.x() + t.y() * u.y();
  if (cross == 0.0 && dot < 0.0) return -4.0;
  return std::atan2(cross, dot);
}

// How sharply the edge turns left where it starts: 1 / radius for an arc turning left.
inline double curvature(const Archi_arc_edge& e) {
  if (e.is_straight()) return 0.0;
  return (e.turns_left() ? 1.0 : -1.0) / e.radius(true);
}

}  // namespace merge_steps

class poly_merge {
  struct piece {
    int32_t side = -1;
    int32_t index = -1;
    bool operator==(const piece&) const = default;
  };

 public:
  bool merge(Archi_polygon a, Archi_polygon b, Archi_polygon& result) {
    if (!a.not_empty() || !b.not_empty()) return false;
    if (merge_steps::holds(a, b)) {
      result = a;
      return true;
    }
    if (merge_steps::holds(b, a)) {
      result = b;
      return true;
    }
    a.set_orientation(1);
    b.set_orientation(1);
    insert_crossings(a, b);
    insert_crossings(b, a);
    if (!trace(a, b)) return false;
    return this->result_of(result);
  }

  void insert_crossings(Archi_polygon& a, const Archi_polygon& b) {
    Archi_path w(5, true);
    std::vector<Archi_point> pts;
    for (int32_t i = 0; i < a.edge_count(); ++i) {
      Archi_arc_edge e = a.get_edge(i);
      // An end of the edge within reach of a vertex of b becomes that vertex, as the crossings
      // near it do: the two outlines then share it exactly.
      Archi_point start = merge_steps::snapped_to_vertex(e.start(), b),
                  end = merge_steps::snapped_to_vertex(e.end(), b);
      pts.clear();
      merge_steps::meeting_points(b, e, pts);
      std::erase_if(
          pts, [&](const Archi_point& q) { return q.equal_2d(start, 6) || q.equal_2d(end, 6); });
      if (e.is_straight())
        std::sort(pts.begin(), pts.end(), poly_merge_sort(e.start()));
      else
        std::sort(pts.begin(), pts.end(), Archi_arc_order(e));
      pts.insert(pts.begin(), start);
      pts.push_back(end);
      for (Archi_point& p : pts) p = merge_steps::on_grid(p);
      Archi_point c = e.centre();
      for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        double sweep = 0.0;
        // An arc met nowhere keeps its sweep; its pieces take theirs about its centre.
        if (e.is_curved())
          sweep = pts.size() == 2 ? e.angle() : merge_steps::piece_sweep(e, c, pts[k], pts[k + 1]);
        w.add_path_point(Archi_path_point(pts[k], sweep, 0));
      }
    }
    Archi_polygon out(w);
    plain::remove_short_edges(out, 6);
    a = out;
  }

  bool start_outside(Archi_polygon& p, Archi_polygon q) {
    // Of p's vertices that are neither q's nor inside it, the one furthest left (then lowest):
    // nothing of either outline lies beyond it, so the trace starts on the outer border. The
    // first such vertex in p's order may lie on a hole between the two, and the trace would
    // then close round the hole.
    int32_t best = -1;
    for (int32_t k = 0; k < p.vertex_count(); ++k) {
      const Archi_point& v = p.get_vertex(k);
      if (q.contour().find_point(v) != -1 || plain::contains_point(q, v)) continue;
      if (best == -1 || merge_steps::further_out(v, p.get_vertex(best))) best = k;
    }
    if (best == -1) return false;
    p.rotate_start(best);
    return true;
  }

  bool trace(Archi_polygon a, Archi_polygon b) {
    holes_.clear();
    outline_found_ = false;
    Archi_polygon from_a(a), from_b(b);
    bool a_out = start_outside(from_a, b), b_out = start_outside(from_b, a);
    // The start lies on the outer border only when it is the further out of the two.
    const Archi_polygon *p = &from_a, *q = &b;
    if (!(a_out &&
          (!b_out || !merge_steps::further_out(from_b.get_vertex(0), from_a.get_vertex(0)))) &&
        b_out) {
      p = &from_b;
      q = &a;
    }
    sides_[0] = &p->contour();
    sides_[1] = &q->contour();
    classify();
    if (overlap_) {
      if (a_out || b_out) trace_outline(piece{0, 0});
      trace_hole();
    }
    sides_[0] = sides_[1] = nullptr;
    return overlap_ && outline_found_;
  }

  bool result_of(Archi_polygon& result) {
    result = outline_;
    plain::remove_short_edges(result, 6);
    plain::remove_collinear(result);
    for (Archi_polygon& h : holes_) {
      plain::remove_collinear(h);
      result.add_hole(std::make_unique<Archi_polygon>(h));
    }
    return result.vertex_count() >= 3;
  }

  bool merge_all(std::vector<Archi_polygon> list, Archi_polygon& result) {
    std::size_t i = 0;
    while (i < list.size() && list.size() >= 2) {
      bool merged = false;
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        if (merge(list[i], list[j], result)) {
          list.erase(list.begin() + std::ptrdiff_t(i));
          list[j - 1] = result;
          merged = true;
          break;
        }
      }
      if (!merged) ++i;
    }
    if (list.size() == 1) result = list[0];
    return list.size() == 1;
  }

  void classify() {
    overlap_ = false;
    for (int32_t s = 0; s < 2; ++s) {
      const Archi_path& own = *sides_[s];
      const Archi_path& other = *sides_[1 - s];
      border_[s].assign(own.edge_count(), 0);
      walked_[s].assign(own.edge_count(), 0);
      for (int32_t i = 0; i < own.edge_count(); ++i) {
        Archi_arc_edge e = own.get_edge(i);
        Archi_point mid = merge_steps::middle(e);
        // An edge both outlines have, run the same way, is on the border once (the first's);
        // run opposite ways, the two interiors meet along it and it is not.
        int32_t k = merge_steps::find_2d(other, e.start_ref());
        if (k != -1) {
          Archi_arc_edge f = other.get_edge(k);
          if (merge_steps::same_place(f.end_ref(), e.end_ref()) &&
              merge_steps::middle(f).distance_2d(mid) <= merge_steps::same_edge_reach) {
            border_[s][i] = s == 0;
            overlap_ = true;
            continue;
          }
        }
        k = merge_steps::find_2d(other, e.end_ref());
        if (k != -1) {
          Archi_arc_edge f = other.get_edge(k);
          if (merge_steps::same_place(f.end_ref(), e.start_ref()) &&
              merge_steps::middle(f).distance_2d(mid) <= merge_steps::same_edge_reach)
            continue;
        }
        // Split at every meeting point, an edge lies wholly inside or outside the other.
        bool inside = plain::region_holds(other, mid);
        border_[s][i] = !inside;
        overlap_ = overlap_ || inside;
      }
    }
  }

  void trace_outline(piece first) {
    Archi_path acc(5, true);
    if (!trace_loop(first, acc)) return;
    double t = merge_steps::turning(acc);
    if (t < 0.0 && !outline_found_) {
      outline_ = Archi_polygon(acc, false);
      outline_found_ = true;
    } else if (t > 0.0) {
      // A loop enclosing area: with arcs kept, two vertices may do (a lens).
      holes_.emplace_back(acc, true);
    }
  }

  void trace_hole() {
    for (int32_t s = 0; s < 2; ++s)
      for (int32_t i = 0; i < sides_[s]->edge_count(); ++i)
        if (border_[s][i] && !walked_[s][i]) trace_outline(piece{s, i});
  }

  bool trace_loop(piece first, Archi_path& acc) {
    if (!border_[first.side][first.index]) return false;
    piece e = first;
    for (;;) {
      walked_[e.side][e.index] = 1;
      acc.add_path_point(*(*sides_[e.side])[e.index]);
      piece next = next_piece(e);
      if (next == first) return true;
      if (next.side < 0 || walked_[next.side][next.index]) return false;
      e = next;
    }
  }

  // At the end of the piece walked in, the border goes on along the piece that turns furthest
  // left: with both interiors on the right, that keeps the outside on the left, and where the
  // border meets itself at a vertex every loop keeps to its own side.
  piece next_piece(const piece& in) const {
    Archi_arc_edge e = edge_of(in);
    Archi_point t = e.tangent_vector(false);
    piece best;
    double best_turn = 0, best_curvature = 0;
    for (int32_t s : {in.side, 1 - in.side}) {
      const Archi_path& path = *sides_[s];
      int32_t k =
          s == in.side ? path.vertex_index(in.index + 1) : merge_steps::find_2d(path, e.end_ref());
      if (k == -1 || !border_[s][k]) continue;
      Archi_arc_edge out = path.get_edge(k);
      double a = merge_steps::turn(t, out.tangent_vector(true)), c = merge_steps::curvature(out);
      if (best.side < 0 || a > best_turn || (a == best_turn && c > best_curvature)) {
        best = piece{s, k};
        best_turn = a;
        best_curvature = c;
      }
    }
    return best;
  }

  const Archi_polygon& outline() const { return outline_; }
  const std::vector<Archi_polygon>& holes() const { return holes_; }

 private:
  Archi_arc_edge edge_of(const piece& e) const { return sides_[e.side]->get_edge(e.index); }

  Archi_polygon outline_{false, 5};
  std::vector<Archi_polygon> holes_;
  const Archi_path* sides_[2] = {nullptr, nullptr};
  std::vector<char> border_[2], walked_[2];
  bool overlap_ = false;
  bool outline_found_ = false;
};

}  // namespace plain
