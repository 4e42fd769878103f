#pragma once
// contour_index: what a polygon's point tests need of its outer contour, worked out once per
// revision of the contour. Each edge gets a box that holds every point the edge can answer for:
// the points its on-edge test (6 digits, 5 across a straight edge, with the polar form's bands)
// can take for lying on it, and every height and abscissa its count of ray crossings reads (an
// arc's extremes). The edges are filed by height in bands, so that a point meets only the
// edges whose boxes reach its height; a point outside every box lies on no edge and its ray
// crosses the contour an even number of times. Every answer is the one the plain scan over all
// edges gives: the edges left out answer false and count no crossing.

#include <cstdint>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

class Archi_polygon;

class contour_index {
 public:
  struct box {
    double x0, y0, x1, y1;
  };
  // The box of every point the edge's on-edge test, its ray crossings and its meeting points
  // with other edges can reach.
  static box reach_of(const Archi_arc_edge& e);
  // reach_of of the straight edge from s to f, without building it.
  static box chord_reach_of(const Archi_point& s, const Archi_point& f);
  // The box beyond which no point of another polygon can lie in or on p's outer contour, nor
  // meet it: its edges' boxes (a contour without edges, its vertices), widened by 1e-3.
  static box reach_of(const Archi_polygon& p);
  static bool meet(const box& a, const box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
  }

  // Of a closed contour; `orientation` is what the polygon's orientation computed for it, or
  // none when that failed (Bad_line).
  contour_index(const Archi_path& contour, bool orientation_fails);

  uint64_t revision() const { return revision_; }
  // The union of the edges' boxes; empty (x0 > x1) without edges.
  const box& extent() const { return all_; }
  bool orientation_fails() const { return orientation_fails_; }
  // Whether p lies on an edge (Archi_path::contains).
  bool on_contour(const Archi_path& contour, const Archi_point& p) const;
  // Whether the crossings of the ray from p toward +x are odd (region_holds).
  bool region_holds(const Archi_path& contour, const Archi_point& p) const;
  // The edges whose boxes meet the box, in index order, appended.
  void edges_near(const box& b, std::vector<int32_t>& out) const;
  // Edge i's box, 0 <= i < the edge count.
  const box& box_of(int32_t i) const { return boxes_[static_cast<size_t>(i)]; }

 public:
  // Whether p lies outside every edge's box: on no edge, and its ray crosses the contour an
  // even number of times.
  bool outside(const Archi_point& p) const {
    return !(p.x() >= all_.x0 && p.x() <= all_.x1 && p.y() >= all_.y0 && p.y() <= all_.y1);
  }

 private:
  // The band of height y: the first below the boxes, the last above them.
  int32_t band_of(double y) const {
    if (bands_ <= 1) return 0;
    double t = (y - all_.y0) / band_height_;
    if (!(t >= 0)) return 0;
    if (t >= bands_) return bands_ - 1;
    // std::min on values: its reference would go through memory.
    int32_t k = static_cast<int32_t>(t);
    return bands_ - 1 < k ? bands_ - 1 : k;
  }

  uint64_t revision_;
  bool orientation_fails_;
  std::vector<box> boxes_;         // per edge
  std::vector<int32_t> bands_of_;  // per edge: the first band its box reaches
  box all_{0, 0, 0, 0};
  double band_height_ = 1;
  int32_t bands_ = 0;
  // The edges of band k are entries_[first_[k]] .. entries_[first_[k + 1]] - 1, ascending.
  std::vector<int32_t> first_, entries_;
};

}  // namespace Archi_frame
