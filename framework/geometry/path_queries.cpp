// Geometric queries of a path: corners, normals, openings at a vertex, meeting points,
// and the crossing tests of two paths that share a vertex.

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/corner.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/path.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/vertex_lookup.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
}

Archi_corner Archi_path::get_corner(int32_t i) const {
  int32_t n = point_count();
  // On a closed path vertex 0 is allowed: its entry edge, index -1, is the closing edge.
  if (n < 2 || (!closed_ && (i == 0 || i == n - 1)))
    throw Archi_except_badindex("Archi_path::get_corner");
  return Archi_corner(get_edge(i - 1), get_edge(i));
}

Archi_point Archi_path::normal_vector(const Archi_point& p) const {
  for (int32_t i = 0; i < edge_count(); ++i) {
    Archi_arc_edge e = get_edge(i);
    // Edges are tried in order, so where two of them hold p the lower index supplies the vector.
    if (e.segment_contains(p, true)) return e.normal_at(p);
  }
  throw Archi_except_geo("Archi_path::normal_vector");
}

Archi_point Archi_path::tangent_vector(const Archi_point& p) const {
  for (int32_t i = 0; i < edge_count(); ++i) {
    Archi_arc_edge e = get_edge(i);
    if (e.segment_contains(p, true)) return e.tangent_at(p);
  }
  throw Archi_except_geo("Archi_path::tangent_vector");
}

bool Archi_path::segment_contains(const Archi_point& p) const {
  for (int32_t i = 0; i < edge_count(); ++i)
    if (get_edge(i).segment_contains(p, true)) return true;
  return false;
}

bool Archi_path::contains(const Archi_point& p) const {
  for (int32_t i = 0; i < edge_count(); ++i)
    if (get_edge(i).contains(p, true, 6)) return true;
  return false;
}

bool Archi_path::edge_contains(const Archi_point& p, int32_t i) const {
  if (point_count() < 2) return false;
  return get_edge(i).contains(p, true, 6);
}

bool Archi_path::on_normal_side(const Archi_point& p, int32_t i) const {
  if (point_count() < 2) return false;
  Archi_point n = get_segment(i).normal_vector();
  // Projecting the offset from the chord's start onto the normal leaves only its part across the
  // chord. As a unit vector that equals n on the normal's side and -n on the other.
  Archi_point u = (p - *(*this)[i]).projection(n).unit();
  return u == n;
}

double Archi_path::opening_angle(const Archi_point& p, int32_t i) const {
  int32_t n = point_count();
  if (n < 3) return 0.0;
  if (!closed_ && (i == 0 || i == n - 1)) return pi;
  Archi_point out = get_edge(i).tangent_vector(true);
  // The entering edge's end tangent points into the vertex; negated, it leaves the vertex like the
  // other one, so both angles are measured outward.
  Archi_point back = get_edge(i - 1).tangent_vector(false) * -1.0;
  double a = Archi_polar(out).angle;
  double b = Archi_polar(back).angle;
  if (a > b) std::swap(a, b);
  double t = Archi_polar(p - *(*this)[i]).angle;
  if (t == a || t == b) return 0.0;
  // The two rays split the full turn into b - a and the rest. With rays at 0 and pi/2, a p at pi/4
  // gives pi/2 and a p at pi gives 3pi/2. A p exactly on a ray has already returned 0.
  if (a < t && t < b) return b - a;
  return 2 * pi - (b - a);
}

bool Archi_path::in_convex_opening(const Archi_point& p, int32_t i) const {
  double a = opening_angle(p, i);
  // An opening of 0 means p lies along a ray or the path has fewer than 3 points, and it counts as
  // neither convex nor reflex. At exactly pi both openings are equally wide, so the side of chord
  // i decides.
  if (a < pi) return a != 0.0;
  if (a == pi) return on_normal_side(p, i);
  return false;
}

bool Archi_path::in_reflex_opening(const Archi_point& p, int32_t i) const {
  double a = opening_angle(p, i);
  if (a > pi) return true;
  if (a == pi) return !on_normal_side(p, i);
  return false;
}

int32_t Archi_path::turn_at(int32_t i) const {
  int32_t n = point_count();
  // The index is not read cyclically here, and this check keeps i - 1 and i + 1 inside the list.
  // Vertices 0 and n - 1 give 0 on a closed path too.
  if (i <= 0 || i >= n - 1) return 0;
  const Archi_point& prev = *points_[i - 1];
  double a = Archi_polar(*points_[i] - prev).angle;
  // Turns the incoming chord onto the positive x axis, so the sign of the next point's y tells the
  // side. For (0,0), (1,0), (2,1) the angle is 0 and y is 1, a left turn. Only the points count,
  // not the sweeps.
  Archi_matrix turn(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1);
  // Rounding keeps noise from the sine and cosine from turning a straight run into a bend.
  double y = rounded_to_digits(((*points_[i + 1] - prev) * turn).y(), 8);
  if (y < 0.0) return 2;
  if (y > 0.0) return 1;
  return 0;
}

bool Archi_path::intersects(const Archi_arc_edge& e) const {
  for (int32_t i = 0; i < edge_count(); ++i)
    if (get_edge(i).intersects(e, false)) return true;
  return false;
}

void Archi_path::intersections(const Archi_arc_edge& e, std::vector<Archi_point>& points) const {
  // Results replace what the caller's list held and follow edge order. Nothing is merged here, so
  // a meeting at a vertex can be listed for both of its edges.
  points.clear();
  std::vector<Archi_point> found;
  for (int32_t i = 0; i < edge_count(); ++i) {
    get_edge(i).intersections(e, found, false);
    points.insert(points.end(), found.begin(), found.end());
  }
}

void Archi_path::intersections(const Archi_implicit_line& line,
                               std::vector<Archi_point>& points) const {
  points.clear();
  std::vector<Archi_point> found;
  for (int32_t i = 0; i < edge_count(); ++i) {
    get_edge(i).intersections(line, found, false);
    points.insert(points.end(), found.begin(), found.end());
  }
}

bool Archi_path::touches_at(const Archi_path& other, int32_t j, int32_t i) const {
  int32_t n = point_count(), m = other.point_count();
  if (n < 3 || m < 3) return false;
  if (!closed_ && (i == 0 || i + 1 == n)) return false;
  if (!other.closed_ && (j == 0 || j + 1 == m)) return false;
  const Archi_point& prev = *other[j - 1];
  const Archi_point& next = *other[j + 1];
  // Both neighbours of other's vertex in the same opening mean that it comes in and leaves on one
  // side. One in each opening means it passes through. The neighbours are judged as points, so the
  // sweeps of other's edges play no part.
  if (in_convex_opening(prev, i) && in_convex_opening(next, i)) return true;
  return in_reflex_opening(prev, i) && in_reflex_opening(next, i);
}

int32_t Archi_path::find_shared_vertex(const Archi_path& other, int32_t offset,
                                       bool crossing_only) const {
  int32_t n = point_count();
  if (n == 0) return -1;
  // Every point of other equal to p leads to the same test, at other's first such point.
  vertex_lookup others(other, false);
  for (int32_t k = 0; k < n; ++k) {
    // With 5 points and offset 3 the order is 3, 4, 0, 1, 2, so each vertex is tried once.
    int32_t m = vertex_index(k + offset);
    const Archi_point& p = *points_[m];
    int32_t r = others.find(p);
    if (r == -1) continue;
    if (!crossing_only) return m;
    // The roles are swapped: other supplies the openings at its vertex r, and this path is the one
    // passing through with its vertex m.
    if (!other.touches_at(*this, m, r)) return m;
  }
  return -1;
}

Archi_path Archi_path::split_at_crossings(const Archi_path& other) const {
  // Each pass cuts every edge of work with one edge of other, and the pieces become the input of
  // the next pass, so an edge can be split by several cutters.
  Archi_path work(*this);
  Archi_path acc(5);
  for (int32_t k = 0; k < other.edge_count(); ++k) {
    Archi_arc_edge cutter = other.get_edge(k);
    // Appending drops the joint that two neighbouring pieces share. The 4 uncut edges of a closed
    // square thus give 5 points, the last equal to the first.
    for (int32_t j = 0; j < work.edge_count(); ++j)
      acc += work.get_edge(j).split_at_crossings(cutter);
    // The closing edge's end repeats the first point.
    if (closed_) acc.remove_points(acc.point_count() - 1, 1);
    work = acc;
    // acc is open, so without this the next pass would miss the closing edge.
    work.set_closed(closed_);
    acc.clear();
  }
  Archi_path result(work);
  result.set_closed(closed_);
  return result;
}

}  // namespace Archi_frame
