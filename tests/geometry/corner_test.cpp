/*
 * Builds corners from three points or two edges and compares what they report with values worked
 * out by hand. A table covers a right turn, a left turn, straight on and turning back; the later
 * tests ask how other edges and corners lie around the vertex. Two numberings recur: modes 0 and 1
 * mean the inner and outer side of the turn, while sides 1 and 2 mean right and left of the
 * travel, so the pairing of mode and side swaps with the turn. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/geometry/corner.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

namespace {

// Either component of a unit vector at 45 degrees, the direction of the mean tangents and mitres
// at the square corners below.
const double h = 1 / std::sqrt(2.0);

// One corner p1 -> p2 -> p3 with its expected answers; the vertex is p2 and the angles are in
// radians.
struct Corner_case {
  const char* name;
  Archi_point p1, p2, p3;
  bool turns_right;
  // Both are unit vectors, or zero where the direction is undefined.
  Archi_point mean_tangent, inward_mitre;
  // The angles to the right and to the left of the path; they add up to 2 pi in each row.
  double side1, side2;
  // Normals of the arriving and leaving edges that point to the inner side of the turn.
  Archi_point entry_inside, exit_inside;
};

class Corner_table : public ::testing::TestWithParam<Corner_case> {};

}  // namespace

TEST_P(Corner_table, TurnAnglesAndNormals) {
  const Corner_case& c = GetParam();
  Archi_corner k(c.p1, c.p2, c.p3);
  EXPECT_EQ(k.turns_right(), c.turns_right);
  EXPECT_TRUE(near_point(k.tangent_vector(), c.mean_tangent));
  EXPECT_TRUE(near_point(k.mitre(0), c.inward_mitre));
  // Mode 1 asks for the outer side, so the same vector comes back reversed; entry_normal below
  // follows the same rule.
  EXPECT_TRUE(near_point(k.mitre(1), c.inward_mitre * -1.0));
  EXPECT_NEAR(k.side_angle(1), c.side1, 1e-12);
  EXPECT_NEAR(k.side_angle(2), c.side2, 1e-12);
  EXPECT_TRUE(near_point(k.entry_normal(0), c.entry_inside));
  EXPECT_TRUE(near_point(k.exit_normal(0), c.exit_inside));
  EXPECT_TRUE(near_point(k.entry_normal(1), c.entry_inside * -1.0));
  EXPECT_EQ(k.vertex(), c.p2);
}

// Traced for "right": the unit directions (1, 0) and (0, -1) add up to (1, -1), which normalises
// to the mean tangent (h, -h). The inner angle lies between the way back, (-1, 0), and the way on,
// (0, -1), so its mitre is (-h, -h) and the angle on the right is pi / 2. In "turn_back" the
// directions cancel to zero, yet the mitre is still defined, along the shared edge.
INSTANTIATE_TEST_SUITE_P(
    Corners, Corner_table,
    ::testing::Values(Corner_case{"right",
                                  {0, 0, 0},
                                  {1, 0, 0},
                                  {1, -1, 0},
                                  true,
                                  {h, -h, 0},
                                  {-h, -h, 0},
                                  pi / 2,
                                  3 * pi / 2,
                                  {0, -1, 0},
                                  {-1, 0, 0}},
                      Corner_case{"left",
                                  {0, 0, 0},
                                  {1, 0, 0},
                                  {1, 1, 0},
                                  false,
                                  {h, h, 0},
                                  {-h, h, 0},
                                  3 * pi / 2,
                                  pi / 2,
                                  {0, 1, 0},
                                  {-1, 0, 0}},
                      // Straight on: no mitre; the inside normals fall on the left.
                      Corner_case{"straight",
                                  {0, 0, 0},
                                  {1, 0, 0},
                                  {2, 0, 0},
                                  false,
                                  {1, 0, 0},
                                  {0, 0, 0},
                                  pi,
                                  pi,
                                  {0, 1, 0},
                                  {0, 1, 0}},
                      // Turning back: no mean tangent.
                      Corner_case{"turn_back",
                                  {0, 0, 0},
                                  {1, 0, 0},
                                  {0, 0, 0},
                                  false,
                                  {0, 0, 0},
                                  {-1, 0, 0},
                                  2 * pi,
                                  0,
                                  {0, 1, 0},
                                  {0, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mean tangent here is (h, -h); turned right it gives (-h, -h) and turned left (h, h).
TEST(Corner, NormalsOfTheMeanTangent) {
  Archi_corner k({0, 0, 0}, {1, 0, 0}, {1, -1, 0});
  EXPECT_TRUE(near_point(k.normal_vector(1), Archi_point(-h, -h, 0)));
  EXPECT_TRUE(near_point(k.normal_vector(2), Archi_point(h, h, 0)));
  // A side number other than 1 or 2, here 7, gives the same normal as side 1.
  EXPECT_TRUE(near_point(k.normal_vector(7), Archi_point(-h, -h, 0)));
  EXPECT_TRUE(near_point(k.entry_normal_on(2), Archi_point(0, 1, 0)));
  // At a right turn side 1 is the inner side, hence mode 0; normal_side is the inverse mapping.
  EXPECT_EQ(k.angle_mode(1), 0u);
  EXPECT_EQ(k.angle_mode(2), 1u);
  EXPECT_EQ(k.normal_side(0), 1u);
  EXPECT_EQ(k.normal_side(1), 2u);
}

TEST(Corner, EdgeInsideInBothDirections) {
  Archi_corner right({0, 0, 0}, {1, 0, 0}, {1, -1, 0});
  // From the vertex this edge heads along (-1, -1), midway between the corner's two edges at (-1,
  // 0) and (0, -1).
  Archi_arc_edge leaving_in({1, 0, 0}, {0.5, -0.5, 0}, 0);
  Archi_arc_edge leaving_out({1, 0, 0}, {2, 1, 0}, 0);
  // This edge ends at the vertex, so its direction has to be taken from the vertex backwards to
  // give the same answer as leaving_in.
  Archi_arc_edge arriving_in({0.5, -0.5, 0}, {1, 0, 0}, 0);
  Archi_arc_edge elsewhere({3, 3, 0}, {4, 4, 0}, 0);
  EXPECT_TRUE(right.edge_inside_by_mode(leaving_in, 0));
  EXPECT_FALSE(right.edge_inside_by_mode(leaving_in, 1));
  EXPECT_FALSE(right.edge_inside_by_mode(leaving_out, 0));
  EXPECT_TRUE(right.edge_inside_by_mode(leaving_out, 1));
  EXPECT_TRUE(right.edge_inside_by_mode(arriving_in, 0));
  // An edge that does not meet the vertex is on neither side, so a false for one mode does not
  // imply a true for the other.
  EXPECT_FALSE(right.edge_inside_by_mode(elsewhere, 0));
  EXPECT_FALSE(right.edge_inside_by_mode(elsewhere, 1));
  // By side: the right-hand side of a right turn is its inner angle.
  EXPECT_TRUE(right.edge_inside(leaving_in, 1));
  EXPECT_FALSE(right.edge_inside(leaving_in, 2));
  // Along one of the corner's own edges no side can be decided.
  EXPECT_FALSE(right.edge_inside_by_mode(Archi_arc_edge({1, 0, 0}, {1, -3, 0}, 0), 0));
  EXPECT_FALSE(right.edge_inside_by_mode(Archi_arc_edge({1, 0, 0}, {1, -3, 0}, 0), 1));

  // At a left turn the inner angle is on the left, so side 2 now matches mode 0.
  Archi_corner left({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  EXPECT_TRUE(left.edge_inside_by_mode(Archi_arc_edge({1, 0, 0}, {0.5, 0.5, 0}, 0), 0));
  EXPECT_FALSE(left.edge_inside_by_mode(Archi_arc_edge({1, 0, 0}, {0.5, -0.5, 0}, 0), 0));
  EXPECT_TRUE(left.edge_inside(Archi_arc_edge({1, 0, 0}, {0.5, 0.5, 0}, 0), 2));
}

TEST(Corner, TangentialSidesResolvedByCurvature) {
  Archi_corner k({0, 0, 0}, {1, 0, 0}, {1, -1, 0});
  Archi_arc_edge straight({1, 0, 0}, {3, 0, 0}, 0);
  // Centre of this arc: (2, -1), down and right of the vertex.
  Archi_arc_edge curved({1, 0, 0}, {3, 0, 0}, -pi / 2);
  Archi_point zero;
  // A side that is already decided, meaning a nonzero vector, is returned unchanged; the curvature
  // only settles a zero one.
  EXPECT_TRUE(near_point(k.resolve_tangent_side(Archi_point(0, 1, 0), straight, curved),
                         Archi_point(0, 1, 0)));
  // From the vertex (1, 0) to the centre (2, -1) is (1, -1), which normalises to (h, -h). The
  // answer points to the second edge's centre; with the edges swapped it points away from the
  // first edge's centre.
  EXPECT_TRUE(near_point(k.resolve_tangent_side(zero, straight, curved), Archi_point(h, -h, 0)));
  EXPECT_TRUE(near_point(k.resolve_tangent_side(zero, curved, straight), Archi_point(-h, h, 0)));
  // Equal curvature gives nothing to choose by, so the side stays zero.
  EXPECT_TRUE(near_point(k.resolve_tangent_side(zero, straight, straight), zero));
  EXPECT_TRUE(near_point(k.resolve_tangent_side(zero, curved, curved), zero));
  // Centres on one side: the larger circle decides.
  Archi_arc_edge wider({1, 0, 0}, {5, 0, 0}, -pi / 2);  // centre (3, -2)
  // Both centres lie along (h, -h), with radii sqrt(2) and 2 * sqrt(2). The answer points to the
  // centres when the first circle is the larger and away from them when it is the smaller, as if a
  // straight edge were a circle of endless radius.
  EXPECT_TRUE(near_point(k.resolve_tangent_side(zero, curved, wider), Archi_point(-h, h, 0)));
  EXPECT_TRUE(near_point(k.resolve_tangent_side(zero, wider, curved), Archi_point(h, -h, 0)));
  // Centres on opposite sides: toward the other edge's centre.
  Archi_arc_edge opposite({1, 0, 0}, {3, 0, 0}, pi / 2);  // centre (2, 1)
  EXPECT_TRUE(near_point(k.resolve_tangent_side(zero, curved, opposite), Archi_point(h, h, 0)));
}

TEST(Corner, TouchingAnEdgeOrACorner) {
  // A peak at (1, 0) with both edges below it.
  Archi_corner peak({0, -1, 0}, {1, 0, 0}, {2, -1, 0});
  EXPECT_TRUE(peak.touches_edge(Archi_arc_edge({-1, 0, 0}, {3, 0, 0}, 0)));
  // The upright line passes between the two edges of the peak, so it crosses the corner.
  EXPECT_FALSE(peak.touches_edge(Archi_arc_edge({1, -3, 0}, {1, 3, 0}, 0)));
  // An edge that stops at the vertex does not count as touched, even though it lies on the level
  // line accepted above.
  EXPECT_FALSE(peak.touches_edge(Archi_arc_edge({-1, 0, 0}, {1, 0, 0}, 0)));
  // A circle touching the peak from above: its tangent at the vertex is level.
  EXPECT_TRUE(peak.touches_edge(Archi_arc_edge({0, 1, 0}, {2, 1, 0}, pi)));

  Archi_corner valley({0, 1, 0}, {1, 0, 0}, {2, 1, 0});
  EXPECT_TRUE(peak.touches_corner(valley));
  // Its edge to (2, -2) runs down between the peak's edges while the other stays above them, so
  // the two corners cross.
  Archi_corner crossing({0, 1, 0}, {1, 0, 0}, {2, -2, 0});
  EXPECT_FALSE(peak.touches_corner(crossing));
  Archi_corner elsewhere({0, 1, 0}, {5, 0, 0}, {2, 1, 0});
  EXPECT_FALSE(peak.touches_corner(elsewhere));
  // Corners sharing an edge do not merely touch.
  Archi_corner sharing({0, -1, 0}, {1, 0, 0}, {1, 2, 0});
  EXPECT_FALSE(peak.touches_corner(sharing));
  EXPECT_TRUE(peak.same_vertex(valley));
  EXPECT_TRUE(peak.vertex_on(Archi_arc_edge({0, 0, 0}, {2, 0, 0}, 0), false));
  // With false as the second argument, an edge that starts at the vertex does not hold it.
  EXPECT_FALSE(peak.vertex_on(Archi_arc_edge({1, 0, 0}, {2, 0, 0}, 0), false));
  // On an arc at 6 digits: a vertex 4e-7 off the circle lies on it, one 4e-6 off does not.
  Archi_arc_edge half({0, 0, 0}, {2, 0, 0}, pi);
  // The half circle has centre (1, 0) and radius 1; in_sweep tells whether it runs through (1, 1)
  // or (1, -1), and the probes go on that half.
  double side = half.in_sweep({1, 1, 0}) ? 1 : -1;
  // With radius 1, the vertex ends up exactly `off` outside the circle.
  auto at = [&](double off) {
    return Archi_corner({0, 3, 0}, {1, side * (1 + off), 0}, {2, 3, 0});
  };
  EXPECT_TRUE(at(0).vertex_on(half, false));
  EXPECT_TRUE(at(4e-7).vertex_on(half, false));
  EXPECT_FALSE(at(4e-6).vertex_on(half, false));
}

TEST(Corner, EqualityAndPointMitre) {
  Archi_corner a({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  Archi_corner b(Archi_arc_edge({0, 0, 0}, {1, 0, 0}, 0), Archi_arc_edge({1, 0, 0}, {1, 1, 0}, 0));
  EXPECT_TRUE(a == b);
  // The leaving edge has the same direction but another length, so equality depends on the end
  // points and not only on the angles.
  EXPECT_FALSE(a == Archi_corner({0, 0, 0}, {1, 0, 0}, {1, 2, 0}));
  // Offsetting both edges of a square corner by 1 moves the corner by (1, 1).
  EXPECT_TRUE(
      near_point(Archi_point(1, 0, 0).mitre_vector(Archi_point(1, 1, 0)), Archi_point(1, 1, 0)));
  // The two vectors are perpendicular, with a dot product of 0, so there is no mitre and the
  // result is the default point.
  EXPECT_EQ(Archi_point(0, 0, 4).mitre_vector(Archi_point(1, 1, 0)), Archi_point());
}
