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
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/geometry/arc_edge.h"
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
    // The box's corners as the edge's bounding_box stores them (x, y, z each), once boxed.
    double low[3], high[3];
    bool boxed;
    // Of a curved edge, the centre and radius its box is found from, and the lowest and highest
    // heights the box can take (ends, centre, centre less and plus the radius); not numbers when
    // one of those is not.
    double centre[3], radius;
    double reach_low, reach_high;
    // The edge it was measured on: start, end (x, y, z each) and sweep, to the bit.
    double of[7];
    // Of the sweep of[6]: kept while an edge's ends move and its sweep stays.
    Archi_arc_edge::sweep_terms terms;
  };

  // Of a closed contour. The measures of `earlier` (another revision, or none) are kept where
  // the points stand unchanged: all of them when every point does, else the arcs whose ends and
  // sweep do; with `for_area` the area's sum down to the height earlier was last asked for is
  // worked out with the range, in one pass.
  contour_measures(const Archi_path& contour, const contour_measures* earlier, bool for_area);
  // The same in place.
  void update(const Archi_path& contour, bool for_area);

  uint64_t revision() const { return revision_; }
  // Whether these measures, of another revision, are brought up to the contour as it now is
  // because only one point was handed out since: it stands as last measured, to the bit (every
  // measure is kept), or it is a straight point that moved within the height range, before and
  // after (only the sum goes, worked out again with for_area). For measures no other polygon
  // shares; false leaves them as they were, for update.
  bool stand_after_hand_out(const Archi_path& contour, bool for_area) {
    int32_t lo = 0, hi = 0;
    if (!contour.handed_out_since(revision_, lo, hi) || lo != hi ||
        points_.size() != static_cast<std::size_t>(contour.point_count()))
      return false;
    const point_bits now = bits_of(contour.point(lo));
    point_bits& was = points_[static_cast<std::size_t>(lo)];
    if (differs(now, was)) return moved_within(contour, lo, now, for_area);
    revision_ = contour.revision();
    return true;
  }
  // One per edge whose start point's sweep is not 0, ascending; the boxes only once boxed.
  const std::vector<arc>& arcs() const { return arcs_; }
  // The same with every box worked out (of the contour these measures stand for).
  const std::vector<arc>& boxed_arcs() const {
    if (!all_boxed_) box_arcs();
    return arcs_;
  }
  // The box's height range as the contour leaves it, in order.
  double low_y() const { return low_y_; }
  double high_y() const { return high_y_; }
  // The signed sum of the area down to y0: the chords' trapezoids edge by edge from edge 0, then
  // the arcs' segment terms in order. Kept for the last y0 asked (to the bit).
  double area_sum(const Archi_path& contour, double y0) const {
    if (sum_known_ && std::bit_cast<uint64_t>(y0) == std::bit_cast<uint64_t>(sum_y0_)) return sum_;
    return new_area_sum(contour, y0);
  }
  // The sum kept for the box's lower side (the area of a contour without holes), if it is kept.
  bool kept_sum(double& sum) const {
    const double y0 = high_y_ < low_y_ ? high_y_ : low_y_;
    if (!sum_known_ || std::bit_cast<uint64_t>(y0) != std::bit_cast<uint64_t>(sum_y0_))
      return false;
    sum = sum_;
    return true;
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

  double new_area_sum(const Archi_path& contour, double y0) const {
    return sum_of_terms(contour, y0, 0, 0);
  }
  // The area's sum down to y0 from the kept terms, kept as the sum: the chords' terms of the
  // edges on the points from `from` to before `to` (moved since the terms were worked out) worked
  // out again, every chord's when the terms are of another height or not kept.
  double sum_of_terms(const Archi_path& contour, double y0, int32_t from, int32_t to) const;
  // After the points from `from` to before `to` moved: with with_sum the sum down to y0 from
  // the terms brought up to them, else neither kept.
  void sum_after_move(const Archi_path& contour, int32_t from, int32_t to, bool with_sum,
                      double y0) {
    if (with_sum) {
      sum_of_terms(contour, y0, from, to);
      return;
    }
    sum_known_ = terms_known_ = false;
  }
  // Of point k, handed out alone since and now `now`, which differs from points_[k]: when the
  // contour has no sweeps and the point none, and its height lies strictly inside the range
  // before and after, the range and top stay and only the sum goes; false, leaving all, else.
  bool moved_within(const Archi_path& contour, int32_t k, const point_bits& now, bool for_area);
  static point_bits bits_of(const Archi_path_point& p) {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return {bits_pair{bits(p.x()), bits(p.y())}, bits_pair{bits(p.z()), bits(p.angle())}};
  }
  static bool differs(const point_bits& now, const point_bits& was) {
    const bits_pair d = (now.xy ^ was.xy) | (now.zs ^ was.zs);
    return (d[0] | d[1]) != 0;
  }
  // Of the points from `from` to before `to`, the first that differs from was (one per point of
  // the contour), counted from `from`; to - from when none does.
  static int32_t first_change(const Archi_path& contour, int32_t from, int32_t to,
                              const point_bits* was);
  // points_ brought up to the contour's points from `from` to before `to` (the others stand).
  void take_points(const Archi_path& contour, int32_t from, int32_t to);
  // Of a contour without sweeps, before points_ takes its points from `from` to before `to`:
  // whether those points stay without sweeps and inside the height range, before and after
  // (the range and the top then stay).
  bool range_stays(const Archi_path& contour, int32_t from, int32_t to);
  void measure_arcs(const Archi_path& contour);
  // The arc's measures from its edge, the box left for when it is asked.
  static void measure_arc(arc& m, const double (&of)[7]);
  void box_arcs() const;
  static void box_arc(arc& m);
  // Of a contour with sweeps, before points_ takes its points from `from` to before `to`: 0 when
  // one of those points' sweeps turned zero or not (nothing measured then); else the arcs on
  // them are measured again, and 2 tells that every height the range takes from them, before
  // and after, lies strictly inside it (the range stays), 1 that one may not.
  int measure_moved_arcs(const Archi_path& contour, int32_t from, int32_t to);
  // The height range from the points and the arcs' boxes.
  void run_range(const Archi_path& contour);
  // The range (and with with_sum the sum down to y0) of a contour without sweeps, in one pass;
  // false, having left both, at the first sweep.
  template <bool with_sum>
  bool straight_pass(const Archi_path& contour, double y0);

  uint64_t revision_ = 0;
  // False until the first measure: an empty points_ is not yet an empty contour's.
  bool measured_ = false;
  std::vector<point_bits> points_;
  // Boxes are worked out when first asked.
  mutable std::vector<arc> arcs_;
  mutable bool all_boxed_ = true;
  double low_y_ = 0, high_y_ = 0;
  mutable bool sum_known_ = false;
  mutable double sum_y0_ = 0, sum_ = 0;
  // The sum's terms in the order it adds them: each edge's chord trapezoid down to terms_y0_, of
  // the points as points_ holds them (while terms_known_), then each arc's segment term in step
  // with arcs_, -0.0 for an edge left straight (x + -0.0 is x, to the bit, for every x). A move
  // of a point works out two chords' terms again, and the sum runs over values side by side.
  mutable std::vector<double> chord_terms_;
  mutable bool terms_known_ = false;
  mutable double terms_y0_ = 0;
  std::vector<double> segment_terms_;
  int32_t top_ = -1;
  mutable uint32_t orientation_ = 3;
};

}  // namespace Archi_frame
