#include "framework/geometry/poly_merge.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {
namespace {

// How far a vertex put on the grid may lie from the edge it was found on.
constexpr double grid_reach = 1e-5;

// Plan distance from p to the segment.
double plan_distance(const Archi_point& p, const Archi_segment& s) {
  double dx = s.end().x() - s.start().x(), dy = s.end().y() - s.start().y();
  double l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((p.x() - s.start().x()) * dx + (p.y() - s.start().y()) * dy) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x() - (s.start().x() + t * dx), p.y() - (s.start().y() + t * dy));
}

// The points where the chord meets b's outer edges (b's arcs as arcs), each once, in the
// order of b's edges. Where an edge of b ends on the chord (to the grid's reach), the
// crossing is that end itself: the second pass meets the crossings that the first one put
// on the grid through edges already rounded, and computed afresh a crossing would stray
// from them (far, where the edges meet at a shallow angle) and round to another grid point.
void crossings_of(const Archi_polygon& b, const Archi_segment& chord,
                  std::vector<Archi_point>& pts) {
  Archi_arc_edge cut(chord);
  std::vector<Archi_point> scratch;
  for (int32_t j = 0; j < b.edge_count(); ++j) {
    Archi_arc_edge e = b.get_edge(j);
    e.intersections(cut, scratch, false);
    for (Archi_point q : scratch) {
      if (plan_distance(e.start(), chord) <= grid_reach) {
        q = e.start();
      } else if (plan_distance(e.end(), chord) <= grid_reach) {
        q = e.end();
      }
      if (std::find(pts.begin(), pts.end(), q) == pts.end()) pts.push_back(q);
    }
  }
}

double plan_distance(const Archi_point& from, const Archi_point& to) {
  return Archi_polar(to - from).length;
}

// Whether v lies further left than w, or as far and lower.
bool further_out(const Archi_point& v, const Archi_point& w) {
  return v.x() < w.x() || (v.x() == w.x() && v.y() < w.y());
}

// Twice the signed area of the straight loop: positive when it turns counterclockwise.
double turning(const Archi_path& loop) {
  double sum = 0.0;
  int32_t n = loop.point_count();
  for (int32_t i = 0; i < n; ++i) {
    const Archi_point &a = *loop[i], &b = *loop[i + 1];
    sum += a.x() * b.y() - b.x() * a.y();
  }
  return sum;
}

// Whether a holds b: every vertex of b inside or on a, and no edge of b leaving a. Vertices
// alone do not tell it when a is not convex: an edge between two of them may cross a notch
// of a's outline, and the union is then more than a.
// A straight edge is cut at its crossings with a's outline and every piece judged by its
// midpoint, so that an edge running along a's border stays inside; an arc is judged whole.
bool holds(const Archi_polygon& a, const Archi_polygon& b) {
  if (!a.contains(b)) return false;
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
  if (a.contour().find_shared_vertex(b.contour(), 0, true) == -1) return false;
  if (!trace(a, b)) return false;
  return this->result(result);
}

void Archi_poly_merge::insert_crossings(Archi_polygon& a, const Archi_polygon& b) {
  Archi_polygon w(false, 5);
  std::vector<Archi_point> pts;
  for (int32_t i = 0; i < a.edge_count(); ++i) {
    crossings_of(b, a.get_segment(i), pts);
    Archi_point start = a.get_vertex(i);
    std::sort(pts.begin(), pts.end(), poly_merge_sort(start));
    pts.push_back(a.get_vertex(i + 1));
    pts.insert(pts.begin(), start);
    for (Archi_point& p : pts) {
      p.x() = rounded_to_digits(p.x(), 5);
      p.y() = rounded_to_digits(p.y(), 5);
      p.z() = rounded_to_digits(p.z(), 5);
    }
    w.add_vertices(pts, -1);
    pts.clear();
  }
  w.remove_short_edges(6);
  a = w;
}

bool Archi_poly_merge::start_outside(Archi_polygon& p, Archi_polygon q) {
  // Of p's vertices that are neither q's nor inside it, the one furthest left (then lowest):
  // nothing of either outline lies beyond it, so the trace starts on the outer border. The
  // first such vertex in p's order may lie on a hole between the two, and the trace would
  // then close round the hole.
  int32_t best = -1;
  for (int32_t k = 0; k < p.vertex_count(); ++k) {
    const Archi_point& v = p.get_vertex(k);
    if (q.contour().find_point(v) != -1 || q.contains_point(v)) continue;
    if (best == -1 || further_out(v, p.get_vertex(best))) best = k;
  }
  if (best == -1) return false;
  p.rotate_start(best);
  return true;
}

bool Archi_poly_merge::trace(Archi_polygon a, Archi_polygon b) {
  holes_.clear();
  walked_.clear();
  pending_.clear();
  searching_ = false;  // a walk that threw may have left it set
  Archi_polygon from_a(a), from_b(b);
  bool a_out = start_outside(from_a, b), b_out = start_outside(from_b, a);
  // The start lies on the outer border only when it is the further out of the two.
  if (a_out && (!b_out || !further_out(from_b.get_vertex(0), from_a.get_vertex(0)))) {
    trace_outline(from_a.get_contour(), b.get_contour(), pass::outer);
    return true;
  }
  if (b_out) {
    trace_outline(from_b.get_contour(), a.get_contour(), pass::outer);
    return true;
  }
  return false;
}

void Archi_poly_merge::trace_outline(const Archi_path& p, const Archi_path& q, pass kind) {
  Archi_path acc(5);
  Archi_path w(p);
  int32_t stop = 0;
  if (kind == pass::outer) side_ = p;
  trace_loop(w, q, acc, stop);
  if (kind == pass::outer) {
    outline_ = Archi_polygon(acc + w.tail(stop), false);
  } else if (acc.point_count() > 2 && acc.is_closed() && turning(acc) > 0.0) {
    // Both outlines run clockwise, so a hole between them is walked counterclockwise; a
    // loop walked clockwise encloses a part the two have in common, which is no hole.
    // A hole that meets this outline more than once may be reached again from another
    // of its crossings, walked from elsewhere before this walk got there.
    for (const Archi_polygon& h : holes_)
      if (h.contour().find_point(*acc[0]) != -1) return;
    holes_.emplace_back(acc, true);
  }
}

void Archi_poly_merge::trace_loop(Archi_path& p, const Archi_path& q, Archi_path& acc,
                                  int32_t& stop) {
  int32_t cur = 0;
  // Every step moves to a crossing; more steps than vertices means the walk goes round in
  // circles, and it ends as if no crossing were left.
  for (int32_t steps = p.point_count() + q.point_count() + 2; steps > 0; --steps) {
    walked_.push_back(*p[cur]);
    int32_t nx = p.find_shared_vertex(q, cur + 1, true);
    if (nx <= cur) break;
    int32_t qi = q.find_point(*p[nx]);
    acc += p.sub_path(cur, nx);
    int32_t qn = q.find_shared_vertex(p, qi + 1, true);
    if (qn == qi) {
      cur = nx;
      continue;
    }
    int32_t pb = p.find_point(*q[qn]);
    if (pb < 0) break;
    trace_hole(p.sub_path(nx, p.vertex_index(pb - 1)), q);
    acc += q.sub_path(q.vertex_index(qi), q.vertex_index(qn));
    if (pb == 0) {
      acc.set_closed(true);
      stop = nx;
      return;
    }
    cur = pb;
  }
  stop = cur;
}

void Archi_poly_merge::trace_hole(Archi_path s, const Archi_path& q) {
  if (s.point_count() == 0) return;
  int32_t k = q.find_point(*s[0]);
  if (k == -1) return;
  while (s.point_count() >= 2 && q.point_count() >= 2 && *q[k] == *s[0] && *q[k - 1] == *s[1]) {
    s.remove_points(0, 1);
    --k;
  }
  // The loop is walked on the whole outline from the stretch's start, not on the stretch
  // alone: a hole may be bounded by pieces of this outline that lie outside the stretch,
  // and the other outline's crossings must be those with the whole outline, or its way
  // runs over crossings the stretch lacks. A stretch of one edge, or one vertex, may still
  // start a loop. No walk sets off twice from one vertex: it would trace the same loop.
  if (s.point_count() == 0) return;
  pending_.push_back(*s[0]);
  // The stretches a hole's walk leaves out are kept on a list and walked after it, not
  // inside it: on a comb every hole is reached from the one before, and nesting the walks
  // would go as deep as the teeth are many. The first stretch met drives the list; it ends
  // because every walk sets off from a vertex of the outline not yet set off from.
  if (searching_) return;
  searching_ = true;
  for (std::size_t next = 0; next < pending_.size(); ++next) {
    Archi_point start = pending_[next];
    if (std::find(walked_.begin(), walked_.end(), start) != walked_.end()) continue;
    int32_t from = side_.find_point(start);
    if (from == -1) continue;
    Archi_path w(side_);
    w.rotate_start(from);
    trace_outline(w, q, pass::hole);
  }
  pending_.clear();
  searching_ = false;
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

bool Archi_poly_merge::merge_all(std::vector<Archi_polygon> list, Archi_polygon& result) {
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

}  // namespace Archi_frame
