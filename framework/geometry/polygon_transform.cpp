// Moves, transforms and clean-up of a polygon.

#include <cmath>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame {

Archi_polygon& Archi_polygon::operator+=(const Archi_point& v) {
  for (auto& h : holes_) *h += v;
  contour_ += v;
  return *this;
}

Archi_polygon& Archi_polygon::operator-=(const Archi_point& v) {
  for (auto& h : holes_) *h -= v;
  contour_ -= v;
  return *this;
}

Archi_polygon& Archi_polygon::operator*=(const Archi_matrix& m) {
  for (auto& h : holes_) *h *= m;
  contour_ *= m;
  // A matrix may mirror: the sense has to be found again.
  orientation_ = 0;
  return *this;
}

Archi_polygon Archi_polygon::operator+(const Archi_point& v) const {
  Archi_polygon p(*this);
  p += v;
  return p;
}

Archi_polygon Archi_polygon::operator-(const Archi_point& v) const {
  Archi_polygon p(*this);
  p -= v;
  return p;
}

Archi_polygon Archi_polygon::operator*(const Archi_matrix& m) const {
  Archi_polygon p(*this);
  p *= m;
  return p;
}

Archi_polygon Archi_polygon::rotated(const Archi_point& centre, double a) const {
  Archi_polygon p(*this);
  p -= centre;
  p *= Archi_matrix::rotation(-a);
  p += centre;
  return p;
}

void Archi_polygon::round(uint32_t digits) {
  for (auto& h : holes_) h->round(digits);
  contour_.round(digits);
}

void Archi_polygon::flatten() {
  contour_.flatten();
  for (auto& h : holes_) h->flatten();
}

void Archi_polygon::set_z(double z) {
  for (int32_t i = 0; i < contour_.point_count(); ++i) contour_[i]->z() = z;
  for (auto& h : holes_) h->set_z(z);
}

void Archi_polygon::rotate_start(int32_t k) { contour_.rotate_start(k); }

namespace {

// Whether the edge from a to b with a's sweep is straight, without building it when the sweep
// is 0.
bool straight_edge(const Archi_path_point& a, const Archi_path_point& b) {
  return a.angle() == 0.0 || Archi_arc_edge(a, b, a.angle()).is_straight();
}

double edge_length(const Archi_path_point& a, const Archi_path_point& b) {
  if (a.angle() != 0.0) return Archi_arc_edge(a, b, a.angle()).length();
  double dx = b.x() - a.x(), dy = b.y() - a.y();
  return std::sqrt(dx * dx + dy * dy);
}

// Both clean-ups remove vertices one at a time, each test seeing the contour as the removals
// before it left it: the vertex before is the last one kept (or, for the first vertex, the
// last of the contour), the vertex after is the next one not yet looked at (or, for the last
// vertex, the first one kept); the removals stop when one vertex is left. One pass that keeps
// that view gives the same vertices. `goes` (before, vertex, after) says whether a vertex goes.
template <class Goes>
void remove_in_one_pass(Archi_path& c, Goes goes) {
  int32_t n = c.point_count();
  if (n < 2) return;
  std::vector<char> keep(static_cast<size_t>(n), 1);
  // Of the vertices kept so far only the first, the last and their count are read.
  int32_t kept = 0, first_kept = -1, last_kept = -1;
  for (int32_t j = 0; j < n; ++j) {
    if (kept + n - j < 2) break;
    const Archi_path_point& prev = c.point(kept == 0 ? n - 1 : last_kept);
    const Archi_path_point& next = c.point(j + 1 < n ? j + 1 : first_kept);
    if (goes(prev, c.point(j), next)) {
      keep[static_cast<size_t>(j)] = 0;
    } else {
      if (kept++ == 0) first_kept = j;
      last_kept = j;
    }
  }
  c.keep_flagged(keep);
}

}  // namespace

void Archi_polygon::remove_collinear() {
  remove_in_one_pass(contour_, [](const Archi_path_point& prev, const Archi_path_point& cur,
                                  const Archi_path_point& next) {
    return straight_edge(prev, cur) && straight_edge(cur, next) &&
           Archi_segment::parallel_steps(cur.x() - prev.x(), cur.y() - prev.y(), next.x() - cur.x(),
                                         next.y() - cur.y());
  });
}

void Archi_polygon::remove_short_edges(uint32_t digits) {
  double shortest = std::pow(10.0, -static_cast<double>(digits));
  remove_in_one_pass(
      contour_, [&](const Archi_path_point&, const Archi_path_point& cur,
                    const Archi_path_point& next) { return shortest > edge_length(cur, next); });
}

}  // namespace Archi_frame
