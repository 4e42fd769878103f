/*
 * Pins down how arc edges relate to one another and to lines: where they meet and in what order,
 * when they are parallel, overlap or cover, how they are split, and how points sort along them.
 * Meeting points come from a table run through one parameterised body, with the remaining tests
 * building their edges by hand. Many shapes lie on the unit circle about the origin, so an
 * expected point can be read off as an angle. Order matters throughout: swapping the two edges or
 * reversing one can reverse the list of points, and the checks compare index by index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/path.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

namespace {

// Two unit circles with centres 1 apart cross halfway between them, at a height of sqrt(1 - 0.5^2)
// = sqrt(3)/2, about 0.866.
const double s3 = std::sqrt(3.0) / 2;

// The arc of the circle (cx, cy, r) from direction phi, sweeping counterclockwise for a
// positive sweep.
Archi_arc_edge arc(double cx, double cy, double r, double phi, double sweep) {
  // The edge receives two ends and a sweep, not the centre or radius, so it has to derive those
  // again and they carry rounding. For example arc(0, 0, 1, 0, pi / 2) runs from (1, 0) to (0, 1).
  return Archi_arc_edge({cx + r * std::cos(phi), cy + r * std::sin(phi), 0},
                        {cx + r * std::cos(phi + sweep), cy + r * std::sin(phi + sweep), 0}, sweep);
}

// Edge a is the one asked and b is its argument. The roles are not interchangeable: the two
// crossing_arcs cases hold the same edges swapped and expect the points in opposite order.
struct Meeting_case {
  const char* name;
  Archi_arc_edge a, b;
  // When true, points on the whole line or circle count, even beyond the edge's ends. This is how
  // the half circle through (1, 0) also gives (-1, 0).
  bool extend;
  std::vector<Archi_point> expected;
};

class Meeting_points : public ::testing::TestWithParam<Meeting_case> {};

}  // namespace

// The list and the yes-or-no answer must agree: intersects() has to be true exactly when the
// expected list is not empty, under the same extend flag.
TEST_P(Meeting_points, InTheStatedOrder) {
  const Meeting_case& c = GetParam();
  // A call that appended instead of clearing would leave this stray point in front and make the
  // count one too large, even in the cases that expect nothing.
  std::vector<Archi_point> got{Archi_point(9, 9, 9)};  // emptied first
  c.a.intersections(c.b, got, c.extend);
  // Fatal on purpose: the loop below indexes expected by the size of got, so differing sizes must
  // stop the test here.
  ASSERT_EQ(got.size(), c.expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(near_point(got[i], c.expected[i], 1e-9)) << i;
  EXPECT_EQ(c.a.intersects(c.b, c.extend), !c.expected.empty());
}

// The half circle (0, -1) -> (0, 1) of sweep pi bulges east through (1, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, Meeting_points,
    ::testing::Values(
        Meeting_case{"segment_half_circle",
                     {{-2, 0, 0}, {2, 0, 0}, 0},
                     {{0, -1, 0}, {0, 1, 0}, pi},
                     false,
                     {{1, 0, 0}}},
        Meeting_case{"segment_half_circle_extended",
                     {{-2, 0, 0}, {2, 0, 0}, 0},
                     {{0, -1, 0}, {0, 1, 0}, pi},
                     true,
                     {{1, 0, 0}, {-1, 0, 0}}},
        Meeting_case{"reversed_segment_extended",
                     {{2, 0, 0}, {-2, 0, 0}, 0},
                     {{0, -1, 0}, {0, 1, 0}, pi},
                     true,
                     {{-1, 0, 0}, {1, 0, 0}}},
        Meeting_case{"half_circle_segment",
                     {{0, -1, 0}, {0, 1, 0}, pi},
                     {{-2, 0, 0}, {2, 0, 0}, 0},
                     false,
                     {{1, 0, 0}}},
        Meeting_case{"segment_too_short",
                     {{-2, 0, 0}, {0.5, 0, 0}, 0},
                     {{0, -1, 0}, {0, 1, 0}, pi},
                     false,
                     {}},
        Meeting_case{
            "tangent", {{-2, 1, 0}, {2, 1, 0}, 0}, {{-1, 0, 0}, {1, 0, 0}, -pi}, true, {{0, 1, 0}}},
        Meeting_case{
            "line_misses", {{-2, 2, 0}, {2, 2, 0}, 0}, {{-1, 0, 0}, {1, 0, 0}, -pi}, true, {}},
        Meeting_case{"nested", arc(0, 0, 3, 0, 2), arc(0.5, 0, 1, 0, 2), true, {}},
        Meeting_case{"distant", arc(0, 0, 1, 0, 2), arc(5, 0, 1, 0, 2), true, {}},
        Meeting_case{"crossing_arcs",
                     {{0, -1, 0}, {0, 1, 0}, pi},
                     {{1, 1, 0}, {1, -1, 0}, pi},
                     false,
                     {{0.5, s3, 0}, {0.5, -s3, 0}}},
        Meeting_case{"crossing_arcs_other_first",
                     {{1, 1, 0}, {1, -1, 0}, pi},
                     {{0, -1, 0}, {0, 1, 0}, pi},
                     false,
                     {{0.5, -s3, 0}, {0.5, s3, 0}}},
        Meeting_case{
            "one_arc_misses", {{0, -1, 0}, {0, 1, 0}, pi}, {{1, -1, 0}, {1, 1, 0}, pi}, false, {}},
        Meeting_case{"touching_outside", arc(0, 0, 1, 0, 2), arc(2, 0, 1, 0, 2), true, {{1, 0, 0}}},
        // Documented: the smaller circle touching a larger one from inside gives its point twice,
        Meeting_case{"small_touching_inside",
                     arc(0, 0, 1, 0, 2),
                     arc(1, 0, 2, 0, 2),
                     true,
                     {{-1, 0, 0}, {-1, 0, 0}}},
        // ... the larger circle touched from inside gives it once.
        Meeting_case{
            "large_touched_inside", arc(1, 0, 2, 0, 2), arc(0, 0, 1, 0, 2), true, {{-1, 0, 0}}},
        Meeting_case{"equal_chords",
                     {{0, 0, 0}, {2, 0, 0}, pi / 2},
                     {{2, 0, 0}, {0, 0, 0}, 1.0},
                     false,
                     {{0, 0, 0}, {2, 0, 0}}},
        Meeting_case{
            "parallel_straight", {{0, 0, 0}, {2, 0, 0}, 0}, {{0, 1, 0}, {2, 1, 0}, 0}, false, {}},
        Meeting_case{"parallel_straight_extended",
                     {{0, 0, 0}, {2, 0, 0}, 0},
                     {{0, 1, 0}, {2, 1, 0}, 0},
                     true,
                     {}},
        Meeting_case{"straight_extended",
                     {{0, 0, 0}, {1, 0, 0}, 0},
                     {{3, 1, 0}, {3, 2, 0}, 0},
                     true,
                     {{3, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Exercises the overload taking an unbounded line, where the flag can extend just the edge. One
// vector is reused for all calls, so each call must also discard the previous result.
TEST(Arc_edge_relations, LineForm) {
  Archi_arc_edge half({0, -1, 0}, {0, 1, 0}, pi);
  std::vector<Archi_point> got;
  half.intersections(Archi_implicit_line({-2, 0, 0}, {2, 0, 0}), got, false);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(near_point(got[0], Archi_point(1, 0, 0)));
  // The line now runs west, so the point farther along it, (-1, 0), comes first. Extending admits
  // that point although the half circle itself stays east of x = 0.
  half.intersections(Archi_implicit_line({2, 0, 0}, {-2, 0, 0}), got, true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(near_point(got[0], Archi_point(-1, 0, 0)));
  EXPECT_TRUE(near_point(got[1], Archi_point(1, 0, 0)));
  Archi_arc_edge straight({0, -1, 0}, {0, 1, 0}, 0);
  straight.intersections(Archi_implicit_line({-2, 0, 0}, {2, 0, 0}), got, false);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(near_point(got[0], Archi_point(0, 0, 0)));
  // The edge stops at y = 1, short of the line y = 5. Without extending there is no meeting; with
  // it, the edge's own line reaches (0, 5).
  straight.intersections(Archi_implicit_line({-2, 5, 0}, {2, 5, 0}), got, false);
  EXPECT_TRUE(got.empty());
  straight.intersections(Archi_implicit_line({-2, 5, 0}, {2, 5, 0}), got, true);
  EXPECT_EQ(got.size(), 1u);
  // The line x = 1 runs parallel to the edge on x = 0, so extending cannot produce a point.
  straight.intersections(Archi_implicit_line({1, 5, 0}, {1, 7, 0}), got, true);
  EXPECT_TRUE(got.empty());
}

// Curved edges count as parallel when they share a centre, whatever their radius, stretch or
// turning sense. A centre 0.1 away breaks this, and a curved edge is not parallel to a straight
// one.
TEST(Arc_edge_relations, ParallelEdges) {
  EXPECT_TRUE(arc(0, 0, 1, 0, 1).is_parallel(arc(0, 0, 2, 3, -1)));
  EXPECT_FALSE(arc(0, 0, 1, 0, 1).is_parallel(arc(0, 0.1, 1, 0, 1)));
  EXPECT_FALSE(arc(0, 0, 1, 0, 1).is_parallel(Archi_arc_edge({0, 0, 0}, {1, 0, 0}, 0)));
  // One edge runs east and the other west: opposite directions still count as parallel.
  EXPECT_TRUE(
      Archi_arc_edge({0, 0, 0}, {1, 0, 0}, 0).is_parallel(Archi_arc_edge({5, 5, 0}, {3, 5, 0}, 0)));
}

TEST(Arc_edge_relations, IdenticalEdgesOverlap) {
  Archi_arc_edge line({0, 0, 0}, {2, 0, 0}, 0);
  EXPECT_TRUE(line.overlaps(line));
  Archi_arc_edge a = arc(1, 2, 3, 0.4, 2.0);
  EXPECT_TRUE(a.covers(a));
  EXPECT_TRUE(a.overlaps(a));
  Archi_arc_edge back = a;
  back.reverse();
  EXPECT_TRUE(a.overlaps(back));
  EXPECT_TRUE(back.covers(a));
  // Starts at 0.4 + 2.0 = 2.4 and sweeps back by 2.0, so it occupies the same stretch as a but is
  // built clockwise from the outset instead of through reverse().
  Archi_arc_edge right = arc(1, 2, 3, 2.4, -2.0);
  EXPECT_TRUE(right.overlaps(right));
  EXPECT_FALSE(a.overlaps(line));
  EXPECT_FALSE(a.overlaps(arc(1, 2, 3, 3.0, 1.0)));  // same circle, apart
}

TEST(Arc_edge_relations, CoveringMeansLyingWithin) {
  // 300 degrees of the unit circle, leaving a gap from 150 to 210 degrees.
  const double deg = pi / 180;
  // Runs from -150 to 150 degrees through 0, so a direction such as 240 degrees has to be
  // recognised as -120 and found on it.
  Archi_arc_edge t = arc(0, 0, 1, -150 * deg, 300 * deg);
  EXPECT_TRUE(t.covers(arc(0, 0, 1, 0, 90 * deg)));
  EXPECT_TRUE(t.covers(arc(0, 0, 1, 90 * deg, -90 * deg)));  // the same, walked back
  // Both start at -150 degrees; a shared end still counts as lying within.
  EXPECT_TRUE(t.covers(arc(0, 0, 1, -150 * deg, 100 * deg)));
  // Ends on the arc but running through the gap: not within, whatever the middle does.
  EXPECT_FALSE(t.covers(arc(0, 0, 1, 120 * deg, 100 * deg)));
  // Runs from 140 to 340 degrees. Its ends and its middle, 240, all lie on t, so checking those
  // three points would wrongly accept it; what excludes it is the stretch from 150 to 210.
  EXPECT_FALSE(t.covers(arc(0, 0, 1, 140 * deg, 200 * deg)));
  EXPECT_FALSE(arc(0, 0, 1, 0, 90 * deg).covers(t));
  EXPECT_FALSE(t.covers(arc(0, 0, 1.5, 0, 90 * deg)));
  EXPECT_TRUE(
      Archi_arc_edge({0, 0, 0}, {4, 0, 0}, 0).covers(Archi_arc_edge({1, 0, 0}, {2, 0, 0}, 0)));
  // Overhangs the longer edge by 1 at its far end, so sharing a stretch is not enough to be
  // covered.
  EXPECT_FALSE(
      Archi_arc_edge({0, 0, 0}, {4, 0, 0}, 0).covers(Archi_arc_edge({1, 0, 0}, {5, 0, 0}, 0)));
}

TEST(Arc_edge_relations, SplittingAQuarterArc) {
  // The cosine and sine of 45 degrees. The cutter leaves the centre along that direction to a
  // distance of 2, so it crosses the unit circle at the middle of the quarter.
  const double h = std::sqrt(0.5);
  Archi_arc_edge cutter({0, 0, 0}, {2 * h, 2 * h, 0}, 0);
  struct Case {
    Archi_arc_edge quarter;
    double piece;
  };
  const Case cases[] = {{arc(0, 0, 1, 0, pi / 2), pi / 4},
                        {arc(0, 0, 1, pi / 2, -pi / 2), -pi / 4}};
  for (const Case& c : cases) {
    Archi_path path = c.quarter.split_at_crossings(cutter);
    ASSERT_EQ(path.point_count(), 3);
    EXPECT_FALSE(path.is_closed());
    EXPECT_TRUE(near_point(*path[0], c.quarter.start()));
    EXPECT_TRUE(near_point(*path[1], Archi_point(h, h, 0)));
    EXPECT_TRUE(near_point(*path[2], c.quarter.end()));
    // Each path point carries the sweep of the piece leaving it, so pi/2 cut in the middle gives
    // pi/4 twice, negative for the clockwise quarter. The last point of an open path starts no
    // piece and holds exactly 0.
    EXPECT_NEAR(path[0]->angle(), c.piece, 1e-9);
    EXPECT_NEAR(path[1]->angle(), c.piece, 1e-9);
    EXPECT_EQ(path[2]->angle(), 0.0);
  }
  // Meeting only at its start: the edge itself.
  Archi_arc_edge q = arc(0, 0, 1, 0, pi / 2);
  // The cutter touches at (1, 0), where the quarter begins. Cutting there would add a piece of no
  // length, so the path must keep two points and the full sweep.
  Archi_path whole = q.split_at_crossings(Archi_arc_edge({1, 0, 0}, {2, 0, 0}, 0));
  ASSERT_EQ(whole.point_count(), 2);
  EXPECT_NEAR(whole[0]->angle(), pi / 2, 1e-9);
  // A straight edge split twice, in order along it.
  Archi_arc_edge line({0, 0, 0}, {4, 0, 0}, 0);
  // The circle about (2, -1) with radius sqrt(2) meets y = 0 at x = 2 - 1 and 2 + 1. For a segment
  // against an arc, intersections() lists the farther point first, yet the path must hold 1 before
  // 3.
  Archi_path pieces =
      line.split_at_crossings(arc(2, -1, std::sqrt(2.0), 150 * pi / 180, -120 * pi / 180));
  ASSERT_EQ(pieces.point_count(), 4);
  EXPECT_TRUE(near_point(*pieces[1], Archi_point(1, 0, 0)));
  EXPECT_TRUE(near_point(*pieces[2], Archi_point(3, 0, 0)));
  EXPECT_EQ(pieces[1]->angle(), 0.0);
}

TEST(Arc_edge_relations, SplitAtAPointAndSweeps) {
  const double h = std::sqrt(0.5);
  Archi_arc_edge q = arc(0, 0, 1, 0, pi / 2);
  Archi_path at_end = q.split_at(q.end());
  ASSERT_EQ(at_end.point_count(), 2);
  EXPECT_EQ(at_end[0]->angle(), 0.0);
  EXPECT_EQ(at_end[1]->angle(), 0.0);
  Archi_path at_middle = q.split_at(Archi_point(h, h, 0));
  ASSERT_EQ(at_middle.point_count(), 3);
  EXPECT_EQ(at_middle[0]->angle(), 0.0);
  EXPECT_NEAR(at_middle[1]->angle(), pi / 4, 1e-9);
  EXPECT_EQ(q.split_at(Archi_point(5, 5, 0)).point_count(), 2);

  // The shorter way is measured whichever point comes first.
  EXPECT_NEAR(q.sweep_between(q.start(), Archi_point(h, h, 0)), pi / 4, 1e-9);
  EXPECT_NEAR(q.sweep_between(Archi_point(h, h, 0), q.start()), pi / 4, 1e-9);
  // This point is on the circle but outside the quarter, and the answer is exactly 0, not the half
  // turn between the two directions.
  EXPECT_EQ(q.sweep_between(q.start(), Archi_point(-1, 0, 0)), 0.0);
  Archi_arc_edge r = arc(0, 0, 1, pi / 2, -pi / 2);
  // The sign comes from the edge's own turning sense, so the clockwise quarter gives a negative
  // sweep.
  EXPECT_NEAR(r.sweep_between(r.start(), Archi_point(h, h, 0)), -pi / 4, 1e-9);

  Archi_point origin;
  EXPECT_NEAR(q.sweep_about(origin, 2), pi / 2, 1e-12);
  // With 1 the longer way round is taken, signed like the edge: 2 pi - pi/2 = 3 pi/2 for q, and -3
  // pi/2 for the clockwise r below.
  EXPECT_NEAR(q.sweep_about(origin, 1), 3 * pi / 2, 1e-12);
  EXPECT_NEAR(r.sweep_about(origin, 1), pi / 2 - 2 * pi, 1e-12);
  Archi_arc_edge s = r;
  s.set_sweep_about(origin, 0);
  EXPECT_NEAR(s.angle(), pi / 2, 1e-12);  // never negative
  s = q;
  s.set_sweep_about(origin, 1);
  EXPECT_NEAR(s.angle(), 3 * pi / 2, 1e-12);
  Archi_arc_edge straight({0, 0, 0}, {1, 0, 0}, 0);
  // The ends are about 0.93 radians apart as seen from this point, but a straight edge stays
  // straight.
  straight.set_sweep_about(Archi_point(0.5, 1, 0), 0);
  EXPECT_EQ(straight.angle(), 0.0);
}

// The order is a function object built from an edge; it answers whether the first point comes
// before the second when walking from the edge's start.
TEST(Arc_edge_relations, OrderAlongAnEdge) {
  Archi_arc_order straight(Archi_arc_edge({0, 0, 0}, {4, 0, 0}, 0));
  EXPECT_TRUE(straight(Archi_point(1, 0, 0), Archi_point(3, 0, 0)));
  EXPECT_FALSE(straight(Archi_point(3, 0, 0), Archi_point(1, 0, 0)));
  Archi_arc_order left(arc(0, 0, 1, 0, pi));
  EXPECT_TRUE(left(Archi_point(std::cos(0.5), std::sin(0.5), 0), Archi_point(0, 1, 0)));
  // Going clockwise, the points lie 0.5 and about 1.57 from the start. Measured counterclockwise
  // they would be about 5.78 and 4.71, the reverse order, so the comparison must follow the edge's
  // sense.
  Archi_arc_order right(arc(0, 0, 1, 0, -pi));
  EXPECT_TRUE(right(Archi_point(std::cos(0.5), -std::sin(0.5), 0), Archi_point(0, -1, 0)));
  EXPECT_FALSE(right(Archi_point(0, -1, 0), Archi_point(std::cos(0.5), -std::sin(0.5), 0)));
}
