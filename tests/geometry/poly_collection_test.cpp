/*
 * Checks a polygon collection through small axis-aligned squares whose positions make the expected
 * numbers easy to work out by hand. The central cases give the same outlines in different orders
 * to the two containment operations: one turns contained outlines into holes of their container,
 * the other drops them. Other cases cover editing by index, independence of copies, bounds,
 * transforms and line crossings. Polygons are told apart by the coordinates of a chosen vertex, so
 * the vertex order of the square helper matters throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/poly_collection.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;

namespace {

// Vertices run counter-clockwise from the lower left corner, so vertex 0 is (x0, y0) and vertex 2
// is the opposite corner. The tests rely on both positions.
Archi_polygon square(double x0, double y0, double side) {
  Archi_polygon p;
  p.add_vertices({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}});
  return p;
}

// The x of each polygon's first vertex, in order.
std::vector<double> firsts(Archi_poly_collection& c) {
  std::vector<double> out;
  for (int32_t i = 0; i < c.count(); ++i) out.push_back(c[i]->get_vertex(0).x());
  return out;
}

}  // namespace

TEST(Poly_collection, EmptyCollection) {
  Archi_poly_collection c;
  EXPECT_EQ(c.count(), 0);
  EXPECT_EQ(c.bounding_box().max_corner(), Archi_point());
  EXPECT_EQ(c.top_vertex(), Archi_point());
  c.nest_holes();
  c.keep_outermost();
  EXPECT_EQ(c.count(), 0);
  // Indices wrap around in a filled collection, but with no elements there is nothing to wrap to,
  // so even 0 throws.
  EXPECT_THROW(c[0], Archi_except_badindex);
}

TEST(Poly_collection, SquareInSquareInEitherOrder) {
  for (bool big_first : {true, false}) {
    std::vector<Archi_polygon> list{square(0, 0, 10), square(2, 2, 3)};
    if (!big_first) std::swap(list[0], list[1]);
    Archi_poly_collection nested(list);
    nested.nest_holes();
    ASSERT_EQ(nested.count(), 1) << big_first;
    EXPECT_EQ(nested[0]->hole_count(), 1);
    // Vertex 2 tells which square survived: its x is 10 for the large one and 2 + 3 = 5 for the
    // small one.
    EXPECT_EQ(nested[0]->get_vertex(2).x(), 10.0);
    // Holes are numbered from 1, while polygons in the collection are numbered from 0.
    EXPECT_TRUE(nested[0]->get_hole(1).is_hole());
    Archi_poly_collection outer(list);
    outer.keep_outermost();
    ASSERT_EQ(outer.count(), 1) << big_first;
    EXPECT_EQ(outer[0]->hole_count(), 0);
    EXPECT_EQ(outer[0]->get_vertex(2).x(), 10.0);
  }
}

TEST(Poly_collection, DisjointSquaresStayInOrder) {
  Archi_poly_collection c(std::vector<Archi_polygon>{square(5, 0, 1), square(0, 0, 1)});
  c.nest_holes();
  EXPECT_EQ(firsts(c), (std::vector<double>{5, 0}));
  c.keep_outermost();
  EXPECT_EQ(firsts(c), (std::vector<double>{5, 0}));
  Archi_poly_collection one(square(0, 0, 1));
  one.nest_holes();
  EXPECT_EQ(one.count(), 1);
}

TEST(Poly_collection, ZeroAreaLineInsideASquare) {
  Archi_polygon line;
  // Three collinear points enclose no area, yet the line must still count as contained in the
  // square.
  line.add_vertices({{2, 2, 0}, {4, 4, 0}, {6, 6, 0}});
  std::vector<Archi_polygon> list{line, square(0, 0, 10)};
  Archi_poly_collection nested(list);
  nested.nest_holes();
  ASSERT_EQ(nested.count(), 1);
  EXPECT_EQ(nested[0]->hole_count(), 1);
  EXPECT_EQ(nested[0]->get_hole(1).vertex_count(), 3);
  Archi_poly_collection outer(list);
  outer.keep_outermost();
  ASSERT_EQ(outer.count(), 1);
  // Four vertices identify the square; the line has three.
  EXPECT_EQ(outer[0]->vertex_count(), 4);
}

TEST(Poly_collection, ThreeNestedOutlinesDependOnOrder) {
  Archi_polygon a = square(0, 0, 10), b = square(2, 2, 6), c = square(4, 4, 2);
  // C, B, A: B takes C, then A takes B (two levels).
  Archi_poly_collection inward(std::vector<Archi_polygon>{c, b, a});
  inward.nest_holes();
  ASSERT_EQ(inward.count(), 1);
  ASSERT_EQ(inward[0]->hole_count(), 1);
  EXPECT_EQ(inward[0]->get_vertex(0).x(), 0.0);
  EXPECT_EQ(inward[0]->get_hole(1).get_vertex(0).x(), 2.0);
  EXPECT_EQ(inward[0]->get_hole(1).hole_count(), 1);
  // A, B, C: A takes both (one level).
  Archi_poly_collection outward(std::vector<Archi_polygon>{a, b, c});
  outward.nest_holes();
  ASSERT_EQ(outward.count(), 1);
  ASSERT_EQ(outward[0]->hole_count(), 2);
  EXPECT_EQ(outward[0]->get_hole(1).get_vertex(0).x(), 2.0);
  EXPECT_EQ(outward[0]->get_hole(2).get_vertex(0).x(), 4.0);
  // Unlike nesting, keeping the outermost gives the same result for both orders.
  for (auto order : {std::vector<Archi_polygon>{c, b, a}, std::vector<Archi_polygon>{a, b, c}}) {
    Archi_poly_collection kept(order);
    kept.keep_outermost();
    ASSERT_EQ(kept.count(), 1);
    EXPECT_EQ(kept[0]->get_vertex(0).x(), 0.0);
  }
}

TEST(Poly_collection, AddRemoveAndIndexing) {
  Archi_poly_collection c(
      std::vector<Archi_polygon>{square(0, 0, 1), square(1, 0, 1), square(2, 0, 1)});
  c.add(square(9, 0, 1), 0);
  // Position -1 appends, whereas 0 inserts in front.
  c.add(square(8, 0, 1), -1);
  EXPECT_EQ(firsts(c), (std::vector<double>{9, 0, 1, 2, 8}));
  c.add(std::vector<Archi_polygon>{square(5, 0, 1), square(6, 0, 1)}, 2);
  EXPECT_EQ(firsts(c), (std::vector<double>{9, 0, 5, 6, 1, 2, 8}));
  EXPECT_EQ(c[-1]->get_vertex(0).x(), 8.0);
  // With seven polygons, index 7 wraps to 0 and -1 to the last.
  EXPECT_EQ(c[7]->get_vertex(0).x(), 9.0);
  // The count is cut off at the end: only the six polygons from index 1 on exist to be removed.
  c.remove(1, 10);
  EXPECT_EQ(firsts(c), (std::vector<double>{9}));
  // None of these removes anything: index 1 is past the end, -1 does not wrap as it does in
  // indexing, and a count of 0 is empty.
  c.remove(1, 1);
  c.remove(-1, 1);
  c.remove(0, 0);
  EXPECT_EQ(c.count(), 1);

  Archi_poly_collection three(
      std::vector<Archi_polygon>{square(0, 0, 1), square(1, 0, 1), square(2, 0, 1)});
  three.remove(1, 10);
  EXPECT_EQ(firsts(three), (std::vector<double>{0}));
  // Appending a collection to itself must add only the elements it had at the start, giving 1 + 1
  // = 2.
  three += three;
  EXPECT_EQ(three.count(), 2);
}

TEST(Poly_collection, CopiesAreDeep) {
  Archi_polygon holed = square(0, 0, 10);
  holed.add_hole(std::make_unique<Archi_polygon>(square(2, 2, 1)));
  Archi_poly_collection a(holed);
  Archi_poly_collection b = a;
  b += Archi_point(100, 0, 0);
  EXPECT_EQ(a[0]->get_vertex(0).x(), 0.0);
  EXPECT_EQ(a[0]->get_hole(1).get_vertex(0).x(), 2.0);
  // Translation reaches the holes too: 2 + 100 = 102, while the source's hole stays at 2.
  EXPECT_EQ(b[0]->get_hole(1).get_vertex(0).x(), 102.0);
  Archi_poly_collection joined = a + b;
  EXPECT_EQ(joined.count(), 2);
  joined.remove_holes();
  EXPECT_EQ(joined[0]->hole_count(), 0);
  EXPECT_EQ(a[0]->hole_count(), 1);
  Archi_poly_collection assigned;
  assigned = joined;
  assigned -= Archi_point(1, 0, 0);
  // Element 1 came from b, already shifted to 100; moving the assigned copy to 99 must not touch
  // it.
  EXPECT_EQ(joined[1]->get_vertex(0).x(), 100.0);
  EXPECT_EQ(assigned[1]->get_vertex(0).x(), 99.0);
}

TEST(Poly_collection, MeasuresAndTransforms) {
  Archi_poly_collection c(
      std::vector<Archi_polygon>{square(0, 0, 1), square(5, -3, 2), square(-4, 2, 1)});
  Archi_rect box = c.bounding_box();
  // The corners combine different squares: x = -4 comes from the third, y = -3 from the second,
  // and the maximum is (5 + 2, 2 + 1).
  EXPECT_EQ(box.min_corner(), Archi_point(-4, -3, 0));
  EXPECT_EQ(box.max_corner(), Archi_point(7, 3, 0));
  EXPECT_EQ(c.top_vertex(), Archi_point(-3, 3, 0));  // the first topmost vertex of its polygon
  Archi_poly_collection ties(std::vector<Archi_polygon>{square(0, 0, 1), square(5, 0, 1)});
  // Both squares reach y = 1, and the earlier polygon wins the tie.
  EXPECT_EQ(ties.top_vertex(), Archi_point(1, 1, 0));
  c.set_orientation(1);
  for (int32_t i = 0; i < c.count(); ++i) EXPECT_EQ(c[i]->orientation(), 1u);
  c.set_orientation(2);
  // This matrix negates x, and the mirroring swaps the orientation from 2 to 1 in the product
  // only.
  Archi_poly_collection m = c * Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  EXPECT_EQ(m[0]->get_orientation(), 1u);
  EXPECT_EQ(c[0]->get_orientation(), 2u);
  Archi_poly_collection r(square(0.123456, 0, 1));
  r.round(2);
  EXPECT_DOUBLE_EQ(r[0]->get_vertex(0).x(), 0.12);
}

TEST(Poly_collection, CrossingsListASharedVertexOnce) {
  Archi_poly_collection c(std::vector<Archi_polygon>{square(0, 0, 1), square(1, 1, 1)});
  std::vector<Archi_point> pts{Archi_point(50, 50, 0)};
  c.crossings(Archi_segment({-1, -1, 0}, {3, 3, 0}), false, pts);
  // The diagonal meets the squares at (0, 0), (1, 1) and (2, 2); with the point already in the
  // list, which must be kept, that makes four.
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[0], Archi_point(50, 50, 0));
  EXPECT_TRUE(near_point(pts[1], Archi_point(1, 1, 0)) || near_point(pts[1], Archi_point(0, 0, 0)));
  int shared = 0;
  for (const Archi_point& p : pts) shared += (p == Archi_point(1, 1, 0));
  EXPECT_EQ(shared, 1);
}
