#include "framework/geometry/poly_merge.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "framework/base/errors.h"
#include "framework/geometry/contour_index.h"
#include "framework/geometry/corner.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/vertex_lookup.h"

namespace Archi_frame {

namespace {

constexpr double pi = std::numbers::pi;
// How far a vertex put on the grid may lie from the edge it was found on.
constexpr double grid_reach = 1e-5;
// How far a crossing with an arc may lie from a vertex it is taken for: the crossing found
// again near a vertex put on the grid strays from it, the more so the shallower the angle.
constexpr double arc_reach = 1e-3;

// The length of the polar form of to - from, without its angle.
double plan_distance(const Archi_point& from, const Archi_point& to) {
  double x = to.x() - from.x(), y = to.y() - from.y();
  return std::sqrt(x * x + y * y);
}

// Plan distance from p to the edge, arcs as arcs.
double distance_to_edge(const Archi_arc_edge& e, const Archi_point& p) {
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

Archi_point on_grid(Archi_point p) {
  p.x() = rounded_to_digits(p.x(), 5);
  p.y() = rounded_to_digits(p.y(), 5);
  p.z() = rounded_to_digits(p.z(), 5);
  return p;
}

// The box of points within `reach` of the box b.
contour_index::box widened(const contour_index::box& b, double reach) {
  return {b.x0 - reach, b.y0 - reach, b.x1 + reach, b.y1 + reach};
}

// The vertex of b nearest to p within the grid's reach, or p itself; of equally near ones the
// last. A vertex within reach starts an edge whose box meets the box about p, and the edges
// come in the contour's order. `near` holds b's edges whose boxes meet a box holding that one,
// in order, or, when `given` is false, is where they are found. `index` is b's, read once by the
// caller for all its edges, and null when b has fewer than 2 edges.
Archi_point snapped_to_vertex(const Archi_point& p, const Archi_polygon& b,
                              const contour_index* index, std::vector<int32_t>& near,
                              bool given = false) {
  Archi_point best = p;
  double nearest = grid_reach;
  auto consider = [&](int32_t j) {
    double d = plan_distance(p, b.get_vertex(j));
    if (d <= nearest) {
      nearest = d;
      best = b.get_vertex(j);
    }
  };
  if (!index) {
    for (int32_t j = 0; j < b.vertex_count(); ++j) consider(j);
    return best;
  }
  contour_index::box around = widened({p.x(), p.y(), p.x(), p.y()}, 2 * grid_reach);
  if (!given) {
    near.clear();
    index->edges_near(around, near);
    for (int32_t j : near) consider(j);
    return best;
  }
  for (int32_t j : near)
    if (contour_index::meet(index->box_of(j), around)) consider(j);
  return best;
}

// Where the crossing q of e and f is put: at an end of either edge that lies on the other
// (to the grid's reach), so that a crossing found again at a vertex already put on the grid
// lands on that vertex. Two straight edges meet once, so any such end is the crossing; an arc
// meets a line or a circle twice, so an end is taken only for a crossing near it.
Archi_point crossing_point(const Archi_point& q, const Archi_arc_edge& e, const Archi_arc_edge& f) {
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

// The lists a search for meeting points works in, kept from edge to edge.
struct meeting_scratch {
  std::vector<Archi_point> found;
  std::vector<int32_t> near, around;
  // b's index when b has 2 edges or more, else null.
  const contour_index* index = nullptr;
};

// The points where b's outline meets edge e of a: crossings with b's edges, arcs as arcs, and
// b's vertices that lie on e, each once. Only b's edges whose boxes meet e's can meet it or
// start at a vertex near it; they come in the contour's order. With `near_given`, work.near
// holds them already.
void meeting_points(const Archi_polygon& b, const Archi_arc_edge& e, std::vector<Archi_point>& pts,
                    meeting_scratch& work, bool near_given = false) {
  std::vector<Archi_point>& scratch = work.found;
  std::vector<int32_t>& near = work.near;
  std::vector<int32_t>& around = work.around;
  scratch.clear();
  if (!near_given) near.clear();
  auto add = [&](const Archi_point& q) {
    if (std::find(pts.begin(), pts.end(), q) == pts.end()) pts.push_back(q);
  };
  if (!work.index) {
    for (int32_t j = 0; j < b.vertex_count(); ++j)
      if (distance_to_edge(e, b.get_vertex(j)) <= grid_reach) add(b.get_vertex(j));
    return;
  }
  if (!near_given)
    work.index->edges_near(widened(contour_index::reach_of(e), 2 * grid_reach), near);
  for (int32_t j : near) {
    Archi_arc_edge f = b.get_edge(j);
    e.intersections(f, scratch, false);
    for (const Archi_point& q : scratch)
      add(snapped_to_vertex(crossing_point(q, e, f), b, work.index, around));
  }
  for (int32_t j : near)
    if (distance_to_edge(e, b.get_vertex(j)) <= grid_reach) add(b.get_vertex(j));
}

// The sweep of the piece of arc e from p to q, in e's turning sense; a piece that would run
// further than the whole arc is an artefact of the grid (two points swapped by rounding) and
// is made straight.
double piece_sweep(const Archi_arc_edge& e, const Archi_point& c, const Archi_point& p,
                   const Archi_point& q) {
  if (p.equal_2d(q, 6)) return 0.0;
  double a =
      e.turns_right() ? -Archi_corner(p, c, q).side_angle(2) : Archi_corner(p, c, q).side_angle(1);
  return std::fabs(a) > std::fabs(e.angle()) + 1e-6 ? 0.0 : a;
}

// Whether v lies further left than w, or as far and lower.
bool further_out(const Archi_point& v, const Archi_point& w) {
  return v.x() < w.x() || (v.x() == w.x() && v.y() < w.y());
}

// Whether a vertex of b lies beyond every box a's point test answers for, so that a.contains(b)
// is false, told without a's index. Only for outlines without sweeps, whose edges' boxes lie
// within the vertices' box widened by `margin`; only where a's sense is found, as a's point test
// finds it before answering (and throws where it is not).
bool leaves(const Archi_polygon& a, const Archi_polygon& b) {
  const Archi_path& c = a.contour();
  if (c.point_count() == 0) return false;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int32_t k = 0; k < c.point_count(); ++k) {
    const Archi_path_point& v = c.point(k);
    if (v.angle() != 0.0) return false;
    x0 = std::min(x0, v.x());
    y0 = std::min(y0, v.y());
    x1 = std::max(x1, v.x());
    y1 = std::max(y1, v.y());
  }
  double size =
      std::max(std::max(std::fabs(x0), std::fabs(x1)), std::max(std::fabs(y0), std::fabs(y1)));
  if (!std::isfinite(size)) return false;
  // An edge's box is widened by 1e-4 and 1e-9 of the sum of its four coordinates; twice that.
  double margin = 2e-4 + 8e-9 * size;
  try {
    a.orientation();
  } catch (const Bad_line&) {
    return false;
  }
  for (int32_t k = 0; k < b.contour().point_count(); ++k) {
    const Archi_point& p = b.contour().point(k);
    if (p.x() < x0 - margin || p.x() > x1 + margin || p.y() < y0 - margin || p.y() > y1 + margin)
      return true;
  }
  return false;
}

// Whether a holds b: every vertex of b inside or on a, and no edge of b leaving a. Vertices
// alone do not tell it when a is not convex: an edge between two of them may cross a notch
// of a's outline, and the union is then more than a.
// A straight edge is cut at its crossings with a's outline and every piece judged by its
// midpoint, so that an edge running along a's border stays inside; an arc is judged whole.
bool holds(const Archi_polygon& a, const Archi_polygon& b) {
  if (leaves(a, b) || !a.contains(b)) return false;
  std::vector<Archi_point> pts;
  for (int32_t j = 0; j < b.edge_count(); ++j) {
    Archi_arc_edge e = b.get_edge(j);
    if (e.is_curved()) {
      if (!a.contains_edge(e)) return false;
      continue;
    }
    pts.clear();
    a.crossings(e, false, pts);
    std::sort(pts.begin(), pts.end(), poly_merge_sort(e.start()));
    pts.insert(pts.begin(), e.start());
    pts.push_back(e.end());
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
      Archi_point mid((pts[k].x() + pts[k + 1].x()) / 2, (pts[k].y() + pts[k + 1].y()) / 2,
                      (pts[k].z() + pts[k + 1].z()) / 2);
      if (!a.contains_point(mid)) return false;
    }
  }
  return true;
}

}  // namespace

poly_merge_sort::~poly_merge_sort() = default;

bool poly_merge_sort::operator()(const Archi_point& a, const Archi_point& b) const {
  return plan_distance(reference_, b) > plan_distance(reference_, a);
}

Archi_poly_merge::Archi_poly_merge() : outline_(false, 5) {}

Archi_poly_merge::~Archi_poly_merge() = default;

bool Archi_poly_merge::merge(Archi_polygon a, Archi_polygon b, Archi_polygon& result) {
  if (!a.not_empty() || !b.not_empty()) return false;
  if (holds(a, b)) {
    result = a;
    return true;
  }
  if (holds(b, a)) {
    result = b;
    return true;
  }
  a.set_orientation(1);
  b.set_orientation(1);
  insert_crossings(a, b);
  insert_crossings(b, a);
  if (!trace(std::move(a), std::move(b))) return false;
  return this->result(result);
}

void Archi_poly_merge::insert_crossings(Archi_polygon& a, const Archi_polygon& b) {
  Archi_path w(static_cast<uint32_t>(a.vertex_count()) + 5, true);
  std::vector<Archi_point> pts;
  meeting_scratch work;
  Archi_point last_end;
  // b stays as it is while a's edges are searched: its index is read once.
  if (a.edge_count() > 0 && b.edge_count() >= 2) work.index = &b.index();
  const Archi_path& own = a.contour();
  for (int32_t i = 0, edges = a.edge_count(); i < edges; ++i) {
    // A straight edge near none of b's edges meets nothing and stays whole: told from its two
    // points, without building the edge.
    bool near_given = false;
    if (work.index && own.point(i).angle() == 0.0) {
      const Archi_path_point& u = own.point(i);
      const Archi_path_point& v = own.point(i + 1 < own.point_count() ? i + 1 : 0);
      work.near.clear();
      work.index->edges_near(widened(contour_index::chord_reach_of(u, v), 2 * grid_reach),
                             work.near);
      if (work.near.empty()) {
        // No vertex of b is near enough to snap either end to.
        Archi_point start = i > 0 ? last_end : Archi_point(u);
        last_end = v;
        w.add_path_point(Archi_path_point(on_grid(start), 0.0, 0));
        continue;
      }
      near_given = true;
    }
    Archi_arc_edge e = a.get_edge(i);
    pts.clear();
    meeting_points(b, e, pts, work, near_given);
    // A vertex of a within reach of a vertex of b becomes that vertex, as the crossings near it
    // do: the two outlines then share it exactly. The edges near e hold those near its ends, so
    // the edge before, ending where e starts, found the same vertex for it.
    Archi_point start =
        i > 0 ? last_end : snapped_to_vertex(e.start_ref(), b, work.index, work.near, true);
    Archi_point end = snapped_to_vertex(e.end_ref(), b, work.index, work.near, true);
    last_end = end;
    bool curved = e.is_curved();
    if (pts.empty()) {
      // Met nowhere: the edge stays whole, from its start on the grid with its own sweep.
      w.add_path_point(Archi_path_point(on_grid(start), curved ? e.angle() : 0.0, 0));
      continue;
    }
    std::erase_if(pts,
                  [&](const Archi_point& q) { return q.equal_2d(start, 6) || q.equal_2d(end, 6); });
    if (!curved)
      std::sort(pts.begin(), pts.end(), poly_merge_sort(e.start()));
    else
      std::sort(pts.begin(), pts.end(), Archi_arc_order(e));
    pts.insert(pts.begin(), start);
    pts.push_back(end);
    // The end is the next edge's start and goes on the grid there; an arc's pieces read it here.
    for (std::size_t k = 0; k + (curved ? 0 : 1) < pts.size(); ++k) pts[k] = on_grid(pts[k]);
    Archi_point c = curved ? e.centre() : Archi_point();
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
      double sweep = 0.0;
      // An arc met nowhere keeps its sweep; its pieces take theirs about its centre.
      if (curved) sweep = pts.size() == 2 ? e.angle() : piece_sweep(e, c, pts[k], pts[k + 1]);
      w.add_path_point(Archi_path_point(pts[k], sweep, 0));
    }
  }
  Archi_polygon out(std::move(w));
  out.remove_short_edges(6);
  a = std::move(out);
}

bool Archi_poly_merge::start_outside(Archi_polygon& p, Archi_polygon q) {
  int32_t best = outside_start(p, q);
  if (best == -1) return false;
  p.rotate_start(best);
  return true;
}

int32_t Archi_poly_merge::outside_start(const Archi_polygon& p, const Archi_polygon& q,
                                        const Archi_point* beyond) {
  // Of p's vertices that are neither q's nor inside it, the one furthest left (then lowest, then
  // first): nothing of either outline lies beyond it, so the trace starts on the outer border.
  // The first such vertex in p's order may lie on a hole between the two, and the trace would
  // then close round the hole.
  struct place {
    double x, y;
    int32_t k;
  };
  int32_t n = p.vertex_count();
  // Tried from the furthest out: the first outside is the one the scan in p's order keeps.
  auto later = [](const place& a, const place& b) {
    return a.x > b.x || (a.x == b.x && (a.y > b.y || (a.y == b.y && a.k > b.k)));
  };
  // Where q's tests throw, the order they are asked in decides where: then p's order. The pass
  // that looks for a coordinate that is not a number also finds the furthest out, which mostly is
  // outside already: the list of all the vertices is made only when it is not.
  bool in_order = q.index().orientation_fails();
  place first{0, 0, -1};
  for (int32_t k = 0; k < n; ++k) {
    const Archi_point& v = p.contour().point(k);
    in_order = in_order || std::isnan(v.x()) || std::isnan(v.y());
    place here{v.x(), v.y(), k};
    if (k == 0 || later(first, here)) first = here;
  }
  // With edges, a vertex of q's lies on the edge it starts, and q's point test holds it; without,
  // q is looked up.
  bool looked_up = q.edge_count() < 2;
  std::optional<vertex_lookup> q_vertices;
  auto outside = [&](int32_t k) {
    const Archi_point& v = p.contour().point(k);
    if (in_order || looked_up) {
      if (!q_vertices) q_vertices.emplace(q.contour(), false);
      if (q_vertices->find(v) != -1) return false;
    }
    return !q.contains_point(v);
  };
  if (in_order) {
    int32_t best = -1;
    for (int32_t k = 0; k < n; ++k)
      if (outside(k) && (best == -1 || further_out(p.get_vertex(k), p.get_vertex(best)))) best = k;
    return best;
  }
  // The vertices further out than `beyond` come first in that order: the search ends at the
  // first that is not.
  auto tried = [&](const place& v) {
    return !beyond || further_out(p.contour().point(v.k), *beyond);
  };
  if (n == 0) return -1;
  if (!tried(first)) return -1;
  if (outside(first.k)) return first.k;
  std::vector<place> order;
  order.reserve(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const Archi_point& v = p.contour().point(k);
    order.push_back({v.x(), v.y(), k});
  }
  std::make_heap(order.begin(), order.end(), later);
  for (auto end = order.end(); end != order.begin(); --end) {
    std::pop_heap(order.begin(), end, later);
    if (!tried(*(end - 1))) return -1;
    if (outside((end - 1)->k)) return (end - 1)->k;
  }
  return -1;
}

bool Archi_poly_merge::trace(Archi_polygon a, Archi_polygon b) {
  holes_.clear();
  outline_found_ = false;
  // Read through const: a point handed out for writing would count as a change of the outline
  // and cost it its index.
  const Archi_polygon &ca = a, &cb = b;
  // The start lies on the outer border only when it is the further out of the two: past a's,
  // b's vertices need no test (the first outside of those is b's start, as the whole search
  // finds it, and without one a's start is the further out).
  int32_t a_start = outside_start(a, b);
  int32_t b_start = outside_start(b, a, a_start != -1 ? &ca.get_vertex(a_start) : nullptr);
  bool a_out = a_start != -1, b_out = b_start != -1;
  bool from_b =
      !(a_out && (!b_out || !further_out(cb.get_vertex(b_start), ca.get_vertex(a_start)))) && b_out;
  const Archi_polygon &p = from_b ? cb : ca, &q = from_b ? ca : cb;
  sides_[0] = &p.contour();
  sides_[1] = &q.contour();
  first_[0] = std::max(from_b ? b_start : a_start, 0);
  first_[1] = 0;
  regions_[0] = &p;
  regions_[1] = &q;
  vertex_lookup::match(*sides_[0], first_[0], *sides_[1], first_[1], shared_[0], shared_[1]);
  classify();
  if (overlap_) {
    if (a_out || b_out) trace_outline(piece{0, 0});
    trace_hole();
  }
  sides_[0] = sides_[1] = nullptr;
  for (int32_t s = 0; s < 2; ++s) {
    first_[s] = 0;
    shared_[s].clear();
    regions_[s] = nullptr;
  }
  return overlap_ && outline_found_;
}

bool Archi_poly_merge::result(Archi_polygon& result) {
  result = outline_;
  result.remove_short_edges(6);
  result.remove_collinear();
  for (Archi_polygon& h : holes_) {
    h.remove_collinear();
    result.add_hole(std::make_unique<Archi_polygon>(h));
  }
  return result.vertex_count() >= 3;
}

}  // namespace Archi_frame
