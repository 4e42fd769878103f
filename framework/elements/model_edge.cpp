// The vertices, edges and directed edge references of a 3D body, and the edge geometry against
// the plane y = 0.
#include <algorithm>
#include <cmath>

#include "framework/base/exception.h"
#include "framework/elements/model_parts.h"

namespace Archi_frame {
namespace {

// Half-width of the strip around y = 0 that counts as lying on the plane, in coordinate units;
// get_slope uses it too, for a coordinate difference taken as none.
constexpr double band = 1e-5;

template <class T>
void erase_first(std::vector<T*>& list, const T* item) {
  // One entry at most is removed and an absent item changes nothing, so an item listed twice needs
  // two calls.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// The first two entries of each list hold a common pointer.
template <class T>
bool first_two_meet(const std::vector<T*>& a, const std::vector<T*>& b) {
  const std::size_t na = std::min<std::size_t>(a.size(), 2),
                    nb = std::min<std::size_t>(b.size(), 2);
  for (std::size_t i = 0; i < na; ++i)
    for (std::size_t j = 0; j < nb; ++j)
      if (a[i] == b[j]) return true;
  return false;
}

// Codes: 1 both points on the plane, 2 only the first, 3 only the second, 4 on opposite sides, 0
// both on one side. So y values of -2 and 3 give 4, 0.000001 and 3 give 2, 1 and 4 give 0.
int32_t classify_points(const Archi_point& p0, const Archi_point& p1) {
  const double y0 = p0.y(), y1 = p1.y();
  if (std::fabs(y0) <= band && std::fabs(y1) <= band) return 1;
  if (std::fabs(y0) < band) return 2;
  if (std::fabs(y1) < band) return 3;
  // Dividing by the absolute value leaves the sign, 1 or -1. Neither value can be zero here, as
  // the tests above have returned for those.
  if (y0 / std::fabs(y0) != y1 / std::fabs(y1)) return 4;
  return 0;
}

// Codes 0 and 1 give the zero point, which looks the same as a real cut at the origin, so a caller
// has to classify first. An end that lies on the plane is returned as it is, its y possibly off
// zero by up to the band.
Archi_point cut_point(const Archi_point& p0, const Archi_point& p1) {
  switch (classify_points(p0, p1)) {
    case 2:
      return p0;
    case 3:
      return p1;
    case 4: {
      // Here `a` is the edge's angle in plan, `d` its signed length in plan and `b` its rise. From
      // (0, -1, 0) to (4, 1, 2) tan(a) is 0.5, so x is 1 / 0.5 = 2 and z comes to 1, half of the
      // climb. When both ends have the same x the quotient is infinite and `a` a right angle,
      // whose tangent is so large that x stays at the first point's.
      const double a = std::atan((p1.y() - p0.y()) / (p1.x() - p0.x()));
      const double d = (p1.y() - p0.y()) / std::sin(a);
      const double b = std::atan((p1.z() - p0.z()) / d);
      const double x = (0 - p0.y()) / std::tan(a) + p0.x();
      const double z = ((0 - p0.y()) / std::sin(a)) * std::tan(b) + p0.z();
      return {x, 0, z};
    }
    default:
      return {};
  }
}

Archi_point side_of(const Archi_point& p0, const Archi_point& p1) {
  const int32_t c = classify_points(p0, p1);
  // An edge that lies in the plane or crosses it has no single side and gives the zero point.
  if (c != 0 && c != 2 && c != 3) return {};
  // The end farther from the plane decides, so an end lying on it cannot: y values of 0 and -3
  // give (0, -1, 0).
  const double y = std::fabs(p1.y()) < std::fabs(p0.y()) ? p0.y() : p1.y();
  return y / std::fabs(y) <= 0 ? Archi_point(0, -1, 0) : Archi_point(0, 1, 0);
}

Archi_point in_frame(const Archi_point& p, const Archi_plane& plane) {
  // Shift first, then turn: this takes the plane to y = 0, where the functions above work.
  return (p + plane.local_offset()) * plane.local_rotation();
}

}  // namespace

// ---------------------------------------------------------------- vertex

Archi_3d_vertex::Archi_3d_vertex(const Archi_3d_vertex& other, bool skip_references)
    : index_(other.index_), point_(other.point_) {
  if (!skip_references) edges_ = other.edges_;
}

void Archi_3d_vertex::remove_edge(Archi_3d_edge* edge) { erase_first(edges_, edge); }

Archi_3d_vertex& Archi_3d_vertex::operator+=(const Archi_point& v) {
  point_ += v;
  return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator-=(const Archi_point& v) {
  point_ -= v;
  return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator*=(const Archi_matrix& m) {
  point_ *= m;
  return *this;
}

// ---------------------------------------------------------------- edge

Archi_3d_edge::Archi_3d_edge(const Archi_3d_edge& other, bool skip_references)
    : index_(other.index_), value_(other.value_), flags_(other.flags_) {
  // Copies made for another body skip the links, which would point at the source body's faces and
  // vertices.
  if (skip_references) return;
  polygons_ = other.polygons_;
  vertices_ = other.vertices_;
}

void Archi_3d_edge::remove_polygon(Archi_3d_polygon* polygon) { erase_first(polygons_, polygon); }

void Archi_3d_edge::remove_vertex(Archi_3d_vertex* vertex) { erase_first(vertices_, vertex); }

namespace {

// The points of an edge's first and second vertex; the zero point for a missing one.
Archi_point first_point(const std::vector<Archi_3d_vertex*>& v) {
  return v.empty() ? Archi_point() : v[0]->point();
}
Archi_point second_point(const std::vector<Archi_3d_vertex*>& v) {
  return v.size() < 2 ? Archi_point() : v[1]->point();
}

}  // namespace

int32_t Archi_3d_edge::classify() const {
  return classify_points(first_point(vertices_), second_point(vertices_));
}

Archi_point Archi_3d_edge::get_cut_point() const {
  return cut_point(first_point(vertices_), second_point(vertices_));
}

Archi_point Archi_3d_edge::get_side() const {
  return side_of(first_point(vertices_), second_point(vertices_));
}

int32_t Archi_3d_edge::classify_in(const Archi_plane& plane) const {
  return classify_points(in_frame(first_point(vertices_), plane),
                         in_frame(second_point(vertices_), plane));
}

Archi_point Archi_3d_edge::get_cut_point_in(const Archi_plane& plane) const {
  const Archi_point local =
      cut_point(in_frame(first_point(vertices_), plane), in_frame(second_point(vertices_), plane));
  // Undoes in_frame in reverse order, turning back first and then taking the offset off again.
  return local * plane.global_rotation() - plane.local_offset();
}

Archi_point Archi_3d_edge::get_side_in(const Archi_plane& plane) const {
  // A side is a direction, so it is only turned back; adding the plane's offset would spoil it.
  return side_of(in_frame(first_point(vertices_), plane),
                 in_frame(second_point(vertices_), plane)) *
         plane.global_rotation();
}

double Archi_3d_edge::get_length() const {
  return first_point(vertices_).distance(second_point(vertices_));
}

// The change along i per unit along j, with the sign taken from j alone: from (0, 0, 0) to (3, 0,
// -4), x over z gives -0.75, and x running to -3 would give the same. Without a change along j
// beyond the band the result is 1e99, standing for an endless slope.
double Archi_3d_edge::get_slope(Archi_axis i, Archi_axis j) const {
  const Archi_point p0 = first_point(vertices_), p1 = second_point(vertices_);
  const double dj = p1[j] - p0[j];
  if (std::fabs(dj) <= band) return 1e99;
  const double slope = std::fabs(p1[i] - p0[i]) / std::fabs(dj);
  return p1[j] < p0[j] ? -slope : slope;
}

bool Archi_3d_edge::shares_vertex(const Archi_3d_edge& other) const {
  // Vertices are compared by identity, so two separate ones at the same place do not count as
  // shared, nor do those of a body and its copy.
  return first_two_meet(vertices_, other.vertices_);
}

bool Archi_3d_edge::shares_polygon(const Archi_3d_edge& other) const {
  return first_two_meet(polygons_, other.polygons_);
}

// True for the middle link of a chain: with a from vertex 1 to 2 and b from 3 to 4, the edge from
// 2 to 3 bridges them. Edges that already touch each other need no bridge and give false.
bool Archi_3d_edge::bridges(const Archi_3d_edge& a, const Archi_3d_edge& b) const {
  if (a.shares_vertex(b)) return false;
  return shares_vertex(a) && shares_vertex(b);
}

// ---------------------------------------------------------------- edge pointer

Archi_3d_vertex* Archi_3d_edge_ptr::get_origin_vertex() const {
  if (!edge_ || edge_->vertices().empty())
    throw Archi_except_badindex("Archi_3d_edge_ptr::get_origin_vertex");
  // A reversed reference swaps the two ends; on an edge with a single vertex, origin and end are
  // the same one.
  return reversed_ ? edge_->vertices().back() : edge_->vertices().front();
}

Archi_3d_vertex* Archi_3d_edge_ptr::get_end_vertex() const {
  if (!edge_ || edge_->vertices().empty())
    throw Archi_except_badindex("Archi_3d_edge_ptr::get_end_vertex");
  return reversed_ ? edge_->vertices().front() : edge_->vertices().back();
}

Archi_point Archi_3d_edge_ptr::get_origin_point() const {
  // Tested here as well so that a missing edge or vertex gives the zero point, where
  // get_origin_vertex would throw.
  if (!edge_ || edge_->vertices().empty()) return {};
  return get_origin_vertex()->point();
}

Archi_point Archi_3d_edge_ptr::get_end_point() const {
  if (!edge_ || edge_->vertices().empty()) return {};
  return get_end_vertex()->point();
}

}  // namespace Archi_frame
