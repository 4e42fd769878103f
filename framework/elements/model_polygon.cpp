// The faces of a 3D body: their edge references, the merge of two faces along a shared edge, and
// the face laid into the plan or unfolded flat.
#include <cmath>

#include "framework/elements/model_parts.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounded_point_index.h"

namespace Archi_frame {
namespace {

// A contour's points so far, for the duplicate refusal: the same answers as a scan of it.
rounded_point_index points_of(const Archi_polygon& polygon) {
  rounded_point_index seen(std::size_t(polygon.vertex_count()));
  for (int32_t i = 0; i < polygon.contour().point_count(); ++i)
    seen.insert(polygon.contour().point(i));
  return seen;
}

// insert answers false for a point seen already holds, so every vertex must be added through here
// for the refusal to work.
void add_unique(Archi_polygon& polygon, rounded_point_index& seen, const Archi_point& p) {
  if (seen.insert(p)) polygon.add_vertex(p);
}

}  // namespace

Archi_3d_polygon::Archi_3d_polygon(const Archi_3d_polygon& other, bool skip_edges)
    : index_(other.index_),
      value_(other.value_),
      material_index_(other.material_index_),
      material_(other.material_),
      normal_(other.normal_) {
  if (!skip_edges) edge_ptrs_ = other.edge_ptrs_;
}

Archi_3d_polygon& Archi_3d_polygon::operator=(const Archi_3d_polygon& other) {
  if (this == &other) return *this;
  index_ = other.index_;
  value_ = other.value_;
  material_index_ = other.material_index_;
  material_ = other.material_;
  normal_ = other.normal_;
  edge_ptrs_ = other.edge_ptrs_;
  return *this;
}

void Archi_3d_polygon::remove_edge(const Archi_3d_edge* edge) {
  for (auto it = edge_ptrs_.begin(); it != edge_ptrs_.end(); ++it)
    if (it->edge() == edge) {
      // The erase invalidates the iterator, so the loop has to end here; a further pointer to the
      // same edge stays.
      edge_ptrs_.erase(it);
      return;
    }
}

bool Archi_3d_polygon::has_edge(const Archi_3d_edge* edge) const {
  for (const auto& e : edge_ptrs_)
    if (e.edge() == edge) return true;
  return false;
}

bool Archi_3d_polygon::shares_edge(const Archi_3d_polygon& other) const {
  for (const auto& e : edge_ptrs_)
    if (other.has_edge(e.edge())) return true;
  return false;
}

bool Archi_3d_polygon::merge(const Archi_3d_polygon& other, Archi_3d_polygon& out) const {
  out = Archi_3d_polygon(*this, true);
  const auto& mine = edge_ptrs_;
  const auto& theirs = other.edge_ptrs_;
  for (std::size_t i = 0; i < mine.size(); ++i)
    for (std::size_t j = 0; j < theirs.size(); ++j) {
      if (mine[i] != theirs[j]) continue;
      // The other face's list takes the place of the shared edge, starting behind that edge and
      // wrapping round. With mine a b c and theirs d b e, i and j are 1 and out gets a, e, d, c.
      // The reversed flags are copied as they are, so the joined walk is connected only when the
      // two faces run the shared edge in opposite directions.
      for (std::size_t k = 0; k < i; ++k) out.add_edge_ptr(mine[k]);
      for (std::size_t k = j + 1; k < theirs.size(); ++k) out.add_edge_ptr(theirs[k]);
      for (std::size_t k = 0; k < j; ++k) out.add_edge_ptr(theirs[k]);
      for (std::size_t k = i + 1; k < mine.size(); ++k) out.add_edge_ptr(mine[k]);
      return true;
    }
  return false;
}

bool Archi_3d_polygon::plan_contours(Archi_polygon& out) const {
  Archi_polygon* building = &out;
  std::unique_ptr<Archi_polygon> hole;
  rounded_point_index seen = points_of(out);
  bool marked = false;
  Archi_point mark;
  for (const auto& e : edge_ptrs_) {
    Archi_point origin = e.get_origin_point();
    if (!marked) {
      // The mark is taken before z is set to 0, because it is compared with end points that still
      // have theirs.
      mark = origin;
      marked = true;
    }
    origin.z() = 0;
    add_unique(*building, seen, origin);
    if (e.get_end_point() == mark) {
      // hole is still null when the first contour closes, since that one went straight into out. A
      // new hole is opened after each closing and reaches out only if later edges close it too.
      if (hole) out.add_hole(std::move(hole));
      hole = std::make_unique<Archi_polygon>(true, 5);
      building = hole.get();
      seen.clear();
      marked = false;
    }
  }
  return true;  // an unfinished hole goes with its owner
}

bool Archi_3d_polygon::project_outline(Archi_polygon& out, const Archi_point& reference) const {
  const std::size_t n = edge_ptrs_.size();
  std::size_t start = 0;
  double nearest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = (edge_ptrs_[i].get_origin_point() - reference).length();
    if (i == 0 || d < nearest) {
      nearest = d;
      start = i;
    }
  }
  rounded_point_index seen = points_of(out);
  Archi_point p, direction;
  double sign = 1;
  const Archi_point zero;
  // p sums the edge runs from (0, 0); the starting vertex comes in last, when the walk returns to
  // it. A face 4 long and 3 high gives (4, 0), (4, 3), (0, 3), (0, 0).
  for (std::size_t k = 0; k < n; ++k) {
    const Archi_3d_edge_ptr& e = edge_ptrs_[(start + k) % n];
    const Archi_point run = e.get_end_point() - e.get_origin_point();
    const double h = std::sqrt(run.x() * run.x() + run.y() * run.y());
    if (h > 0) {
      const Archi_point u = run.unit_2d();
      if (direction == zero) {
        direction = u;
      } else {
        // h has no sign, so turning back is found by comparing with the last horizontal direction.
        // In that face the third edge runs against the first, sign becomes -1 and x falls from 4
        // to 0.
        if (u.projection(direction).unit_2d() != direction) sign = -sign;
        direction = u;
      }
    }
    p = p + Archi_point(h * sign, run.z(), 0);
    add_unique(out, seen, p);
  }
  return out.not_empty();
}

}  // namespace Archi_frame
