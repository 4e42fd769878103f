#include "framework/geometry/contour_measures.h"

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/contour_run.h"
#include "framework/geometry/rect.h"

namespace Archi_frame {

contour_measures::contour_measures(const Archi_path& contour) : revision_(contour.revision()) {
  int32_t n = contour.point_count();
  for (int32_t i = 0; i < n; ++i) {
    const Archi_path_point& a = contour.point(i);
    if (a.angle() == 0.0) continue;
    Archi_arc_edge e(a, contour.point(i + 1 < n ? i + 1 : 0), a.angle());
    Archi_rect box = e.bounding_box();
    Archi_point low = box.min_corner(), high = box.max_corner();
    arcs_.push_back({i, e.length(), {low.x(), low.y(), low.z()}, {high.x(), high.y(), high.z()}});
    if (e.is_curved())
      segment_terms_.push_back(e.angle() > 0.0 ? -e.segment_area() : e.segment_area());
  }
  if (n < 2) return;
  height_run run;
  const arc* next = arcs_.data();
  run_contour(
      contour,
      [&next](const double*& low, const double*& high) {
        low = next->low;
        high = next->high;
        ++next;
      },
      run);
  low_y_ = run.y.lo;
  high_y_ = run.y.hi;
}

}  // namespace Archi_frame
