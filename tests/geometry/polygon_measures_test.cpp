/*
 * Checks what Archi_polygon computes from its contour (orientation, area, perimeter, corner
 * angles, normals, equality) and how transforms and vertex cleanup change it. Most tests use
 * squares whose answers can be worked out by hand. The two builders give the same square in
 * opposite senses, so measures that depend on sense can be run both ways. Orientation is a code: 1
 * for clockwise, 2 for counterclockwise, 0 for none. Asking for it through get_orientation also
 * stores it in the polygon, so several tests call that first and then check which edits keep or
 * clear the stored code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polygon.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::from;
using geom_test::near_point;
using geom_test::pi;

namespace {

// Starts at the lower left corner, so edge 0 is the bottom, running east, and edge 2 is the top,
// running west. Tests pick edges by these indices.
Archi_polygon ccw_square(double x0, double y0, double side) {
  return from({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}});
}

// Starts at the upper left corner, so edge 0 is the top, running east, and vertex 3 is (x0, y0).
Archi_polygon cw_square(double x0, double y0, double side) {
  return from({{x0, y0 + side, 0}, {x0 + side, y0 + side, 0}, {x0 + side, y0, 0}, {x0, y0, 0}});
}

// The circular segment of a chord of 1 with a quarter-turn sweep.
const double quarter_segment = pi / 8 - 0.25;

}  // namespace

TEST(Polygon_orientation, SquaresAndAHalfDisc) {
  EXPECT_EQ(cw_square(0, 0, 1).orientation(), 1u);
  EXPECT_EQ(ccw_square(0, 0, 1).orientation(), 2u);
  EXPECT_EQ(cw_square(0, 0, 1).vertex_orientation(), 1u);
  EXPECT_EQ(ccw_square(0, 0, 1).vertex_orientation(), 2u);
  Archi_polygon triangle = from({{0, 0, 0}, {2, 3, 0}, {4, 0, 0}});
  EXPECT_EQ(triangle.orientation(), 1u);
  EXPECT_EQ(triangle.vertex_orientation(), 1u);

  Archi_polygon half_disc;
  // A sweep of -pi on the eastward chord bulges to the left of travel, which is up; the second
  // vertex closes the shape with a straight edge back. The highest point is therefore (0, 1),
  // inside edge 0 and not at a vertex.
  half_disc.add_path_point(Archi_path_point(Archi_point(-1, 0, 0), -pi));
  half_disc.add_path_point(Archi_path_point(Archi_point(1, 0, 0), 0));
  Archi_point top;
  // Both outputs start with values the expected answer does not have, so the checks below fail if
  // find_top leaves them unwritten.
  bool at_vertex = true;
  int32_t index = -1;
  ASSERT_TRUE(half_disc.find_top(top, at_vertex, index));
  EXPECT_FALSE(at_vertex);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(near_point(top, Archi_point(0, 1, 0)));
  EXPECT_EQ(half_disc.orientation(), 1u);

  Archi_polygon empty;
  EXPECT_FALSE(empty.find_top(top, at_vertex, index));
  EXPECT_EQ(empty.orientation(), 0u);
  EXPECT_EQ(empty.get_orientation(), 0u);
  // A zero-length edge at the top has no direction.
  EXPECT_THROW(from({{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}}).orientation(), Bad_line);
}

TEST(Polygon_orientation, SetOrientationReversesOnceAndStores) {
  Archi_polygon p = cw_square(0, 0, 1);
  // The clockwise square lists (0,1), (1,1), (1,0), (0,0). Reversal swaps that list end for end,
  // which is why the leading y turns from 1 to 0.
  p.set_orientation(2);
  EXPECT_EQ(p.orientation(), 2u);
  EXPECT_EQ(p.get_orientation(), 2u);
  EXPECT_EQ(p.get_vertex(0).y(), 0.0);  // reversed: (0,0) now leads
  Archi_path once = p.get_contour();
  // Asking again for the sense the polygon already has must not reverse it a second time.
  p.set_orientation(2);
  EXPECT_TRUE(p.get_contour() == once);
  // Code 0 names no sense, so the call leaves the stored 2 in place.
  p.set_orientation(0);
  EXPECT_EQ(p.get_orientation(), 2u);
  // Already running the wanted way: only the code is stored.
  Archi_polygon q = ccw_square(0, 0, 1);
  q.set_orientation(2);
  // A reversal would have put (1, 1) at index 1.
  EXPECT_EQ(static_cast<const Archi_point&>(q.get_vertex(1)), Archi_point(1, 0, 0));
  // Without edges the code cannot be found; asking for 1 stores it all the same.
  Archi_polygon empty;
  empty.set_orientation(1);
  EXPECT_EQ(empty.get_orientation(), 1u);
  // The stored code is a cache: edits leave it.
  Archi_polygon cached = ccw_square(0, 0, 1);
  EXPECT_EQ(cached.get_orientation(), 2u);
  cached.get_contour();
  Archi_polygon edited = cached;
  // The copy was made after the code 2 had been cached, so an answer of 1 here can only come from
  // computing it afresh on the new contour.
  edited.set_contour(cw_square(0, 0, 1).get_contour());
  EXPECT_EQ(edited.get_orientation(), 1u);  // set_contour clears the code
  // Holes answer their own code.
  Archi_polygon outer = ccw_square(0, 0, 10);
  outer.add_hole(std::make_unique<Archi_polygon>(cw_square(2, 2, 1)));
  // Index 1 is the first hole. Index 2 lies past the last hole, and the expected answer equals the
  // outline's code.
  EXPECT_EQ(outer.get_orientation(1), 1u);
  EXPECT_EQ(outer.get_orientation(2), 2u);
}

// A chord of 1 with a sweep of pi/2 has a radius of sqrt(0.5), so its segment measures 0.25 *
// (pi/2 - 1), about 0.1427. The expected areas are thus about 1.1427 and 0.8573, and they stay
// positive for clockwise contours too.
TEST(Polygon_area, BulgesOutwardAndInwardInBothSenses) {
  struct Case {
    const char* name;
    bool counterclockwise;
    bool outward;
    double area;
  };
  const Case cases[] = {
      {"ccw outward", true, true, 1 + quarter_segment},
      {"ccw inward", true, false, 1 - quarter_segment},
      {"cw outward", false, true, 1 + quarter_segment},
      {"cw inward", false, false, 1 - quarter_segment},
  };
  for (const Case& c : cases) {
    Archi_polygon p = c.counterclockwise ? ccw_square(0, 0, 1) : cw_square(0, 0, 1);
    // The top edge starts at vertex 2 (ccw, running west) or 0 (cw, running east). A
    // positive sweep bulges to the right of travel: outward for a counterclockwise
    // contour, inward for a clockwise one.
    int top = c.counterclockwise ? 2 : 0;
    // For "cw inward" both flags are false, so they compare equal and the sweep is positive; for
    // "cw outward" they differ and it is negative.
    bool positive = c.counterclockwise == c.outward;
    p.get_vertex(top).set_angle(positive ? pi / 2 : -pi / 2);
    EXPECT_NEAR(p.area(), c.area, 1e-12) << c.name;
  }
  Archi_polygon half_disc;
  half_disc.add_path_point(Archi_path_point(Archi_point(-1, 0, 0), -pi));
  half_disc.add_path_point(Archi_path_point(Archi_point(1, 0, 0), 0));
  // The two vertices alone enclose nothing, so the whole area, half of a unit circle, comes from
  // the arc's segment.
  EXPECT_NEAR(half_disc.area(), pi / 2, 1e-12);
}

TEST(Polygon_area, HolesAndPerimeters) {
  Archi_polygon p = ccw_square(0, 0, 10);
  // The hole is passed in with the same sense as the outline, so the subtraction below does not
  // rely on opposite winding.
  p.add_hole(std::make_unique<Archi_polygon>(ccw_square(4, 4, 2)));
  // Index -1 takes all contours together: 100 - 4 for the area, but 40 + 8 for the perimeter,
  // since hole edges add length. Index 0 is the outline alone.
  EXPECT_DOUBLE_EQ(p.area(-1), 96);
  EXPECT_DOUBLE_EQ(p.area(0), 100);
  // An index past the holes is treated differently by the two measures: area falls back to the
  // outline's 100, while perimeter answers 0.
  EXPECT_DOUBLE_EQ(p.area(3), 100);
  EXPECT_DOUBLE_EQ(p.perimeter(-1), 48);
  EXPECT_DOUBLE_EQ(p.perimeter(0), 40);
  EXPECT_DOUBLE_EQ(p.perimeter(1), 8);
  EXPECT_DOUBLE_EQ(p.perimeter(2), 0);
  EXPECT_DOUBLE_EQ(ccw_square(0, 0, 10).perimeter(-1), 40);
  EXPECT_EQ(Archi_polygon().area(), 0.0);
  EXPECT_DOUBLE_EQ(from({{1, 1, 0}, {5, 1, 0}, {1, 4, 0}}).area(), 6);
}

// Side 1 asks for the angle inside the polygon and side 2 for the one outside, whichever way the
// contour runs. At each corner the two add up to a full turn.
TEST(Polygon_measures, VertexAnglesInEitherSense) {
  for (bool ccw : {true, false}) {
    Archi_polygon p = ccw ? ccw_square(0, 0, 1) : cw_square(0, 0, 1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(p.vertex_angle(i, 1), pi / 2, 1e-12) << ccw << " " << i;
      EXPECT_NEAR(p.vertex_angle(i, 2), 3 * pi / 2, 1e-12) << ccw << " " << i;
    }
  }
  // A reflex vertex of an L shape.
  Archi_polygon ell = from({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
  // Vertex 3 is the inner corner (1, 1) of the L, where the inside spans three quarter turns. A
  // lone vertex has no edges to measure between and gives 0.
  EXPECT_NEAR(ell.vertex_angle(3, 1), 3 * pi / 2, 1e-12);
  EXPECT_EQ(from({{0, 0, 0}}).vertex_angle(0, 1), 0.0);
}

TEST(Polygon_measures, NormalsAndMitresPointInside) {
  for (bool ccw : {true, false}) {
    Archi_polygon p = ccw ? ccw_square(0, 0, 1) : cw_square(0, 0, 1);
    for (int i = 0; i < 4; ++i) {
      Archi_point v = p.get_vertex(i);
      // At a square corner, an inward offset of 1 from both edges meets on the diagonal, so the
      // mitre has length sqrt(2). From (0, 0) it leads to (1, 1), the opposite corner, which the
      // check below builds by mirroring v through the centre.
      Archi_point m = p.mitre_vector(i, 1, 1);
      EXPECT_NEAR(m.length_2d(), std::sqrt(2.0), 1e-12);
      EXPECT_TRUE(near_point(v + m, Archi_point(0.5, 0.5, 0) + (Archi_point(0.5, 0.5, 0) - v)))
          << ccw << " " << i;
      EXPECT_TRUE(near_point(p.mitre_vector(i, 2, 1), m * -1.0));
      Archi_point mid = p.get_segment(i).midpoint();
      Archi_point n = p.edge_normal(i, 1);
      // A short step along the side 1 normal from the edge's middle must land inside; this tests
      // the direction without listing a normal for each edge and sense.
      EXPECT_TRUE(p.contains_point(mid + n * 0.1)) << ccw << " " << i;
      EXPECT_TRUE(near_point(p.edge_normal(i, 2), n * -1.0));
    }
  }
  // On a curved edge the normal follows the arc.
  Archi_polygon bulge = ccw_square(0, 0, 2);
  bulge.get_vertex(0).set_angle(pi);  // bottom edge: half circle down through (1, -1)
  // At (1, -1) the inward normal points to the arc's centre (1, 0), hence straight up.
  EXPECT_TRUE(near_point(bulge.edge_normal(0, 1, Archi_point(1, -1, 0)), Archi_point(0, 1, 0)));
  // Outside the sweep: the fallback, on either side.
  EXPECT_TRUE(near_point(bulge.edge_normal(0, 1, Archi_point(1, 5, 0)), Archi_point(1, 0, 0)));
  // The fallback (1, 0, 0) is not negated for side 2, unlike a real normal. An empty polygon gives
  // the same vector, as does the mitre of a contour with two vertices.
  EXPECT_TRUE(near_point(bulge.edge_normal(0, 2, Archi_point(1, 5, 0)), Archi_point(1, 0, 0)));
  EXPECT_TRUE(near_point(Archi_polygon().edge_normal(0, 1), Archi_point(1, 0, 0)));
  EXPECT_TRUE(near_point(from({{0, 0, 0}, {1, 0, 0}}).mitre_vector(0, 1, 1), Archi_point(1, 0, 0)));
}

// Two contours are equal when they hold the same vertices in the same cyclic order, read forwards
// or backwards. It is a comparison of vertices and sweeps, not of regions: the extra vertex at
// (0.5, 0) makes the polygons differ although the outline covers the same ground.
TEST(Polygon_measures, EqualityAcrossStartAndSense) {
  Archi_polygon a = ccw_square(0, 0, 1);
  Archi_polygon b = cw_square(0, 0, 1);
  b.rotate_start(2);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(b == a);
  Archi_polygon five = from({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_FALSE(a == five);
  EXPECT_FALSE(a == ccw_square(0, 0, 2));
  Archi_polygon arc = a;
  arc.get_vertex(0).set_angle(0.5);
  EXPECT_FALSE(a == arc);
}

TEST(Polygon_transform, MovesKeepTheCodeAMatrixClearsIt) {
  Archi_polygon p = ccw_square(0, 0, 10);
  p.add_hole(std::make_unique<Archi_polygon>(cw_square(2, 2, 1)));
  // These two calls fill the caches of the outline and the hole, so that the later checks can tell
  // a kept code from a cleared one.
  EXPECT_EQ(p.get_orientation(), 2u);
  EXPECT_EQ(p.get_orientation(1), 1u);
  p += Archi_point(3, 4, 0);
  EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(0)), Archi_point(3, 4, 0));
  // The hole's vertex 3 was at (2, 2), so a move by 3 in x brings it to 5.
  EXPECT_EQ(p.get_hole(1).get_vertex(3).x(), 5.0);
  EXPECT_EQ(p.get_orientation(), 2u);
  p -= Archi_point(3, 4, 0);
  p.get_vertex(1).set_angle(0.25);
  // Negating x reverses the sense of each contour, so the outline goes from 2 to 1 and its hole
  // from 1 to 2. A code carried over from p would be wrong for both. The product is a new polygon;
  // p keeps its own code.
  Archi_polygon mirrored = p * Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  EXPECT_EQ(mirrored.get_vertex(1).angle(), 0.25);
  EXPECT_EQ(mirrored.get_vertex(1).x(), -10.0);
  EXPECT_EQ(p.get_orientation(), 2u);
  // The cached codes are gone: the mirrored outline runs clockwise now.
  EXPECT_EQ(mirrored.get_orientation(), 1u);
  EXPECT_EQ(mirrored.get_orientation(1), 2u);

  Archi_polygon r = from({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}).rotated(Archi_point(), pi / 2);
  EXPECT_TRUE(near_point(r.get_vertex(0), Archi_point(0, 1, 0)));
  p.set_z(2);
  EXPECT_EQ(p.get_hole(1).get_vertex(0).z(), 2.0);
  p.flatten();
  EXPECT_EQ(p.get_vertex(2).z(), 0.0);
  EXPECT_EQ(p.get_hole(1).get_vertex(0).z(), 0.0);
  Archi_polygon rounded = from({{0.1234567, 0, 0}, {1, 0.9876543, 0}, {0, 1, 0}});
  rounded.get_vertex(0).set_angle(0.1234567);
  // Rounding applies to the coordinates, not to the sweep, which keeps all its digits.
  rounded.round(3);
  EXPECT_DOUBLE_EQ(rounded.get_vertex(0).x(), 0.123);
  EXPECT_DOUBLE_EQ(rounded.get_vertex(1).y(), 0.988);
  EXPECT_DOUBLE_EQ(rounded.get_vertex(0).angle(), 0.1234567);
}

TEST(Polygon_transform, RotateStart) {
  Archi_polygon p = from({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  p.get_vertex(2).set_angle(0.5);
  // Vertex 2 takes its sweep along to index 0, and the old vertex 0 lands at index 2, as (0 - 2)
  // wraps in a contour of four.
  p.rotate_start(2);
  EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(0)), Archi_point(1, 1, 0));
  EXPECT_EQ(p.get_vertex(0).angle(), 0.5);
  EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(2)), Archi_point(0, 0, 0));
}

TEST(Polygon_cleanup, RemoveCollinear) {
  struct Case {
    const char* name;
    std::vector<Archi_point> in;
    std::vector<Archi_point> out;
  };
  // In the run case (0, 3) goes as well, because it lies on the edge that closes the contour. The
  // tip of the spike at (10, 0) counts as collinear even though the path doubles back there. With
  // two vertices the first one goes and a single vertex is left.
  const Case cases[] = {
      {"midpoint",
       {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
      {"collinear run",
       {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}, {0, 3, 0}},
       {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}},
      {"spike", {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 5, 0}}, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}},
      {"two vertices", {{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}}},
      {"triangle", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}},
  };
  for (const Case& c : cases) {
    Archi_polygon p = from(c.in);
    p.remove_collinear();
    ASSERT_EQ(p.vertex_count(), static_cast<int32_t>(c.out.size())) << c.name;
    for (size_t i = 0; i < c.out.size(); ++i)
      EXPECT_EQ(static_cast<const Archi_point&>(p.get_vertex(static_cast<int32_t>(i))), c.out[i])
          << c.name;
  }
  // A curved edge is never merged away.
  Archi_polygon curved = from({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  // The sweep sits on the edge from vertex 1 to vertex 2, so vertex 1 must stay although it lies
  // on the line between its neighbours.
  curved.get_vertex(1).set_angle(0.3);
  curved.remove_collinear();
  EXPECT_EQ(curved.vertex_count(), 5);
}

// With 6 digits the limit is 0.000001. An edge of 0.0000009 is removed, one of exactly the limit
// stays.
TEST(Polygon_cleanup, RemoveShortEdgesAtTheThreshold) {
  Archi_polygon near_pair = from({{0, 0, 0}, {0.0000009, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  near_pair.remove_short_edges(6);
  ASSERT_EQ(near_pair.vertex_count(), 3);
  EXPECT_EQ(near_pair.get_vertex(0).x(), 0.0000009);  // the first of the two went
  Archi_polygon exact = from({{0, 0, 0}, {0.000001, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  exact.remove_short_edges(6);
  EXPECT_EQ(exact.vertex_count(), 4);
  Archi_polygon closing = from({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0.0000001, 0}});
  closing.remove_short_edges(6);
  EXPECT_EQ(closing.vertex_count(), 3);
  // The short edge here is the closing one, from vertex 3 back to vertex 0. Its starting vertex
  // goes, so (1, 1) is now last; had vertex 0 gone instead, x would be 0.
  EXPECT_EQ(closing.get_vertex(2).x(), 1.0);
}
