// The border of the union of two outlines that hold each other's crossings as vertices: which
// edges lie on it, and the walk of it into the outline and the holes.

#include <cmath>

#include "framework/geometry/poly_merge.h"
#include "framework/geometry/contour_index.h"
#include "framework/geometry/halfway.h"

namespace Archi_frame {

namespace {

// How far apart the middles of two edges with the same ends may lie for them to be one.
constexpr double same_edge_reach = 1e-5;

bool same_place(const Archi_point& a, const Archi_point& b) { return a.equal_2d(b, 6); }

// Twice the signed area of the loop, arcs as arcs: positive when it turns counterclockwise.
double turning(const Archi_path& loop) {
  double sum = 0.0;
  const int32_t points = loop.point_count();
  for (int32_t i = 0; i < loop.edge_count(); ++i) {
    // A straight edge adds its two points' cross product only, read without building the edge.
    const Archi_path_point& u = loop.point(i);
    if (u.angle() == 0.0) {
      const Archi_path_point& v = loop.point(i + 1 < points ? i + 1 : 0);
      sum += u.x() * v.y() - v.x() * u.y();
      continue;
    }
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
double turn(const Archi_point& t, const Archi_point& u) {
  double cross = t.x() * u.y() - t.y() * u.x(), dot = t.x() * u.x() + t.y() * u.y();
  if (cross == 0.0 && dot < 0.0) return -4.0;
  return std::atan2(cross, dot);
}

// How sharply the edge turns left where it starts: 1 / radius for an arc turning left.
double curvature(const Archi_arc_edge& e) {
  if (e.is_straight()) return 0.0;
  return (e.turns_left() ? 1.0 : -1.0) / e.radius(true);
}

}  // namespace

void Archi_poly_merge::classify() {
  overlap_ = false;
  for (int32_t s = 0; s < 2; ++s) {
    const Archi_path& own = *sides_[s];
    const std::vector<int32_t>& shared = shared_[s];
    border_[s].assign(own.edge_count(), 0);
    walked_[s].assign(own.edge_count(), 0);
    // The other outline stays as it is: its index is read once, when first needed.
    const Archi_polygon& region = *regions_[1 - s];
    const contour_index* index = nullptr;
    // Edge i ends at vertex i + 1, back to 0 after the last (vertex_index without its division).
    const int32_t points = own.point_count();
    for (int32_t i = 0; i < own.edge_count(); ++i) {
      // A straight edge's halfway point comes from its two points, without building the edge.
      int32_t from = i + first_[s] < points ? i + first_[s] : i + first_[s] - points;
      const Archi_path_point& u = own.point(from);
      const Archi_path_point& w = own.point(from + 1 < points ? from + 1 : 0);
      Archi_point mid = u.angle() == 0.0
                            ? Archi_point((w.x() - u.x()) / 2 + u.x(), (w.y() - u.y()) / 2 + u.y(),
                                          (w.z() - u.z()) / 2 + u.z())
                            : halfway(edge_at(s, i));
      // An edge both outlines have, run the same way, is on the border once (the first's);
      // run opposite ways, the two interiors meet along it and it is not.
      int32_t k = shared[static_cast<size_t>(i)];
      if (k != -1) {
        Archi_arc_edge f = edge_at(1 - s, k);
        if (same_place(f.end_ref(), w) && halfway(f).distance_2d(mid) <= same_edge_reach) {
          border_[s][i] = s == 0;
          overlap_ = true;
          continue;
        }
      }
      k = shared[static_cast<size_t>(i + 1 < points ? i + 1 : 0)];
      if (k != -1) {
        Archi_arc_edge f = edge_at(1 - s, k);
        if (same_place(f.end_ref(), u) && halfway(f).distance_2d(mid) <= same_edge_reach) continue;
      }
      // Split at every meeting point, an edge lies wholly inside or outside the other.
      if (!index) index = &region.index();
      bool inside = index->region_holds(region.contour(), mid);
      border_[s][i] = !inside;
      overlap_ = overlap_ || inside;
    }
  }
}

void Archi_poly_merge::trace_outline(piece first) {
  Archi_path acc(5, true);
  if (!trace_loop(first, acc)) return;
  double t = turning(acc);
  if (t < 0.0 && !outline_found_) {
    outline_ = Archi_polygon(std::move(acc), false);
    outline_found_ = true;
  } else if (t > 0.0) {
    // A loop enclosing area: with arcs kept, two vertices may do (a lens).
    holes_.emplace_back(std::move(acc), true);
  }
}

void Archi_poly_merge::trace_hole() {
  for (int32_t s = 0; s < 2; ++s)
    for (int32_t i = 0; i < sides_[s]->edge_count(); ++i)
      if (border_[s][i] && !walked_[s][i]) trace_outline(piece{s, i});
}

bool Archi_poly_merge::trace_loop(piece first, Archi_path& acc) {
  if (!border_[first.side][first.index]) return false;
  piece e = first;
  for (;;) {
    walked_[e.side][e.index] = 1;
    acc.add_path_point(*(*sides_[e.side])[e.index + first_[e.side]]);
    piece next = next_piece(e);
    if (next == first) return true;
    if (next.side < 0 || walked_[next.side][next.index]) return false;
    e = next;
  }
}

// At the end of the piece walked in, the border goes on along the piece that turns furthest
// left: with both interiors on the right, that keeps the outside on the left, and where the
// border meets itself at a vertex every loop keeps to its own side.
Archi_poly_merge::piece Archi_poly_merge::next_piece(const piece& in) const {
  int32_t end = sides_[in.side]->vertex_index(in.index + 1);
  piece ways[2];
  int32_t count = 0;
  for (int32_t s : {in.side, 1 - in.side}) {
    int32_t k = s == in.side ? end : shared_[in.side][static_cast<size_t>(end)];
    if (k != -1 && border_[s][k]) ways[count++] = piece{s, k};
  }
  // One way on: no turns to compare.
  if (count < 2) return count == 1 ? ways[0] : piece{};
  Archi_arc_edge e = edge_of(in);
  Archi_point t = e.tangent_vector(false);
  piece best;
  double best_turn = 0, best_curvature = 0;
  for (const piece& w : ways) {
    int32_t s = w.side, k = w.index;
    Archi_arc_edge out = edge_at(s, k);
    double a = turn(t, out.tangent_vector(true)), c = curvature(out);
    if (best.side < 0 || a > best_turn || (a == best_turn && c > best_curvature)) {
      best = piece{s, k};
      best_turn = a;
      best_curvature = c;
    }
  }
  return best;
}

}  // namespace Archi_frame
