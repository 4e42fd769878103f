/*
 * Checks how Archi_polygon holds its contours: construction, vertex and edge lookup, and the
 * adding, copying, moving and dropping of holes. Contour 0 is the outline and holes count from 1;
 * edge numbers can run on from the outline into the holes. Out-of-range indices are handled in
 * different ways: vertex access wraps around, removal ignores them, and hole access throws. A
 * polygon owns its holes, so copies must be deep, and a hole handed over belongs to the polygon
 * once accepted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/polygon.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

namespace {

// Counterclockwise from the lower left corner, so edge 2 is the top and runs west.
Archi_polygon square(double x0, double y0, double side) {
  Archi_polygon p;
  p.add_vertices({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}});
  return p;
}

// Returned as a unique_ptr because add_hole takes over ownership. The triangle lies inside the 10
// by 10 square used with it.
std::unique_ptr<Archi_polygon> triangle() {
  auto t = std::make_unique<Archi_polygon>();
  t->add_vertices({{2, 2, 0}, {4, 2, 0}, {3, 4, 0}});
  return t;
}

// A 10 by 10 square with a triangular hole.
class Polygon_with_hole : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so edits made in one test do not reach the next.
  void SetUp() override {
    poly = square(0, 0, 10);
    poly.add_hole(triangle());
  }
  Archi_polygon poly;
};

}  // namespace

TEST(Polygon, NewPolygonIsEmptyAndClosed) {
  Archi_polygon p;
  EXPECT_EQ(p.vertex_count(), 0);
  EXPECT_EQ(p.edge_count(), 0);
  EXPECT_EQ(p.hole_count(), 0);
  EXPECT_FALSE(p.not_empty());
  EXPECT_TRUE(p.contour().is_closed());
  // With no vertices the box collapses to the origin, whereas vertex access throws, since there is
  // no index to wrap to.
  EXPECT_EQ(p.bounding_box().min_corner(), Archi_point());
  EXPECT_EQ(p.bounding_box().max_corner(), Archi_point());
  EXPECT_THROW(p.get_vertex(0), Archi_except_badindex);
  // Built from an open path, the contour is closed.
  Archi_polygon from_path(Archi_path(std::vector<Archi_point>{{0, 0, 0}, {1, 0, 0}}, false));
  EXPECT_TRUE(from_path.contour().is_closed());
  // Two points in a closed contour make two edges, one out and one back.
  EXPECT_EQ(from_path.edge_count(), 2);
  // Copied from a path that stays open, too: the closing edge counts in the perimeter.
  const Archi_path open(std::vector<Archi_point>{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, false);
  Archi_polygon copied(open);
  EXPECT_TRUE(copied.contour().is_closed());
  // The sides are 3, 4 and the closing 5. The source path stays open because the polygon closes
  // its own copy.
  EXPECT_DOUBLE_EQ(copied.perimeter(), 12);
  EXPECT_FALSE(open.is_closed());
}

TEST(Polygon, BoxPolygonsRefuseRepeatedCorners) {
  struct Case {
    Archi_rect box;
    int vertices;
  };
  // A corner equal to one already added is skipped. The box from (0,0) to (3,0) yields (0,0),
  // (3,0), (3,0), (0,0); the last repeats the first and not its predecessor, so a check against
  // the previous corner alone would give 3 instead of 2.
  const Case cases[] = {
      {{{0, 0, 1}, {2, 3, 5}}, 4},
      {{{1, 1, 0}, {1, 1, 0}}, 1},
      {{{0, 0, 0}, {0, 1, 0}}, 2},
      {{{0, 0, 0}, {3, 0, 0}}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Archi_polygon(c.box).vertex_count(), c.vertices);
  Archi_polygon p(Archi_rect({0, 0, 1}, {2, 3, 5}), true);
  EXPECT_TRUE(p.is_hole());
  // Only the two corners taken straight from the box keep its z, here 1 and 5; the two mixed from
  // both corners get z 0.
  EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(0)), Archi_point(0, 0, 1));
  EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(1)), Archi_point(2, 0, 0));
  EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(2)), Archi_point(2, 3, 5));
  EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(3)), Archi_point(0, 3, 0));
}

// With the flag set, edges 0 to 3 are the outline's and 4 to 6 the triangle's. Edge 7 is past the
// end and comes back with both ends at the origin, while -1 is the outline's last edge, not the
// hole's. Without the flag, 4 wraps to edge 0.
TEST_F(Polygon_with_hole, EdgeNumberingRunsThroughTheHoles) {
  EXPECT_EQ(poly.edge_count(), 4);
  EXPECT_EQ(poly.edge_count(true), 7);
  EXPECT_EQ(poly.get_edge(4, true).start(), Archi_point(2, 2, 0));
  EXPECT_EQ(poly.get_edge(6, true).start(), Archi_point(3, 4, 0));
  EXPECT_EQ(poly.get_edge(6, true).end(), Archi_point(2, 2, 0));
  EXPECT_EQ(poly.get_edge(7, true).start(), Archi_point());
  EXPECT_EQ(poly.get_edge(7, true).end(), Archi_point());
  EXPECT_EQ(poly.get_edge(4).start(), Archi_point(0, 0, 0));
  EXPECT_EQ(poly.get_edge(-1, true).start(), Archi_point(0, 10, 0));
  // Pairs of edge number and contour. Numbers outside 0 to 6 answer 0, the same as an edge of the
  // outline, so the result does not tell whether the edge exists.
  const int contour_of[][2] = {{-1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 0}};
  for (const auto& c : contour_of) EXPECT_EQ(poly.contour_of_edge(c[0]), c[1]) << c[0];
}

TEST_F(Polygon_with_hole, BadHoleIndexThrowsNamingTheClass) {
  EXPECT_EQ(poly.get_hole(1).vertex_count(), 3);
  EXPECT_TRUE(poly.get_hole(1).is_hole());
  // Index 0 is refused because it stands for the outline, which is not a hole.
  for (int k : {0, 2, -1}) {
    try {
      poly.get_hole(k);
      // Without this a call that does not throw would pass unnoticed. It records the failure and
      // lets the loop go on to the remaining indices.
      ADD_FAILURE() << "no throw for hole " << k;
    } catch (const Archi_exception& e) {
      EXPECT_EQ(e.details(), "Attempt to use invalid array index.  Error rasied by class Polygon.");
    }
  }
  EXPECT_THROW(static_cast<const Archi_polygon&>(poly).get_hole(2), Archi_except_badindex);
}

TEST_F(Polygon_with_hole, MovesTakeTheHolesAlong) {
  poly += Archi_point(1, 2, 0);
  EXPECT_EQ(poly.get_vertex(0), Archi_point(1, 2, 0));
  EXPECT_EQ(poly.get_hole(1).get_vertex(0), Archi_point(3, 4, 0));
  poly -= Archi_point(4, 1, 0);
  // The net move is (-3, 1): the hole's first vertex goes from (2, 2) through (3, 4) to (-1, 3).
  EXPECT_EQ(poly.get_vertex(0), Archi_point(-3, 1, 0));
  EXPECT_EQ(poly.get_hole(1).get_vertex(0), Archi_point(-1, 3, 0));
  EXPECT_EQ(poly.get_hole(1).get_vertex(2), Archi_point(0, 5, 0));
}

TEST_F(Polygon_with_hole, CopiesAreDeepAndIndependent) {
  Archi_polygon copy = poly;
  copy.get_hole(1).get_vertex(0).x() = 99;
  copy.get_vertex(0).y() = -5;
  EXPECT_EQ(poly.get_hole(1).get_vertex(0).x(), 2.0);
  EXPECT_EQ(poly.get_vertex(0).y(), 0.0);
  Archi_polygon assigned;
  assigned = poly;
  assigned.remove_hole(1);
  EXPECT_EQ(poly.hole_count(), 1);
  EXPECT_EQ(assigned.hole_count(), 0);
  // A copy of a hole is a hole.
  Archi_polygon hole_copy = poly.get_hole(1);
  EXPECT_TRUE(hole_copy.is_hole());
  // Assigning a polygon its own hole takes a copy first.
  Archi_polygon outer = poly;
  // The right-hand side lives inside the polygon being assigned to. Dropping the old holes before
  // copying would destroy the source.
  outer = outer.get_hole(1);
  EXPECT_EQ(outer.vertex_count(), 3);
  EXPECT_EQ(outer.hole_count(), 0);
  Archi_polygon other = square(0, 0, 1);
  other.copy_holes(poly);
  EXPECT_EQ(other.hole_count(), 1);
  // Taking over the holes leaves the outline with its own four vertices.
  EXPECT_EQ(other.vertex_count(), 4);
}

TEST_F(Polygon_with_hole, AHoleGetsNoHoles) {
  auto extra = triangle();
  // std::move only casts, so the pointer is emptied only if add_hole accepts it. On refusal the
  // caller keeps the triangle, and it is not marked as a hole.
  poly.get_hole(1).add_hole(std::move(extra));
  EXPECT_EQ(poly.get_hole(1).hole_count(), 0);
  ASSERT_NE(extra, nullptr);  // still the caller's
  EXPECT_EQ(extra->vertex_count(), 3);
  EXPECT_FALSE(extra->is_hole());
}

TEST_F(Polygon_with_hole, VertexCounts) {
  EXPECT_EQ(poly.vertex_count(0), 4);
  // Each hole has its own count, an index past the last hole gives 0, and all_contours gives 4 +
  // 3. Called on a hole, the index makes no difference: even 5 returns its own 3.
  EXPECT_EQ(poly.vertex_count(1), 3);
  EXPECT_EQ(poly.vertex_count(2), 0);
  EXPECT_EQ(poly.vertex_count(Archi_polygon::all_contours), 7);
  EXPECT_EQ(poly.get_hole(1).vertex_count(Archi_polygon::all_contours), 3);
  EXPECT_EQ(poly.get_hole(1).vertex_count(5), 3);
  EXPECT_EQ(poly.arc_count(), 0);
  poly.get_hole(1).get_vertex(0).set_angle(0.3);
  poly.get_vertex(2).set_angle(-0.3);
  // One arc is in the hole and one in the outline; sweeps of either sign count.
  EXPECT_EQ(poly.arc_count(), 2);
}

TEST(Polygon, VertexAccessAndLookups) {
  Archi_polygon p;
  p.add_vertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 5}, {0, 2, 0}});
  EXPECT_EQ(p.get_vertex(-1).y(), 2.0);
  EXPECT_EQ(p.get_vertex(-1).x(), 0.0);
  EXPECT_EQ(p.get_vertex(4).x(), 0.0);
  // -5 wraps around four vertices to 3, as -1 does.
  EXPECT_EQ(p.vertex_index(-5), 3);
  // In plan (2, 2, 0) is vertex 2; in space vertex 1 is nearer.
  EXPECT_EQ(p.nearest_vertex(Archi_point(1, 1, 0)), 0);
  EXPECT_EQ(p.nearest_vertex(Archi_point(2, 2, 0)), 2);
  EXPECT_EQ(p.nearest_vertex_3d(Archi_point(2, 2, 0)), 1);
  // Vertices 2 and 3 are equally far from (1, 1.5), and the lower index is taken.
  EXPECT_EQ(p.nearest_vertex(Archi_point(1, 1.5, 0)), 2);
  Archi_polygon tie;
  tie.add_vertices({{0, 5, 0}, {1, 0, 0}, {5, 5, 0}, {-1, 0, 0}});
  // Vertices 1 and 3 are equally near: the first wins.
  EXPECT_EQ(tie.nearest_vertex(Archi_point(0, 0, 0)), 1);
  EXPECT_EQ(tie.nearest_vertex_3d(Archi_point(0, 0, 0)), 1);
  Archi_polygon empty;
  EXPECT_EQ(empty.nearest_vertex(Archi_point()), 0);
  // On an empty polygon the plan search gives 0 but the spatial one gives -1, so a caller cannot
  // detect the empty case the same way for both.
  EXPECT_EQ(empty.nearest_vertex_3d(Archi_point()), -1);
  EXPECT_EQ(p.top_vertex_index(), 2);
  // Below two vertices the top is vertex 0, even where a lone vertex is not at the origin.
  EXPECT_EQ(empty.top_vertex_index(), 0);
  Archi_polygon lone;
  lone.add_vertex(Archi_point(3, 9, 0));
  EXPECT_EQ(lone.top_vertex_index(), 0);
  EXPECT_EQ(p.find_vertex(Archi_point(2, 2, 5)), 2);
  // find_vertex compares z too, so the point at height 0 does not match the vertex at height 5.
  EXPECT_EQ(p.find_vertex(Archi_point(2, 2, 0)), -1);
  EXPECT_EQ(p.find_path_point(Archi_path_point(Archi_point(2, 0, 0), 0.1)), -1);
  EXPECT_EQ(p.find_path_point(Archi_path_point(Archi_point(2, 0, 0), 0)), 1);
  // The segment is given from vertex 2 to vertex 1, against the contour, and still matches edge 1.
  EXPECT_EQ(p.find_segment(Archi_segment({2, 2, 5}, {2, 0, 0})), 1);
  EXPECT_EQ(p.find_edge(Archi_arc_edge({0, 2, 0}, {0, 0, 0}, 0)), 3);
  // Same end points as edge 3, but the sweep differs, so it is another edge.
  EXPECT_EQ(p.find_edge(Archi_arc_edge({0, 2, 0}, {0, 0, 0}, 1)), -1);
  // The range runs across the start of the contour: vertices 3, 0 and 1.
  EXPECT_EQ(p.sub_path(-1, 1).point_count(), 3);
  // The flag refuses a point that matches an existing vertex within rounding, here vertex 1 at (2,
  // 0), and the call reports false.
  EXPECT_FALSE(p.add_vertex(Archi_point(2.0000001, 0, 0), -1, true));
  EXPECT_EQ(p.vertex_count(), 4);
  // Removal does not wrap: if it did, 4 and -1 would take away vertices 0 and 3.
  p.remove_vertex(4);
  p.remove_vertex(-1);
  EXPECT_EQ(p.vertex_count(), 4);
  p.remove_vertex(0);
  EXPECT_EQ(p.vertex_count(), 3);
}

TEST(Polygon, LongestEdgeAndBoundingBox) {
  Archi_polygon p = square(0, 0, 1);
  p.get_vertex(2).set_angle(pi / 2);  // top edge bulges upward (right of westward travel)
  // A quarter turn over a chord of 1 has a radius of sqrt(0.5), so the arc is about 1.11 long and
  // beats the straight sides. Its centre is (0.5, 0.5), which puts the top of the box at about
  // 1.207 instead of 1.
  EXPECT_NEAR(p.longest_edge().length(), pi * std::sqrt(2.0) / 4, 1e-12);
  Archi_rect box = p.bounding_box();
  EXPECT_NEAR(box.max_corner().y(), 0.5 + std::sqrt(0.5), 1e-12);
  // A hole of one vertex adds the box at the origin.
  Archi_polygon far = square(5, 5, 1);
  auto lonely = std::make_unique<Archi_polygon>();
  lonely->add_vertex(Archi_point(6, 6, 0));
  far.add_hole(std::move(lonely));
  EXPECT_EQ(far.bounding_box().min_corner(), Archi_point(0, 0, 0));
}

TEST(Polygon, ClearAndSetContourDropHoles) {
  Archi_polygon p = square(0, 0, 10);
  p.add_hole(triangle());
  p.set_contour(Archi_path(std::vector<Archi_point>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false));
  EXPECT_EQ(p.hole_count(), 0);
  EXPECT_EQ(p.vertex_count(), 3);
  EXPECT_TRUE(p.contour().is_closed());
  Archi_polygon h(true);
  h.add_vertex(Archi_point(1, 1, 0));
  h.clear();
  // Clearing removes the vertices but keeps the polygon's role as a hole.
  EXPECT_TRUE(h.is_hole());
  EXPECT_EQ(h.vertex_count(), 0);
}
