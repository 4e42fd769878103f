/*
 * Checks what a single arc edge derives from its two ends and signed sweep: centre, radius,
 * length, area, box, directions and containment, and how setters, reversal and transforms change
 * it. Most tests share the chord (0, 0) to (2, 0), so the expected numbers depend on the sweep
 * alone. On that chord a positive sweep turns left and bulges below, a negative one bulges above.
 * Values that are merely stored are compared exactly, while those computed through trigonometry
 * get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/matrix.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

namespace {

// The radius of a quarter arc on a chord of length 2: half the chord divided by sin(pi/4). It is
// also the length of (1, 1), which is why the tangent test divides by it.
const double r2 = std::sqrt(2.0);

// Radius and area are magnitudes: quarter_left and quarter_right expect the same positive values.
// A radius of 0 marks an edge treated as straight.
struct Arc_case {
  const char* name;
  double sweep;
  Archi_point centre;
  double radius, length, area;
  Archi_point box_min, box_max;
};

class Arc_measures : public ::testing::TestWithParam<Arc_case> {};

}  // namespace

// Every case stands on the chord (0, 0) -> (2, 0).
TEST_P(Arc_measures, CentreRadiusLengthAreaAndBox) {
  const Arc_case& c = GetParam();
  Archi_arc_edge e({0, 0, 0}, {2, 0, 0}, c.sweep);
  EXPECT_TRUE(near_point(e.centre(), c.centre, 1e-9));
  EXPECT_NEAR(e.radius(), c.radius, 1e-9);
  EXPECT_NEAR(e.length(), c.length, 1e-9);
  // The expected areas follow r^2 / 2 * (sweep - sin(sweep)) with r^2 = 2: pi/2 - 1 for a quarter,
  // and 3 pi/2 + 1 for three quarters, where the sine is -1.
  EXPECT_NEAR(e.segment_area(), c.area, 1e-9);
  Archi_rect box = e.bounding_box();
  EXPECT_TRUE(near_point(box.min_corner(), c.box_min, 1e-9));
  EXPECT_TRUE(near_point(box.max_corner(), c.box_max, 1e-9));
}

// A box takes in the two ends plus those axis points of the circle that the sweep passes. For
// three_quarters, centred at (1, -1), these are the leftmost, lowest and rightmost points; the top
// one is not passed, so the upper limit stays at the chord, y = 0.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, Arc_measures,
    ::testing::Values(
        // Bulges below the chord; of the axis points only the lowest lies in the sweep.
        Arc_case{"quarter_left",
                 pi / 2,
                 {1, 1, 0},
                 r2,
                 pi* r2 / 2,
                 pi / 2 - 1,
                 {0, 1 - r2, 0},
                 {2, 0, 0}},
        Arc_case{"quarter_right",
                 -pi / 2,
                 {1, -1, 0},
                 r2,
                 pi* r2 / 2,
                 pi / 2 - 1,
                 {0, 0, 0},
                 {2, r2 - 1, 0}},
        // Beyond pi the centre crosses to the right and the area adds the triangle.
        Arc_case{"three_quarters",
                 3 * pi / 2,
                 {1, -1, 0},
                 r2,
                 3 * pi* r2 / 2,
                 3 * pi / 2 + 1,
                 {1 - r2, -1 - r2, 0},
                 {1 + r2, 0, 0}},
        Arc_case{"half", pi, {1, 0, 0}, 1, pi, pi / 2, {0, -1, 0}, {2, 0, 0}},
        // A full turn either way is straight; its box keeps the corners as given.
        Arc_case{"full_left", 2 * pi, {1, 0, 0}, 0, 2, 0, {0, 0, 0}, {2, 0, 0}},
        Arc_case{"full_right", -2 * pi, {1, 0, 0}, 0, 2, 0, {0, 0, 0}, {2, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Arc_edge, HalfCircleBandPlacesTheCentreOnTheChord) {
  // 3.14155 rounds to 3.1416 at 4 digits: treated as a half circle for the centre.
  EXPECT_TRUE(
      near_point(Archi_arc_edge({0, 0, 0}, {2, 0, 0}, 3.14155).centre(), Archi_point(1, 0, 0), 0));
  EXPECT_TRUE(
      near_point(Archi_arc_edge({0, 0, 0}, {2, 0, 0}, -3.14155).centre(), Archi_point(1, 0, 0), 0));
  // 3.1415 does not, and its centre sits just off the chord.
  Archi_point off = Archi_arc_edge({0, 0, 0}, {2, 0, 0}, 3.1415).centre();
  // The centre lies half the chord over tan(sweep / 2) from the chord: 1 / tan(1.57075) is about
  // 4.6e-5, hence the two limits.
  EXPECT_GT(off.y(), 1e-5);
  EXPECT_LT(off.y(), 1e-4);
}

// With false the radius carries the sign of the sweep; with true it is the magnitude.
TEST(Arc_edge, RadiusSign) {
  Archi_arc_edge e({0, 0, 0}, {2, 0, 0}, -pi / 2);
  EXPECT_NEAR(e.radius(false), -r2, 1e-12);
  EXPECT_NEAR(e.radius(true), r2, 1e-12);
}

TEST(Arc_edge, SetRadiusAndSetAngle) {
  Archi_arc_edge e({0, 0, 0}, {2, 0, 0}, 0);
  // The sweep becomes 2 * asin(1 / r2) = pi/2, from half the chord over the radius. The sign of
  // the radius chooses the turning sense.
  e.set_radius(r2);
  EXPECT_NEAR(e.angle(), pi / 2, 1e-12);
  e.set_radius(-r2);
  EXPECT_NEAR(e.angle(), -pi / 2, 1e-12);
  // Half the chord is 1, so no circle of radius 0.5 passes through both ends; the call must leave
  // the earlier sweep untouched.
  e.set_radius(0.5);  // too small to span the chord
  EXPECT_NEAR(e.angle(), -pi / 2, 1e-12);
  e.set_radius(0);
  EXPECT_TRUE(e.is_straight());
  EXPECT_EQ(e.angle(), 0.0);

  // The setter takes off whole turns and keeps the sign: 7 becomes about 0.717, and -7 its
  // negative.
  e.set_angle(7);
  EXPECT_DOUBLE_EQ(e.angle(), 7 - 2 * pi);
  e.set_angle(-7);
  EXPECT_DOUBLE_EQ(e.angle(), -(7 - 2 * pi));
  // The constructor stores the sweep as given.
  EXPECT_EQ(Archi_arc_edge({0, 0, 0}, {1, 0, 0}, 7).angle(), 7.0);
  EXPECT_TRUE(Archi_arc_edge({0, 0, 0}, {1, 0, 0}, std::nan("")).is_curved());
}

TEST(Arc_edge, ReverseTwiceAndEquality) {
  Archi_arc_edge e({0, 0, 1}, {2, 0, 1}, pi / 2);
  Archi_arc_edge r = e;
  // Swapping the ends and negating the sweep cancel out, so the same arc is walked backwards and
  // the centre stays put.
  r.reverse();
  EXPECT_EQ(r.start(), e.end());
  EXPECT_EQ(r.angle(), -e.angle());
  EXPECT_TRUE(near_point(r.centre(), e.centre()));
  EXPECT_FALSE(r == e);
  r.reverse();
  EXPECT_TRUE(r == e);
  Archi_arc_edge straight({0, 0, 0}, {2, 0, 0}, 0);
  Archi_arc_edge back = straight;
  back.reverse();
  // Equality ignores direction for straight edges, whereas the curved edge above differs from its
  // own reverse.
  EXPECT_TRUE(back == straight);
}

// contains() asks whether a point is on the arc itself, segment_contains() whether it is in the
// region between arc and chord. The arc dips to 1 - r2, about -0.414, so -0.3 is inside the region
// and -0.5 is not. Passing false for the flag leaves out the edge's end points.
TEST(Arc_edge, ContainsOnChordArcAndOutside) {
  Archi_arc_edge e({0, 0, 0}, {2, 0, 0}, pi / 2);
  struct Case {
    const char* name;
    Archi_point p;
    bool on_edge, in_segment;
  };
  const Case cases[] = {
      {"arc middle", {1, 1 - r2, 0}, true, true},
      {"chord middle", {1, 0, 0}, false, true},
      {"inside the segment", {1, -0.3, 0}, false, true},
      {"beyond the arc", {1, -0.5, 0}, false, false},
      {"other side of the chord", {1, 0.1, 0}, false, false},
      {"on the circle outside the sweep", {1, 1 + r2, 0}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(e.contains(c.p, true, 6), c.on_edge) << c.name;
    EXPECT_EQ(e.segment_contains(c.p, true), c.in_segment) << c.name;
  }
  EXPECT_TRUE(e.contains(Archi_point(2, 0, 0), true, 6));
  EXPECT_FALSE(e.contains(Archi_point(2, 0, 0), false, 6));
  EXPECT_FALSE(e.segment_contains(Archi_point(0, 0, 0), false));
  // The mirror arc holds the mirrored points.
  Archi_arc_edge m({0, 0, 0}, {2, 0, 0}, -pi / 2);
  EXPECT_TRUE(m.contains(Archi_point(1, r2 - 1, 0), true, 6));
  EXPECT_TRUE(m.segment_contains(Archi_point(1, 0.3, 0), true));
  EXPECT_FALSE(m.segment_contains(Archi_point(1, -0.3, 0), true));
  // Straight edges test at 5 digits whatever digits they are given.
  Archi_arc_edge s({0, 0, 0}, {2, 0, 0}, 0);
  EXPECT_TRUE(s.contains(Archi_point(1, 0.000004, 0), true, 0));
  // At 2 digits an offset of 0.00001 would round away and be accepted; the refusal shows that the
  // given digits play no part.
  EXPECT_FALSE(s.contains(Archi_point(1, 0.00001, 0), true, 2));
}

// The flag picks the start (true) or the end (false). The normal is the tangent turned a quarter
// clockwise, so it lies right of the direction of travel: away from the centre on a left-turning
// arc, towards it on a right-turning one.
TEST(Arc_edge, TangentsAndNormals) {
  Archi_arc_edge e({0, 0, 0}, {2, 0, 0}, pi / 2);
  EXPECT_TRUE(near_point(e.tangent_vector(true), Archi_point(1, -1, 0) / r2));
  EXPECT_TRUE(near_point(e.tangent_vector(false), Archi_point(1, 1, 0) / r2));
  EXPECT_TRUE(near_point(e.normal_vector(true), Archi_point(-1, -1, 0) / r2));
  EXPECT_TRUE(near_point(e.normal_at(Archi_point(1, 1 - r2, 0)), Archi_point(0, -1, 0)));
  Archi_arc_edge m({0, 0, 0}, {2, 0, 0}, -pi / 2);
  EXPECT_TRUE(near_point(m.tangent_vector(true), Archi_point(1, 1, 0) / r2));
  EXPECT_TRUE(near_point(m.normal_vector(true), Archi_point(1, -1, 0) / r2));
  Archi_arc_edge s({0, 0, 0}, {0, 3, 0}, 0);
  EXPECT_TRUE(near_point(s.tangent_vector(true), Archi_point(0, 1, 0)));
  EXPECT_TRUE(near_point(s.normal_vector(false), Archi_point(1, 0, 0)));
}

TEST(Arc_edge, CurvedSweepOverCoincidentEndsIsADegenerateStraightEdge) {
  // The ends differ in z alone, so the chord has no length in the plane and cannot define a
  // circle, whatever the sweep says. The height difference of 3 does not count towards the length.
  Archi_arc_edge e({1, 1, 0}, {1, 1, 3}, pi / 2);
  EXPECT_TRUE(e.is_straight());
  EXPECT_TRUE(near_point(e.centre(), Archi_point(1, 1, 1.5), 0));
  EXPECT_EQ(e.radius(), 0.0);
  EXPECT_EQ(e.length(), 0.0);
  EXPECT_EQ(e.segment_area(), 0.0);
  EXPECT_TRUE(near_point(e.bounding_box().min_corner(), Archi_point(1, 1, 0), 0));
  // Normalising a direction of zero length would divide by zero, so the vectors are required to be
  // finite without fixing their values.
  for (const Archi_point& v :
       {e.tangent_vector(true), e.normal_vector(true), e.normal_at(Archi_point(5, 5, 0))})
    EXPECT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()));
  EXPECT_FALSE(e.contains(Archi_point(2, 2, 0), true, 6));
  EXPECT_TRUE(e.contains(Archi_point(1, 1, 0), true, 6));
}

TEST(Arc_edge, TransformsKeepTheSweep) {
  Archi_arc_edge e({0, 0, 0}, {2, 0, 0}, pi / 2);
  // The matrix negates x. With its sweep unchanged, the edge still turns left along the new chord
  // to (-2, 0), and so bulges above it where the original bulged below.
  Archi_arc_edge mirrored = e * Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  EXPECT_EQ(mirrored.angle(), pi / 2);
  EXPECT_EQ(mirrored.end(), Archi_point(-2, 0, 0));
  Archi_arc_edge moved = e + Archi_point(1, 2, 3);
  EXPECT_EQ(moved.start(), Archi_point(1, 2, 3));
  EXPECT_EQ(moved.angle(), pi / 2);
  EXPECT_EQ((moved - Archi_point(1, 2, 3)).start(), Archi_point(0, 0, 0));
  Archi_arc_edge r({0.123456, 0, 0}, {2, 0, 0}, 1.23456);
  // Rounding applies to the sweep as well as to the coordinates.
  r.round(2);
  EXPECT_DOUBLE_EQ(r.angle(), 1.23);
  EXPECT_DOUBLE_EQ(r.start().x(), 0.12);
  Archi_arc_edge from_segment(Archi_segment({0, 0, 0}, {1, 1, 0}));
  EXPECT_EQ(from_segment.angle(), 0.0);
  // Assigning a segment replaces the ends and also clears the earlier sweep of pi/2; otherwise the
  // new chord would inherit a curve.
  e = Archi_segment({5, 5, 0}, {6, 6, 0});
  EXPECT_EQ(e.angle(), 0.0);
  EXPECT_EQ(e.start(), Archi_point(5, 5, 0));
}
