#pragma once
// The plain forms of the vertex look-ups: the shared vertex of two paths and the reading back of
// a host polygon record with the unique flag, each by a scan per point. The oracle of the forms
// that look vertices up by their rounded coordinates.

#include <memory>

#include "framework/base/handle_view.h"
#include "framework/geometry/path.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/polygon_host.h"

namespace plain {

using namespace Archi_frame;

inline int32_t find_shared_vertex(const Archi_path& path, const Archi_path& other, int32_t offset,
                                  bool crossing_only) {
  int32_t n = path.point_count();
  for (int32_t k = 0; k < n; ++k) {
    int32_t m = path.vertex_index(k + offset);
    const Archi_point& p = path.point(m);
    for (int32_t j = 0; j < other.point_count(); ++j) {
      if (!(p == static_cast<const Archi_point&>(other.point(j)))) continue;
      if (!crossing_only) return m;
      int32_t r = other.find_point(p);
      if (!other.touches_at(path, m, r)) return m;
    }
  }
  return -1;
}

inline Archi_polygon read_polygon(const Polygon2DData& data) {
  namespace pd = host::polygon2d;
  namespace pa = host::polygon2d_arc;
  Archi_polygon out(false, 5);
  const Archi_handle_view vertices(data.get<pd::vertices>(), sizeof(host_coord)),
      arcs(data.get<pd::arcs>(), pa::size), ends(data.get<pd::contour_ends>(), sizeof(int32_t));
  const int64_t arc_count = data.get<pd::arc_count>(),
                contour_count = data.get<pd::contour_count>();
  int64_t run = 1, previous_end = 0;
  for (int64_t c = 1; c <= contour_count; ++c) {
    int32_t end;
    if (!ends.copy(c, &end)) break;
    auto hole = c == 1 ? nullptr : std::make_unique<Archi_polygon>(true, 5);
    Archi_polygon& target = c == 1 ? out : *hole;
    for (int64_t k = previous_end + 1; k < end; ++k) {
      host_coord at;
      if (!vertices.copy(k, at.bytes)) break;
      double sweep = 0.0;
      const unsigned char* r = run <= arc_count ? arcs.entry(run) : nullptr;
      if (r && host::read<pa::begin>(r) == k) {
        sweep = host::read<pa::angle>(r);
        ++run;
      }
      target.add_path_point(Archi_path_point(Archi_point(at.x(), at.y(), 0.0), sweep, 0), -1, true);
    }
    if (hole) out.add_hole(std::move(hole));
    previous_end = end;
  }
  return out;
}

}  // namespace plain
