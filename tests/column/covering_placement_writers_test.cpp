// The array parameters that carry a host's outline and polygons into its covering's frame:
// "ac_edges", "ac_edge_ang", "ac_bound_box" and "ac_coords", written into a covering object
// whose library part declares them.
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "Src/column/outline_params.h"
#include "framework/elements/memo_release.h"
#include "framework/geometry/path.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "library/placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;

// The block is zero-filled with eight bytes per cell, so a 1 x 3 array takes 24 bytes. The
// dimensions in the record and the size of the block must agree.
hostsim::stored_parameter array(uint32_t type, const std::string& name, int32_t rows,
                                int32_t columns) {
  hostsim::stored_parameter p = parameter(type, name, 0);
  p.record.set<host::parameter::type_modifier>(host::parameter::array_modifier);
  p.record.set<host::parameter::rows>(rows);
  p.record.set<host::parameter::columns>(columns);
  p.array_data.assign(std::size_t(8 * rows * columns), 0);
  p.has_array = true;
  return p;
}

constexpr uint32_t length_type = 2, angle_type = 3;

// With x0 < x1 and y0 < y1 the corners run counterclockwise from (x0, y0). The path is closed by
// its flag, so the first corner is not repeated.
Archi_polygon square(double x0, double y0, double x1, double y1, bool hole = false) {
  return Archi_polygon(Archi_path({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, true),
                       hole);
}
// The outline is taken by value and the hole is copied, so the caller's polygons stay as they were
// and calls can be nested to add several holes.
Archi_polygon with_hole(Archi_polygon outline, const Archi_polygon& hole) {
  outline.add_hole(std::make_unique<Archi_polygon>(hole));
  return outline;
}

struct row {
  double x, y, marker;
};

class covering_placement_writers : public placed_part_fixture {
 protected:
  void SetUp() override {
    placed_part_fixture::SetUp();
    // The parameters are declared before the covering is created from the part. They start with a
    // single row, so the writers have to resize them to fit their data.
    lib::find(general_object)->parameters = {
        array(length_type, "ac_edges", 1, 3), array(angle_type, "ac_edge_ang", 1, 1),
        array(length_type, "ac_bound_box", 1, 1), array(length_type, "ac_coords", 1, 4)};
    host::element_record record;
    record.set<host::element_header::type>(host::object::type);
    host::element_memo_record memo;
    ASSERT_EQ(host_element_get_defaults(record.data(), memo.data()), host::no_error);
    covering_ = std::make_unique<Archi_object>(record, memo, &plan_);
    release_memo(memo);
    ASSERT_TRUE(covering_->loaded());
  }
  void TearDown() override {
    // The covering was built on plan_, so it goes before the base fixture is torn down.
    covering_.reset();
    placed_part_fixture::TearDown();
  }
  // Reads columns 0 and 1 as x and y and the given column as the marker. The row count comes from
  // the covering itself, so surplus rows left by a writer would appear in the result.
  std::vector<row> rows_of(const char* name, int32_t marker_column) {
    std::vector<row> out;
    for (int32_t r = 0; r < covering_->rows(name); ++r)
      out.push_back({covering_->get_length_param(name, r, 0),
                     covering_->get_length_param(name, r, 1),
                     covering_->get_length_param(name, r, marker_column)});
    return out;
  }
  Archi_object& covering() { return *covering_; }

 private:
  std::unique_ptr<Archi_object> covering_;
};

// Coordinates may differ by less than 1e-9 after the change of frame, but the marker is a code and
// must match exactly.
MATCHER_P3(is_row, x, y, marker, "") {
  return std::abs(arg.x - x) < 1e-9 && std::abs(arg.y - y) < 1e-9 && arg.marker == marker;
}

TEST_F(covering_placement_writers, an_outline_moved_to_its_placement_gives_edges_and_box) {
  Archi_poly_collection hosts(square(10, 5, 14, 7));
  // The collection is changed in place. Taking off the origin (10, 5) turns the square (10,
  // 5)-(14, 7) into (0, 0)-(4, 2), and the reference to hosts[0] is taken afterwards.
  ASSERT_TRUE(coverings::to_host_frame(hosts, {10, 5, 0}, 0.0));
  Archi_polygon& outline = *hosts[0];
  // Angles left from an earlier placement are all written over, the closing row's too.
  ASSERT_TRUE(covering().resize("ac_edge_ang", 5, 1));
  for (int32_t r = 0; r < 5; ++r)
    ASSERT_TRUE(covering().set_angle_param("ac_edge_ang", 0.5, r, 0, false));
  std::vector<Archi_arc_edge> edges;
  coverings::write_edges(covering(), outline, edges);
  coverings::write_bound_box(covering(), outline.bounding_box());

  // Each of the four edges has a row with its start point and marker 1. The fifth row repeats the
  // first point with marker -1 to close the contour.
  EXPECT_THAT(rows_of("ac_edges", 2),
              ::testing::ElementsAre(is_row(0, 0, 1.0), is_row(4, 0, 1.0), is_row(4, 2, 1.0),
                                     is_row(0, 2, 1.0), is_row(0, 0, -1.0)));
  EXPECT_EQ(covering().columns("ac_edges"), 3);
  EXPECT_EQ(covering().rows("ac_edge_ang"), 5);
  for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(covering().get_angle_param("ac_edge_ang", r, 0), 0.0);
  EXPECT_EQ(edges.size(), 4u);
  // Row 0 holds the lower corner and row 1 the upper one, x before y. The parameter was declared
  // as 1 x 1, so the writer has had to enlarge it.
  EXPECT_EQ(covering().get_length_param("ac_bound_box", 0, 0), 0.0);
  EXPECT_EQ(covering().get_length_param("ac_bound_box", 0, 1), 0.0);
  EXPECT_EQ(covering().get_length_param("ac_bound_box", 1, 0), 4.0);
  EXPECT_EQ(covering().get_length_param("ac_bound_box", 1, 1), 2.0);
}

TEST_F(covering_placement_writers, a_turned_placement_brings_the_outline_into_the_covering_frame) {
  // Placed at (1, 1) turned a quarter: the host's x axis becomes the covering's -y.
  Archi_poly_collection hosts(square(1, 1, 3, 2));
  // Corner (3, 1) lies (2, 0) from the origin and turns to (0, -2), while (1, 2) lies (0, 1) away
  // and turns to (1, 0). That gives the box from (0, -2) to (1, 0). The checks allow 1e-12 because
  // the sine and cosine of a rounded pi / 2 are not exact.
  ASSERT_TRUE(coverings::to_host_frame(hosts, {1, 1, 0}, std::numbers::pi / 2));
  const Archi_rect box = hosts[0]->bounding_box();
  EXPECT_NEAR(box.min_corner().x(), 0, 1e-12);
  EXPECT_NEAR(box.min_corner().y(), -2, 1e-12);
  EXPECT_NEAR(box.max_corner().x(), 1, 1e-12);
  EXPECT_NEAR(box.max_corner().y(), 0, 1e-12);
}

TEST_F(covering_placement_writers, hole_edges_follow_the_outline_closing_row_turned_clockwise) {
  // The outline is given clockwise and the hole counterclockwise: both are turned round.
  Archi_polygon outline = square(0, 0, 10, 10);
  outline.set_orientation(1);
  Archi_polygon p = with_hole(outline, square(2, 2, 4, 4, true));
  std::vector<Archi_arc_edge> edges;
  coverings::write_edges(covering(), p, edges);

  const auto rows = rows_of("ac_edges", 2);
  // Eight vertices, one hole and one more row make 10: both contours have four edge rows and a
  // closing row.
  ASSERT_EQ(rows.size(), 10u) << "V + H + 1";
  EXPECT_THAT(std::vector<row>(rows.begin(), rows.begin() + 5),
              ::testing::ElementsAre(is_row(0, 0, 1.0), is_row(10, 0, 1.0), is_row(10, 10, 1.0),
                                     is_row(0, 10, 1.0), is_row(0, 0, -1.0)));
  // The hole was given as (2, 2), (4, 2), (4, 4), (2, 4). Turning it round reverses that list, so
  // its rows begin at (2, 4), and its closing row repeats this new first point.
  EXPECT_THAT(std::vector<row>(rows.begin() + 5, rows.end()),
              ::testing::ElementsAre(is_row(2, 4, 1.0), is_row(4, 4, 1.0), is_row(4, 2, 1.0),
                                     is_row(2, 2, 1.0), is_row(2, 4, -1.0)));
  EXPECT_EQ(edges.size(), 8u) << "edge rows only, without the closing rows";
  // The outline's edges take indexes 0 to 3, so the hole begins at index 4 here but at row 5 of
  // "ac_edges". Past the first contour an edge index is therefore not a row number.
  EXPECT_EQ(edges[4].start(), Archi_point(2, 4, 0));
}

TEST_F(covering_placement_writers, an_arc_edge_writes_its_sweep) {
  Archi_path path({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, true);
  // An angle belongs to the edge that leaves its vertex. Set on vertex 1, it describes the edge
  // from (4, 0) to (4, 2) and is expected in row 1.
  path[1]->set_angle(0.5);
  Archi_polygon p(path);
  std::vector<Archi_arc_edge> edges;
  coverings::write_edges(covering(), p, edges);
  EXPECT_EQ(covering().get_angle_param("ac_edge_ang", 1, 0), 0.5);
  EXPECT_EQ(covering().get_angle_param("ac_edge_ang", 4, 0), 0.0) << "the closing row";
}

// Column 2 of each closing row of "ac_coords", in row order.
std::vector<double> closing_markers(Archi_object& covering) {
  std::vector<double> out;
  for (int32_t r = 0; r < covering.rows("ac_coords"); ++r) {
    const double m = covering.get_length_param("ac_coords", r, 2);
    // A negative value is enough to tell a closing row, because vertex rows hold 0 or 1 in this
    // column.
    if (m < 0) out.push_back(m);
  }
  return out;
}

TEST_F(covering_placement_writers, coords_close_each_contour_with_its_marker) {
  struct table_case {
    const char* name;
    std::vector<Archi_polygon> polygons;
    int32_t rows;
    std::vector<double> markers;
  };
  // The last contour of a polygon closes with -2 and the contours before it with -1. An outline
  // with two holes has three contours of five rows, so 15 rows marked -1, -1, -2, while two
  // separate polygons give -2 twice.
  const std::vector<table_case> cases = {
      {"one polygon", {square(0, 0, 4, 2)}, 5, {-2}},
      {"two holes",
       {with_hole(with_hole(square(0, 0, 10, 10), square(1, 1, 2, 2, true)),
                  square(5, 5, 6, 6, true))},
       15,
       {-1, -1, -2}},
      {"two polygons", {square(0, 0, 1, 1), square(3, 0, 4, 1)}, 10, {-2, -2}},
  };
  for (const table_case& c : cases) {
    Archi_poly_collection polygons(c.polygons);
    // The same covering is written in each pass, so the array has to shrink as well as grow: it
    // goes from 5 rows to 15 and back to 10. The empty edge list leaves the vertices without an
    // edge to refer to, which does not affect the closing markers.
    coverings::write_coords(covering(), polygons, {});
    EXPECT_EQ(covering().rows("ac_coords"), c.rows) << c.name;
    EXPECT_EQ(covering().columns("ac_coords"), 4) << c.name;
    EXPECT_EQ(closing_markers(covering()), c.markers) << c.name;
  }
}

TEST_F(covering_placement_writers, each_vertex_names_the_stored_edge_it_starts_or_lies_on) {
  Archi_polygon outline = square(0, 0, 4, 2);
  std::vector<Archi_arc_edge> edges;
  coverings::write_edges(covering(), outline, edges);
  struct table_case {
    Archi_point p;
    int32_t edge, at_vertex;
  };
  // Edge numbers count from 1, and 0 means that no edge was found. Point (4, 0) ends edge 1 and
  // starts edge 2, and the start wins. at_vertex is 0 for a point inside an edge and 1 otherwise,
  // even when there is no edge.
  const table_case cases[] = {
      {{4, 0, 0}, 2, 1},          // starts edge 2
      {{4.0000001, 0, 0}, 2, 1},  // equal at 6 digits
      {{2, 0, 0}, 1, 0},          // inside edge 1
      {{4, 1, 0}, 2, 0},          // inside edge 2
      {{2, 1, 0}, 0, 1},          // on no edge
  };
  for (const table_case& c : cases) {
    const coverings::edge_ref ref = coverings::edge_reference(edges, c.p);
    EXPECT_EQ(ref.edge, c.edge) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(ref.at_vertex, c.at_vertex) << c.p.x() << "," << c.p.y();
  }
  // With no stored edges the answer is the same as for a point that lies on none of them.
  EXPECT_EQ(coverings::edge_reference({}, {0, 0, 0}).edge, 0);
  EXPECT_EQ(coverings::edge_reference({}, {0, 0, 0}).at_vertex, 1);

  // On an arc a point lies inside the edge when its distance from the centre rounds to the
  // radius at 2 digits: 0.003 off is on it, 0.006 off is not.
  Archi_polygon half_disc;
  half_disc.add_path_point(Archi_path_point(Archi_point(0, 0, 0), 0));
  // The second edge runs from (4, 0) back to (0, 0) through half a turn, so its centre is (2, 0),
  // its radius 2 and its middle (2, 2). A distance of 2.003 rounds to 2.00 and counts as on the
  // arc, while 2.006 rounds to 2.01 and does not.
  half_disc.add_path_point(Archi_path_point(Archi_point(4, 0, 0), std::numbers::pi));
  std::vector<Archi_arc_edge> arc_edges;
  coverings::write_edges(covering(), half_disc, arc_edges);
  const table_case arc_cases[] = {
      {{2, 2, 0}, 2, 0},      // the arc's middle
      {{2, 2.003, 0}, 2, 0},  // equal at 2 digits
      {{2, 2.006, 0}, 0, 1},  // not equal at 2 digits
      {{2, -2, 0}, 0, 1},     // on the circle, outside the sweep
  };
  for (const table_case& c : arc_cases) {
    const coverings::edge_ref ref = coverings::edge_reference(arc_edges, c.p);
    EXPECT_EQ(ref.edge, c.edge) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(ref.at_vertex, c.at_vertex) << c.p.x() << "," << c.p.y();
  }

  // Written rows carry them: a polygon with a vertex inside edge 1 of the stored outline.
  Archi_poly_collection polygons(
      Archi_polygon(Archi_path({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true)));
  // The edges passed here are the 4 x 2 rectangle's, although "ac_edges" was last written from the
  // half disc. The references follow the list that is passed in, so it must belong to the outline
  // they are meant for.
  coverings::write_coords(covering(), polygons, edges);
  // Column 3 holds the edge number and column 2 the at_vertex value from edge_reference. Vertex
  // (0, 0) starts edge 1, so both are 1.
  EXPECT_EQ(covering().get_length_param("ac_coords", 0, 3), 1.0);
  EXPECT_EQ(covering().get_length_param("ac_coords", 0, 2), 1.0);
  EXPECT_EQ(covering().get_length_param("ac_coords", 1, 3), 1.0) << "(2, 0) inside edge 1";
  EXPECT_EQ(covering().get_length_param("ac_coords", 1, 2), 0.0);
  EXPECT_EQ(covering().get_length_param("ac_coords", 3, 3), 4.0) << "(0, 2) starts edge 4";
}

}  // namespace
