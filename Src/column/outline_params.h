// The array parameters that carry a host's plan shape into its covering, in the covering's own
// frame: "ac_edges" and "ac_edge_ang" (the outline's edges, then each hole's, one closing row per
// contour), "ac_bound_box" (minimum and maximum corner) and "ac_coords" (the vertices of a set of
// polygons, each tagged with the outline edge it starts or lies on).
#pragma once
#include <cstdint>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/point.h"

namespace Archi_frame {
class Archi_parameter_memo;
class Archi_poly_collection;
class Archi_polygon;
class Archi_rect;
}  // namespace Archi_frame

namespace coverings {

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_parameter_memo;
using Archi_frame::Archi_point;
using Archi_frame::Archi_poly_collection;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_rect;

// Marker of an edge row of "ac_edges", and of the closing row of each contour.
constexpr double edge_row = 1.0;
constexpr double closing_row = -1.0;
// Column 2 of a closing row of "ac_coords": another contour of the polygon follows, or none.
constexpr double more_contours = -1.0;
constexpr double last_contour = -2.0;

// Rows of one polygon in "ac_edges" and "ac_coords": every vertex, one closing row per contour.
int32_t contour_rows(const Archi_polygon& polygon);

// Rewrites `edges` with the outline's edges (orientation 2), then each hole's (orientation 1),
// and writes them as rows of "ac_edges" (start x, start y, 1.0) and "ac_edge_ang" (sweep),
// each contour closed by a row repeating its first vertex with -1.0 and angle 0.0. The polygon's
// contours are reoriented in place.
void write_edges(Archi_parameter_memo& covering, Archi_polygon& polygon,
                 std::vector<Archi_arc_edge>& edges);
// "ac_bound_box": 2 x 2, row 0 the minimum corner, row 1 the maximum.
void write_bound_box(Archi_parameter_memo& covering, const Archi_rect& box);
// Each polygon moved by minus the origin, then turned about (0, 0, 0) by minus the angle; false
// at the first missing polygon (the ones before it stay moved).
bool to_host_frame(Archi_poly_collection& polygons, const Archi_point& origin, double angle);

// Where a point stands on the stored edges: the number (from 1) of the first edge it starts,
// with the at-vertex flag 1; else of the first edge that holds it inside, flag 0; else (0, 1).
struct edge_ref {
  int32_t edge;
  int32_t at_vertex;
};
edge_ref edge_reference(const std::vector<Archi_arc_edge>& edges, const Archi_point& p);

// "ac_coords": rows x 4 for the whole collection, then each polygon's rows in order.
void write_coords(Archi_parameter_memo& covering, Archi_poly_collection& polygons,
                  const std::vector<Archi_arc_edge>& edges);
// One polygon's rows from `row` on: each vertex (x, y, at-vertex flag, edge number), each
// contour closed by its first vertex with -1 (more follow) or -2 (the polygon's last contour).
void write_polygon_coords(Archi_parameter_memo& covering, Archi_polygon& polygon, int32_t& row,
                          const std::vector<Archi_arc_edge>& edges);

}  // namespace coverings
