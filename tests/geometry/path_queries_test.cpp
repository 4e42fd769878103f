/*
 * Exercises the questions a path answers about its vertices and edges, on shapes small enough to
 * work out by hand. The first tests look at one vertex or one point: openings, turns, corners,
 * normals and containment. The later ones set a path against an edge, a line or another path, and
 * go from listing meeting points, through telling a touch from a crossing at a shared vertex, to
 * inserting the crossings as new vertices. Expected indices rely on the vertex order that the
 * square helper fixes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/corner.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/path.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

namespace {

Archi_path closed(std::vector<Archi_point> pts) { return Archi_path(pts, true); }
Archi_path open(std::vector<Archi_point> pts) { return Archi_path(pts, false); }

// Counterclockwise from the lower left corner: edge 0 is the bottom, edge 1 the right side, vertex
// 2 the upper right corner and edge 3 the closing left side.
Archi_path square(double x0, double y0, double side) {
  return closed({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}});
}

}  // namespace

TEST(Path_queries, OpeningsAtAVertex) {
  Archi_path sq = square(0, 0, 1);  // counterclockwise
  struct Case {
    Archi_point p;
    double opening;
    bool convex, reflex;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0}, pi / 2, true, false},
      {{-1, -1, 0}, 3 * pi / 2, false, true},
      {{2, 0, 0}, 0, false, false},  // along edge 0
      {{0, 3, 0}, 0, false, false},  // along the closing edge
      {{-1, 0.5, 0}, 3 * pi / 2, false, true},
  };
  for (const Case& c : cases) {
    // The opening is the one of the two angles at vertex 0 that holds the point: pi / 2 inside the
    // corner, 3 * pi / 2 outside it, and 0 when the point lies in line with either edge, where
    // neither predicate holds.
    EXPECT_NEAR(sq.opening_angle(c.p, 0), c.opening, 1e-12) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(sq.in_convex_opening(c.p, 0), c.convex) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(sq.in_reflex_opening(c.p, 0), c.reflex) << c.p.x() << "," << c.p.y();
  }
  // At the end of an open path the opening is pi and the side of the chord decides.
  Archi_path line = open({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  EXPECT_EQ(line.opening_angle(Archi_point(1, -1, 0), 0), pi);
  // The path runs east, so the convex side is on the right of the travel, below it, and the reflex
  // side above; a point on the chord itself is not in the convex opening.
  EXPECT_TRUE(line.in_convex_opening(Archi_point(1, -1, 0), 0));
  EXPECT_FALSE(line.in_reflex_opening(Archi_point(1, -1, 0), 0));
  EXPECT_TRUE(line.in_reflex_opening(Archi_point(1, 1, 0), 0));
  EXPECT_FALSE(line.in_convex_opening(Archi_point(1, 0, 0), 0));
  // x = 5 is past the end of edge 1 at x = 4, so the edge is taken as an endless line; a point
  // exactly on that line is not on the normal side.
  EXPECT_TRUE(line.on_normal_side(Archi_point(5, -0.1, 0), 1));
  EXPECT_FALSE(line.on_normal_side(Archi_point(5, 0, 0), 1));
  EXPECT_EQ(open({{0, 0, 0}, {1, 0, 0}}).opening_angle(Archi_point(0, 1, 0), 0), 0.0);
}

TEST(Path_queries, TurnAt) {
  struct Case {
    Archi_point third;
    int32_t turn;
  };
  // 1 is a left turn, 2 a right turn and 0 straight on. The last case rises by only 4e-9 over a
  // unit length and still counts as straight.
  const Case cases[] = {{{1, 1, 0}, 1}, {{1, -1, 0}, 2}, {{2, 0, 0}, 0}, {{2, 0.000000004, 0}, 0}};
  for (const Case& c : cases) EXPECT_EQ(open({{0, 0, 0}, {1, 0, 0}, c.third}).turn_at(1), c.turn);
  // The ends answer 0, also on a closed path.
  Archi_path sq = square(0, 0, 1);
  EXPECT_EQ(sq.turn_at(0), 0);
  EXPECT_EQ(sq.turn_at(3), 0);
  EXPECT_EQ(sq.turn_at(1), 1);
  Archi_path cw = sq;
  cw.reverse();
  EXPECT_EQ(cw.turn_at(2), 2);
}

TEST(Path_queries, CornersAndTheirBounds) {
  Archi_path tri = closed({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
  Archi_corner c0 = tri.get_corner(0);
  // On a closed path the corner at vertex 0 wraps round: its entry edge is the closing one, which
  // starts at the last vertex.
  EXPECT_EQ(c0.entry().start(), Archi_point(0, 3, 0));
  EXPECT_EQ(c0.exit().end(), Archi_point(4, 0, 0));
  EXPECT_EQ(tri.get_corner(1).vertex(), Archi_point(4, 0, 0));
  Archi_path line = open({{0, 0, 0}, {2, 0, 0}, {4, 1, 0}});
  EXPECT_EQ(line.get_corner(1).vertex(), Archi_point(2, 0, 0));
  // The two ends of an open path have an edge on one side only, so they form no corner.
  for (int32_t i : {0, 2}) {
    try {
      line.get_corner(i);
      ADD_FAILURE() << "no throw at " << i;
    } catch (const Archi_exception& e) {
      EXPECT_EQ(
          e.details(),
          "Attempt to use invalid array index.  Error rasied by class Archi_path::get_corner.");
    }
  }
  // Being closed is not enough: a single point has no edges to make a corner from.
  EXPECT_THROW(closed({{1, 1, 0}}).get_corner(0), Archi_except_badindex);
}

TEST(Path_queries, NormalsAndTangentsAtAPoint) {
  Archi_path line = open({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  // The shared vertex answers for the first edge.
  EXPECT_TRUE(near_point(line.normal_vector(Archi_point(2, 0, 0)), Archi_point(0, -1, 0)));
  EXPECT_TRUE(near_point(line.tangent_vector(Archi_point(2, 0, 0)), Archi_point(1, 0, 0)));
  // The normal points to the right of the travel: down on the eastward edge, and east on this
  // northward one.
  EXPECT_TRUE(near_point(line.normal_vector(Archi_point(2, 1, 0)), Archi_point(1, 0, 0)));
  try {
    line.normal_vector(Archi_point(5, 5, 0));
    ADD_FAILURE() << "no throw";
  } catch (const Archi_exception& e) {
    EXPECT_EQ(e.details(),
              "Invalid geometry operation.  Error rasied by class Archi_path::normal_vector.");
  }
  EXPECT_THROW(line.tangent_vector(Archi_point(5, 5, 0)), Archi_except_geo);
  EXPECT_THROW(Archi_path().normal_vector(Archi_point()), Archi_except_geo);
  EXPECT_TRUE(line.contains(Archi_point(2, 1.5, 0)));
  EXPECT_FALSE(line.contains(Archi_point(1, 1, 0)));
  EXPECT_TRUE(line.edge_contains(Archi_point(2, 1.5, 0), 1));
  EXPECT_FALSE(line.edge_contains(Archi_point(2, 1.5, 0), 0));
  EXPECT_FALSE(Archi_path().edge_contains(Archi_point(), 0));
  // A path without edges holds no point, not even its one vertex.
  EXPECT_FALSE(Archi_path().contains(Archi_point()));
  Archi_path lone(5, true);
  lone.add_point(Archi_point(2, 3, 0));
  EXPECT_FALSE(lone.contains(Archi_point(2, 3, 0)));
  Archi_path bulge = square(0, 0, 2);
  bulge[0]->set_angle(pi);  // bottom edge bulges down to (1, -1)
  // The point is off the path itself, between the bottom edge's chord and its arc; that region is
  // what segment_contains tests.
  EXPECT_TRUE(bulge.segment_contains(Archi_point(1, -0.5, 0)));
  EXPECT_TRUE(near_point(bulge.normal_vector(Archi_point(1, -1, 0)), Archi_point(0, -1, 0)));
}

TEST(Path_queries, MeetingPointsOfEdgesAndLines) {
  Archi_path sq = square(0, 0, 10);
  // The stale point must be gone afterwards: each call replaces the contents of the vector and
  // does not append to it.
  std::vector<Archi_point> pts{Archi_point(7, 7, 7)};
  sq.intersections(Archi_arc_edge({-5, 5, 0}, {15, 5, 0}, 0), pts);
  ASSERT_EQ(pts.size(), 2u);
  // Points come in the order of the square's edges, not along the cutting edge: the right side is
  // edge 1 and the left side edge 3, though the cut enters from the left.
  EXPECT_TRUE(near_point(pts[0], Archi_point(10, 5, 0)));
  EXPECT_TRUE(near_point(pts[1], Archi_point(0, 5, 0)));
  // Through a vertex: once from each edge that ends there.
  sq.intersections(Archi_arc_edge({-5, -5, 0}, {15, 15, 0}, 0), pts);
  EXPECT_EQ(pts.size(), 4u);
  sq.intersections(Archi_implicit_line({0, 5, 0}, {1, 5, 0}), pts);
  EXPECT_EQ(pts.size(), 2u);
  EXPECT_TRUE(sq.intersects(Archi_arc_edge({5, 5, 0}, {15, 5, 0}, 0)));
  // An edge wholly inside meets no side; only the border counts, not the area.
  EXPECT_FALSE(sq.intersects(Archi_arc_edge({2, 2, 0}, {8, 8, 0}, 0)));
}

TEST(Path_queries, SquaresSharingOneCornerOnlyTouch) {
  Archi_path a = square(0, 0, 1);
  Archi_path b = square(1, 1, 1);
  // With true, a vertex where the paths merely touch is passed over; with false, any shared
  // position will do, here vertex 2 of a, which is vertex 0 of b.
  EXPECT_EQ(a.find_shared_vertex(b, 0, true), -1);
  EXPECT_EQ(a.find_shared_vertex(b, 0, false), 2);
  EXPECT_TRUE(b.touches_at(a, 2, 0));
  EXPECT_EQ(a.find_shared_vertex(square(5, 5, 1), 0, false), -1);
}

TEST(Path_queries, OverlappingSquaresCrossAtTheInsertedVertices) {
  // The outlines cross at (2, 1) and (1, 2), and both lists already hold these as vertices: 2 and
  // 4 in a, 1 and 5 in b. The search compares vertices, so it relies on them being there.
  Archi_path a = closed({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}});
  Archi_path b = closed({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}, {1, 2, 0}});
  EXPECT_EQ(a.find_shared_vertex(b, 0, true), 2);
  EXPECT_EQ(a.find_shared_vertex(b, 3, true), 4);
  EXPECT_EQ(a.find_shared_vertex(b, 5, true), 2);  // past the last: a smaller index
  EXPECT_FALSE(b.touches_at(a, 2, 1));
}

TEST(Path_queries, SplittingAClosedSquareByALine) {
  Archi_path sq = square(0, 0, 2);
  // The line x = 1 cuts the bottom and the top, so (1, 0) goes in after vertex 0 and (1, 2) after
  // (2, 2); the start and the sense stay as they were.
  Archi_path cut = sq.split_at_crossings(open({{1, -1, 0}, {1, 3, 0}}));
  EXPECT_TRUE(cut.is_closed());
  const Archi_point expected[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}};
  ASSERT_EQ(cut.point_count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(near_point(*cut[i], expected[i])) << i;
  // No edge to cut with: a copy.
  EXPECT_TRUE(sq.split_at_crossings(Archi_path()) == sq);
  // A path without edges has nothing to split and comes back empty, even though its one point lies
  // on the cutter.
  EXPECT_EQ(open({{1, 1, 0}}).split_at_crossings(open({{0, 0, 0}, {2, 2, 0}})).point_count(), 0);
  // An open path keeps its ends.
  Archi_path line = open({{0, 1, 0}, {4, 1, 0}});
  Archi_path split = line.split_at_crossings(square(1, 0, 2));
  EXPECT_FALSE(split.is_closed());
  ASSERT_EQ(split.point_count(), 4);
  // The crossings sit between the two old ends in order of travel, at x = 1 and then x = 3.
  EXPECT_TRUE(near_point(*split[1], Archi_point(1, 1, 0)));
  EXPECT_TRUE(near_point(*split[2], Archi_point(3, 1, 0)));
}
