#pragma once
// contour_measures: what a contour's box, area, length and orientation take from its edges, kept
// per revision of the contour: the values of the edges that carry a sweep, each of which needs its
// centre, radius and the polar angles of its ends (a tangent, a sine, two arc tangents), the
// height range the area sums down to, the area's sum itself for the last height asked, and the
// orientation once it is worked out. A contour's
// measures are asked again and again while it stays the same, and a change of the contour mostly
// leaves most of its edges as they were: brought up to a new revision, the measures keep every
// arc whose ends and sweep are the same to the bit. Every value is the edge's own
// (Archi_arc_edge's bounding_box, length, segment_area), the range is the box's as it grows point
// by point (contour_run.h) and the sum is added in the rule's order, so what is read from here is
// what the edge-by-edge forms work out, to the bit. A contour handed out for writing is often
// left as it was: when every point stands as last measured, to the bit, every measure is kept.

#include <bit>
#include <cstdint>
#include <vector>

#include "framework/geometry/path.h"

namespace Archi_frame {

class contour_measures {
 public:
  struct arc {
    int32_t edge;
    // Whether the area takes a segment for it: a sweep that rounds to 0, or one over coincident
    // ends, leaves an edge straight.
    bool curved;
    double length;
    // The segment between chord and arc as the area adds it: taken off for a positive sweep
    // (x - y is x + -y, to the bit).
    double segment_term;
    // The box's corners as the edge's bounding_box stores them (x, y, z each).
    double low[3], high[3];
    // The edge it was measured on: start, end (x, y, z each) and sweep, to the bit.
    double of[7];
  };

  // Of a closed contour. The measures of `earlier` (another revision, or none) are kept where
  // the points stand unchanged: all of them when every point does, else the arcs whose ends and
  // sweep do; with `for_area` the area's sum down to the height earlier was last asked for is
  // worked out with the range, in one pass.
  contour_measures(const Archi_path& contour, const contour_measures* earlier, bool for_area);
  // The same in place.
  void update(const Archi_path& contour, bool for_area);

  uint64_t revision() const { return revision_; }
  // One per edge whose start point's sweep is not 0, ascending.
  const std::vector<arc>& arcs() const { return arcs_; }
  // The box's height range as the contour leaves it, in order.
  double low_y() const { return low_y_; }
  double high_y() const { return high_y_; }
  // The signed sum of the area down to y0: the chords' trapezoids edge by edge from edge 0, then
  // the arcs' segment terms in order. Kept for the last y0 asked (to the bit).
  double area_sum(const Archi_path& contour, double y0) const {
    if (sum_known_ && std::bit_cast<uint64_t>(y0) == std::bit_cast<uint64_t>(sum_y0_)) return sum_;
    return new_area_sum(contour, y0);
  }
  // Of a contour without sweeps, the first of its highest points (as the edges' boxes find the
  // top); -1 for a contour with sweeps.
  int32_t straight_top() const { return top_; }
  // The orientation code once the polygon has worked it out for this revision, else 3.
  uint32_t orientation() const { return orientation_; }
  void keep_orientation(uint32_t code) const { orientation_ = code; }

 private:
  // Each point's position and sweep, to the bit, as last measured: (x, y) and (z, sweep), each
  // pair compared in one step.
  using bits_pair = uint64_t __attribute__((vector_size(16)));
  struct point_bits {
    bits_pair xy, zs;
  };

  double new_area_sum(const Archi_path& contour, double y0) const;
  static point_bits bits_of(const Archi_path_point& p);
  static bool differs(const point_bits& now, const point_bits& was) {
    const bits_pair d = (now.xy ^ was.xy) | (now.zs ^ was.zs);
    return (d[0] | d[1]) != 0;
  }
  // Of the points from `from` to before `to`, the first that differs from was (one per point of
  // the contour), counted from `from`; to - from when none does.
  static int32_t first_change(const Archi_path& contour, int32_t from, int32_t to,
                              const point_bits* was);
  // points_ brought up to the contour from point `from` on.
  void take_points(const Archi_path& contour, int32_t from);
  void measure_arcs(const Archi_path& contour);
  // The range (and with with_sum the sum down to y0) of a contour without sweeps, in one pass;
  // false, having left both, at the first sweep.
  template <bool with_sum>
  bool straight_pass(const Archi_path& contour, double y0);

  uint64_t revision_ = 0;
  // False until the first measure: an empty points_ is not yet an empty contour's.
  bool measured_ = false;
  std::vector<point_bits> points_;
  std::vector<arc> arcs_;
  double low_y_ = 0, high_y_ = 0;
  mutable bool sum_known_ = false;
  mutable double sum_y0_ = 0, sum_ = 0;
  int32_t top_ = -1;
  mutable uint32_t orientation_ = 3;
};

}  // namespace Archi_frame
