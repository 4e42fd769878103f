#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/geometry/implicit_line.h"
#include "framework/geometry/polygon.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::from;
using geom_test::near_point;
using geom_test::pi;

namespace {

Archi_polygon square(double x0, double y0, double side, bool ccw = true) {
  std::vector<Archi_point> pts{
      {x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
  if (!ccw) pts = {pts[0], pts[3], pts[2], pts[1]};
  return from(pts);
}

enum class Top { straight, out, in };

// The square (0,0)-(10,10) in either sense, its top edge straight or bulging by a quarter
// turn. The arc's centre is (5, 5) bulging out (top at 12.07) or (5, 15) bulging in
// (bottom at 7.93).
Archi_polygon test_square(bool ccw, Top top) {
  Archi_polygon p = square(0, 0, 10, ccw);
  if (top == Top::straight) return p;
  // ccw: the top edge starts at vertex 2 and runs west; cw: at vertex 1, running east.
  // A positive sweep bulges to the right of travel.
  int start = ccw ? 2 : 1;
  bool positive = (top == Top::out) == ccw;
  p.get_vertex(start).set_angle(positive ? pi / 2 : -pi / 2);
  return p;
}

struct Point_case {
  const char* name;
  Top top;
  Archi_point p;
  bool inside;
  uint32_t position;
};

class Point_in_polygon : public ::testing::TestWithParam<Point_case> {};

const double arc_top = 5 + 5 * std::sqrt(2.0);
const double arc_bottom = 15 - 5 * std::sqrt(2.0);

}  // namespace

TEST_P(Point_in_polygon, InEitherSense) {
  const Point_case& c = GetParam();
  for (bool ccw : {true, false}) {
    Archi_polygon p = test_square(ccw, c.top);
    EXPECT_EQ(p.contains_point(c.p), c.inside) << c.name << (ccw ? " ccw" : " cw");
    EXPECT_EQ(p.position_of(c.p, false), c.position) << c.name << (ccw ? " ccw" : " cw");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Point_in_polygon,
    ::testing::Values(Point_case{"inside", Top::straight, {5, 5, 0}, true, 1},
                      Point_case{"outside", Top::straight, {15, 5, 0}, false, 2},
                      Point_case{"on_a_vertex", Top::straight, {10, 10, 0}, true, 0},
                      Point_case{"on_an_edge", Top::straight, {10, 5, 0}, true, 0},
                      Point_case{"beside_a_vertex", Top::straight, {10.001, 10, 0}, false, 2},
                      Point_case{"under_an_outward_arc", Top::out, {5, arc_top - 0.01, 0}, true, 1},
                      Point_case{
                          "above_an_outward_arc", Top::out, {5, arc_top + 0.01, 0}, false, 2},
                      Point_case{"on_an_outward_arc", Top::out, {5, arc_top, 0}, true, 0},
                      Point_case{"on_an_outward_arcs_chord", Top::out, {5, 10, 0}, true, 1},
                      Point_case{"beside_an_outward_arc", Top::out, {11, 10.5, 0}, false, 2},
                      Point_case{"between_chord_and_inward_arc", Top::in, {5, 9, 0}, false, 2},
                      Point_case{"on_an_inward_arc", Top::in, {5, arc_bottom, 0}, true, 0},
                      Point_case{"below_an_inward_arc", Top::in, {5, 7, 0}, true, 1},
                      Point_case{"on_an_inward_arcs_chord", Top::in, {5, 10, 0}, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polygon_containment, HolesFlag) {
  Archi_polygon p = square(0, 0, 10);
  p.add_hole(std::make_unique<Archi_polygon>(square(4, 4, 2)));
  EXPECT_TRUE(p.contains_point(Archi_point(5, 5, 0)));
  EXPECT_FALSE(p.contains_point(Archi_point(5, 5, 0), true));
  EXPECT_FALSE(p.contains_point(Archi_point(4, 5, 0), true));  // on the hole's edge
  EXPECT_TRUE(p.contains_point(Archi_point(3, 5, 0), true));
  EXPECT_EQ(p.position_of(Archi_point(5, 5, 0), true), 2u);
  EXPECT_EQ(p.position_of(Archi_point(5, 5, 0), false), 1u);
  EXPECT_EQ(p.position_of(Archi_point(0, 5, 0), true), 0u);
}

TEST(Polygon_containment, PolygonsAndEdges) {
  Archi_polygon big = square(0, 0, 10);
  EXPECT_TRUE(big.contains(big));
  EXPECT_TRUE(big.contains(square(2, 2, 3, false)));
  EXPECT_FALSE(square(2, 2, 3).contains(big));
  EXPECT_TRUE(big.contains(Archi_polygon()));
  EXPECT_TRUE(square(0, 0, 1).contains_any(square(1, 1, 1)));
  EXPECT_FALSE(square(0, 0, 1).contains_any(square(2, 2, 1)));

  EXPECT_TRUE(big.contains_edge(Archi_arc_edge({2, 2, 0}, {8, 8, 0}, 0)));
  EXPECT_FALSE(big.contains_edge(Archi_arc_edge({5, 5, 0}, {15, 5, 0}, 0)));
  EXPECT_FALSE(big.contains_edge(Archi_arc_edge({15, 5, 0}, {5, 5, 0}, 0)));
  // Ending on the border, or leaving a vertex inward, keeps the edge inside.
  EXPECT_TRUE(big.contains_edge(Archi_arc_edge({5, 5, 0}, {10, 5, 0}, 0)));
  EXPECT_TRUE(big.contains_edge(Archi_arc_edge({10, 5, 0}, {5, 5, 0}, 0)));
  EXPECT_TRUE(big.contains_edge(Archi_arc_edge({0, 0, 0}, {5, 5, 0}, 0)));
  EXPECT_FALSE(big.contains_edge(Archi_arc_edge({0, 0, 0}, {-5, -5, 0}, 0)));
  // An arc from inside that bulges out through the border.
  EXPECT_FALSE(big.contains_edge(Archi_arc_edge({8, 2, 0}, {8, 8, 0}, pi)));
  EXPECT_TRUE(big.contains_edge(Archi_arc_edge({6, 2, 0}, {6, 8, 0}, pi / 2)));
  // Crossing a reflex corner of an L shape.
  Archi_polygon ell = from({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}});
  EXPECT_FALSE(ell.contains_edge(Archi_arc_edge({1, 1, 0}, {3, 3, 0}, 0)));
  EXPECT_TRUE(ell.contains_edge(Archi_arc_edge({1, 1, 0}, {3, 1, 0}, 0)));
}

TEST(Polygon_containment, CrossingsInOrderWithoutDuplicates) {
  Archi_polygon sq = square(0, 0, 10);
  std::vector<Archi_point> pts;
  sq.crossings(Archi_segment({-5, 5, 0}, {15, 5, 0}), false, pts);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(near_point(pts[0], Archi_point(10, 5, 0)));
  EXPECT_TRUE(near_point(pts[1], Archi_point(0, 5, 0)));
  sq.crossings(Archi_segment({-5, 5, 0}, {15, 5, 0}), false, pts);
  EXPECT_EQ(pts.size(), 2u);
  // Through two vertices: each listed once.
  std::vector<Archi_point> diagonal;
  sq.crossings(Archi_segment({-5, -5, 0}, {15, 15, 0}), false, diagonal);
  EXPECT_EQ(diagonal.size(), 2u);
  // Holes only with the flag.
  sq.add_hole(std::make_unique<Archi_polygon>(square(4, 4, 2)));
  std::vector<Archi_point> outer_only, with_holes;
  sq.crossings(Archi_segment({-5, 5, 0}, {15, 5, 0}), false, outer_only);
  sq.crossings(Archi_segment({-5, 5, 0}, {15, 5, 0}), true, with_holes);
  EXPECT_EQ(outer_only.size(), 2u);
  EXPECT_EQ(with_holes.size(), 4u);
  std::vector<Archi_point> by_line;
  sq.crossings(Archi_implicit_line({0, 5, 0}, {1, 5, 0}), true, by_line);
  EXPECT_EQ(by_line.size(), 4u);
}

TEST(Polygon_containment, SharedAndParallelEdges) {
  std::vector<Archi_segment> shared;
  square(0, 0, 1).shared_edges(square(1, 0, 1), shared);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_TRUE(shared[0].equal_2d(Archi_segment({1, 0, 0}, {1, 1, 0})));
  Archi_polygon p = square(0, 0, 10);
  p.add_hole(std::make_unique<Archi_polygon>(square(4, 4, 2)));
  std::vector<Archi_segment> parallel;
  p.parallel_edges(Archi_point(1, 0, 0), parallel, false);
  EXPECT_EQ(parallel.size(), 2u);
  p.parallel_edges(Archi_point(-2, 0, 0), parallel, true);
  EXPECT_EQ(parallel.size(), 6u);
}

TEST(Polygon_containment, SplitAtCrossings) {
  Archi_polygon sq = square(0, 0, 10);
  sq.add_hole(std::make_unique<Archi_polygon>(square(4, 4, 2)));
  Archi_polygon split = sq.split_at_crossings(square(5, 5, 10));
  EXPECT_EQ(split.hole_count(), 0);
  EXPECT_EQ(split.vertex_count(), 6);
  EXPECT_NE(split.find_vertex(Archi_point(10, 5, 0)), -1);
  EXPECT_NE(split.find_vertex(Archi_point(5, 10, 0)), -1);
}

struct Overlap_case {
  const char* name;
  Archi_polygon a, b;
  bool overlaps;
};

class Polygon_overlaps : public ::testing::TestWithParam<Overlap_case> {};

TEST_P(Polygon_overlaps, EitherWayAndTurned) {
  const Overlap_case& c = GetParam();
  // Turned about a point, so that shared borders lie at non-round coordinates.
  for (double turn : {0.0, 0.3}) {
    Archi_polygon a = c.a.rotated(Archi_point(0.7, 0.2, 0), turn);
    Archi_polygon b = c.b.rotated(Archi_point(0.7, 0.2, 0), turn);
    EXPECT_EQ(Archi_polygon::overlaps(a, b), c.overlaps) << "turned " << turn;
    EXPECT_EQ(Archi_polygon::overlaps(b, a), c.overlaps) << "turned " << turn;
  }
}

Archi_polygon diamond(double cx, double cy, double r) {
  return from({{cx, cy - r, 0}, {cx + r, cy, 0}, {cx, cy + r, 0}, {cx - r, cy, 0}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Polygon_overlaps,
    ::testing::Values(
        Overlap_case{"far_apart", square(0, 0, 1), square(5, 5, 1), false},
        Overlap_case{"a_strip_in_common", square(0, 0, 2), square(1, 0, 2), true},
        Overlap_case{"strictly_inside", square(0, 0, 10), square(4, 4, 2), true},
        Overlap_case{"the_same_walked_back", square(0, 0, 10), square(0, 0, 10, false), true},
        // Outlines that only touch do not reach into each other.
        Overlap_case{"sharing_an_edge", square(0, 0, 1), square(1, 0, 1), false},
        Overlap_case{"sharing_an_edge_walked_back", square(0, 0, 1), square(1, 0, 1, false), false},
        Overlap_case{"along_part_of_an_edge", square(0, 0, 2),
                     from({{2, 0.5, 0}, {3, 0.5, 0}, {3, 1.5, 0}, {2, 1.5, 0}}), false},
        Overlap_case{"at_a_corner", square(0, 0, 1), square(1, 1, 1), false},
        Overlap_case{"a_corner_on_an_edge", square(0, 0, 2), diamond(3, 1, 1), false},
        // One inside the other, resting on its border.
        Overlap_case{"resting_on_an_edge", square(0, 0, 4), square(1, 0, 1), true},
        Overlap_case{"in_a_corner", square(0, 0, 4), square(0, 0, 1), true},
        Overlap_case{"corners_on_the_edges", square(0, 0, 2), diamond(1, 1, 1), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polygon_containment, Overlaps) {
  // Heights do not count.
  Archi_polygon lifted = square(1, 0, 2);
  lifted.set_z(5);
  EXPECT_TRUE(Archi_polygon::overlaps(square(0, 0, 2), lifted));
  EXPECT_TRUE(square(0, 0, 10).intrudes(square(4, 4, 2)));
  EXPECT_FALSE(square(4, 4, 2).intrudes(square(20, 20, 2)));
  // A polygon without area strictly inside reaches in.
  EXPECT_TRUE(square(0, 0, 10).intrudes(from({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}})));
}
