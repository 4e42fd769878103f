/*
 * Turns plan polygons into rows of a covering's array parameters. write_edges writes the outline
 * and collects its edges in a vector; write_coords then looks up each vertex in such a vector
 * through edge_reference, so both must use the same frame. Arrays are sized from contour_rows
 * before any cell is written, and one row counter runs on by reference through outline and holes,
 * so the sizing and the loops must change together.
 */
#include "Src/column/outline_params.h"

#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rect.h"
#include "framework/library/parameter_memo.h"

namespace coverings {
namespace {

constexpr const char* edges_param = "ac_edges";
constexpr const char* angles_param = "ac_edge_ang";
constexpr const char* box_param = "ac_bound_box";
constexpr const char* coords_param = "ac_coords";
// Stored edge starts are matched at 6 digits, points inside an edge at 2.
constexpr uint32_t start_digits = 6;
constexpr uint32_t inside_digits = 2;
constexpr uint32_t counterclockwise = 2;
constexpr uint32_t clockwise = 1;

// Leaves row just past the contour's closing row. Closing rows add nothing to edges, so edge
// numbers and rows drift apart: after a four-edge outline, the first hole edge is edge 5 but sits
// in the sixth row.
void edge_rows(Archi_parameter_memo& covering, const Archi_polygon& contour, int32_t& row,
               std::vector<Archi_arc_edge>& edges) {
  const int32_t n = contour.edge_count();
  for (int32_t i = 0; i < n; ++i, ++row) {
    const Archi_arc_edge e = contour.get_edge(i);
    edges.push_back(e);
    covering.set_length_param(edges_param, e.start().x(), row, 0, false);
    covering.set_length_param(edges_param, e.start().y(), row, 1, false);
    covering.set_length_param(edges_param, edge_row, row, 2, false);
    covering.set_angle_param(angles_param, e.angle(), row, 0, false);
  }
  // An empty contour has no first vertex to repeat.
  if (!contour.not_empty()) return;
  const Archi_point& first = contour.get_vertex(0);
  covering.set_length_param(edges_param, first.x(), row, 0, false);
  covering.set_length_param(edges_param, first.y(), row, 1, false);
  covering.set_length_param(edges_param, closing_row, row, 2, false);
  covering.set_angle_param(angles_param, 0.0, row, 0, false);
  ++row;
}

// The marker goes into column 2, where vertex rows hold 0 or 1, so a negative value there is
// enough to recognise a closing row.
void vertex_rows(Archi_parameter_memo& covering, const Archi_polygon& contour, double marker,
                 int32_t& row, const std::vector<Archi_arc_edge>& edges) {
  const int32_t n = contour.vertex_count();
  for (int32_t i = 0; i < n; ++i, ++row) {
    const Archi_point& p = contour.get_vertex(i);
    const edge_ref ref = edge_reference(edges, p);
    covering.set_length_param(coords_param, p.x(), row, 0, false);
    covering.set_length_param(coords_param, p.y(), row, 1, false);
    covering.set_length_param(coords_param, ref.at_vertex, row, 2, false);
    covering.set_length_param(coords_param, ref.edge, row, 3, false);
  }
  if (n == 0) return;
  const Archi_point& first = contour.get_vertex(0);
  covering.set_length_param(coords_param, first.x(), row, 0, false);
  covering.set_length_param(coords_param, first.y(), row, 1, false);
  covering.set_length_param(coords_param, marker, row, 2, false);
  ++row;
}

}  // namespace

// A four-vertex outline with one three-vertex hole needs 7 + 1 + 1 = 9 rows. Using this for edges
// too relies on a contour having as many edges as vertices.
int32_t contour_rows(const Archi_polygon& polygon) {
  return polygon.vertex_count(Archi_polygon::all_contours) + polygon.hole_count() + 1;
}

void write_edges(Archi_parameter_memo& covering, Archi_polygon& polygon,
                 std::vector<Archi_arc_edge>& edges) {
  // Edge numbers are positions in this vector, so leftovers from an earlier polygon would shift
  // them all.
  edges.clear();
  const int32_t rows = contour_rows(polygon);
  covering.resize(edges_param, rows, 3);
  covering.resize(angles_param, rows, 1);
  // Orientation is fixed before the edges are read, because reversing a contour changes their
  // starts, order and sweeps.
  polygon.set_orientation(counterclockwise);
  int32_t row = 0;
  edge_rows(covering, polygon, row, edges);
  // Holes are numbered from 1, so the last one equals the count.
  for (int32_t h = 1; h <= polygon.hole_count(); ++h) {
    Archi_polygon& hole = polygon.get_hole(h);
    hole.set_orientation(clockwise);
    edge_rows(covering, hole, row, edges);
  }
}

void write_bound_box(Archi_parameter_memo& covering, const Archi_rect& box) {
  covering.resize(box_param, 2, 2);
  covering.set_length_param(box_param, box.min_corner().x(), 0, 0, false);
  covering.set_length_param(box_param, box.min_corner().y(), 0, 1, false);
  covering.set_length_param(box_param, box.max_corner().x(), 1, 0, false);
  covering.set_length_param(box_param, box.max_corner().y(), 1, 1, false);
}

// The move must precede the turn, which is about the new zero point. With origin (10, 5) and a
// quarter turn counterclockwise, (10, 7) becomes (0, 2) and then (2, 0).
bool to_host_frame(Archi_poly_collection& polygons, const Archi_point& origin, double angle) {
  const Archi_point centre(0, 0, 0);
  for (int32_t i = 0; i < polygons.count(); ++i) {
    Archi_polygon* p = polygons[i];
    if (!p) return false;
    *p -= origin;
    *p = p->rotated(centre, -angle);
  }
  return true;
}

// All starts are tried before any inside test. A corner ends one edge and starts the next, so a
// single pass could name the earlier one; where edge 2 of a square starts, the answer is (2, 1).
edge_ref edge_reference(const std::vector<Archi_arc_edge>& edges, const Archi_point& p) {
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (p.equal_2d(edges[i].start(), start_digits)) return {int32_t(i + 1), 1};
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (edges[i].contains(p, false, inside_digits)) return {int32_t(i + 1), 0};
  // Edge number 0 belongs to no stored edge, so it marks a point that matched nothing.
  return {0, 1};
}

void write_coords(Archi_parameter_memo& covering, Archi_poly_collection& polygons,
                  const std::vector<Archi_arc_edge>& edges) {
  // Missing polygons are skipped both here and in the writing loop, which keeps the row total
  // equal to the rows written.
  int32_t rows = 0;
  for (int32_t i = 0; i < polygons.count(); ++i)
    if (const Archi_polygon* p = polygons[i]) rows += contour_rows(*p);
  covering.resize(coords_param, rows, 4);
  int32_t row = 0;
  for (int32_t i = 0; i < polygons.count(); ++i)
    if (Archi_polygon* p = polygons[i]) write_polygon_coords(covering, *p, row, edges);
}

void write_polygon_coords(Archi_parameter_memo& covering, Archi_polygon& polygon, int32_t& row,
                          const std::vector<Archi_arc_edge>& edges) {
  polygon.set_orientation(counterclockwise);
  const int32_t holes = polygon.hole_count();
  // With two holes the closing rows read -1, -1, -2; without holes the outline's own row already
  // carries -2.
  vertex_rows(covering, polygon, holes > 0 ? more_contours : last_contour, row, edges);
  for (int32_t h = 1; h <= holes; ++h) {
    Archi_polygon& hole = polygon.get_hole(h);
    hole.set_orientation(clockwise);
    vertex_rows(covering, hole, h < holes ? more_contours : last_contour, row, edges);
  }
}

}  // namespace coverings
