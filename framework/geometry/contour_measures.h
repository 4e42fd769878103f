#pragma once
// contour_measures: what a contour's box, area and length take from its edges, worked out once
// per revision of the contour: the values of the edges that carry a sweep, each of which needs
// its centre, radius and the polar angles of its ends (a tangent, a sine, two arc tangents), and
// the height range the area sums down to. A contour's measures are asked again and again while it
// stays the same. Every value is the edge's own (Archi_arc_edge's bounding_box, length,
// segment_area) and the range is the box's as it grows point by point (contour_run.h), so what
// is read from here is what the edge-by-edge forms work out, to the bit.

#include <cstdint>
#include <vector>

#include "framework/geometry/path.h"

namespace Archi_frame {

class contour_measures {
 public:
  struct arc {
    int32_t edge;
    double length;
    // The box's corners as the edge's bounding_box stores them (x, y, z each).
    double low[3], high[3];
  };

  // Of a closed contour of at least two points.
  explicit contour_measures(const Archi_path& contour);

  uint64_t revision() const { return revision_; }
  // One per edge whose start point's sweep is not 0, ascending.
  const std::vector<arc>& arcs() const { return arcs_; }
  // What the area adds for each curved edge, in order: the segment between chord and arc, taken
  // off for a positive sweep (x - y is x + -y, to the bit). A sweep that rounds to 0, or one over
  // coincident ends, leaves an edge straight.
  const std::vector<double>& segment_terms() const { return segment_terms_; }
  // The box's height range as the contour leaves it, in order.
  double low_y() const { return low_y_; }
  double high_y() const { return high_y_; }

 private:
  uint64_t revision_;
  std::vector<arc> arcs_;
  std::vector<double> segment_terms_;
  double low_y_ = 0, high_y_ = 0;
};

}  // namespace Archi_frame
