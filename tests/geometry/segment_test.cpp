/*
 * Pins the plan geometry of segments with small inputs worked out by hand: containment, direction
 * tests, overlap and merging, crossings, distances and transforms. The tests build their own
 * segments and share no state, so their order is free. Many inputs lie just inside or just outside
 * a rounding step, which makes a changed digit count fail here. Where no answer exists,
 * intersection() throws Bad_line for a segment without length and No_intersect_err for a pair that
 * does not meet, while intersects() answers false to both.
 */
#include <gtest/gtest.h>

#include "framework/base/errors.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/segment.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

TEST(Segment, ContainsAcrossAtGivenDigitsAlongAtSix) {
  Archi_segment s({0, 0, 0}, {10, 0, 0});
  struct Case {
    Archi_point p;
    uint32_t digits;
    bool expected;
  };
  // Across the line, 0.000004 rounds to zero at 5 digits but not at 6, and 0.00001 is a full step
  // at 5. Along the line the given count has no effect: 0.000001 past either end is one step at 6
  // digits and fails although 5 was asked for. The last row shows that z plays no part.
  const Case cases[] = {
      {{5, 0.000004, 0}, 5, true},  {{5, 0.00001, 0}, 5, false},   {{5, 0.0000004, 0}, 6, true},
      {{5, 0.000004, 0}, 6, false}, {{-0.000001, 0, 0}, 5, false}, {{10.000001, 0, 0}, 5, false},
      {{5, 0, 99}, 5, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.contains(c.p, false, c.digits), c.expected)
        << c.p.x() << "," << c.p.y() << " @" << c.digits;
  // Within 6 digits of an end the answer is the ends flag.
  EXPECT_TRUE(s.contains(Archi_point(10.0000004, 0, 0), true, 5));
  EXPECT_FALSE(s.contains(Archi_point(10.0000004, 0, 0), false, 5));
  // An oblique segment is turned onto +x first.
  Archi_segment oblique({1, 1, 0}, {4, 5, 0});
  // (2.5, 3) is the midpoint. Raising y by 0.0001 moves the point 0.0001 * 3/5 = 0.00006 off the
  // line, which survives rounding to 5 digits. (7, 9) is the start plus twice (3, 4): on the line,
  // but past the end.
  EXPECT_TRUE(oblique.contains(Archi_point(2.5, 3, 0), false, 5));
  EXPECT_FALSE(oblique.contains(Archi_point(2.5, 3.0001, 0), false, 5));
  EXPECT_FALSE(oblique.contains(Archi_point(7, 9, 0), false, 5));
}

TEST(Segment, ParallelBandIsAsymmetric) {
  Archi_segment east({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(east.is_parallel(Archi_segment({5, 5, 0}, {3, 5, 0})));
  // A tilt of 0.0004 passes downward and fails upward, so the band reaches further on one side;
  // -0.001 is already outside it. A symmetric tolerance would break one of these checks.
  EXPECT_TRUE(east.is_parallel(Archi_segment({0, 0, 0}, {1, -0.0004, 0})));
  EXPECT_FALSE(east.is_parallel(Archi_segment({0, 0, 0}, {1, 0.0004, 0})));
  EXPECT_FALSE(east.is_parallel(Archi_segment({0, 0, 0}, {1, -0.001, 0})));
  EXPECT_TRUE(east.is_perpendicular(Archi_segment({0, 0, 0}, {0, 1, 0})));
  EXPECT_TRUE(east.is_perpendicular(Archi_segment({0, 0, 0}, {0, -1, 0})));
  EXPECT_FALSE(east.is_perpendicular(Archi_segment({0, 0, 0}, {1, 1, 0})));
}

TEST(Segment, HorizontalAndVerticalAtThreeDigits) {
  EXPECT_TRUE(Archi_segment({0, 0, 0}, {5, 0.0004, 0}).is_horizontal());
  EXPECT_TRUE(Archi_segment({0, 0, 0}, {5, -0.0004, 0}).is_horizontal());
  // The difference in y is what gets rounded, not the slope: 0.0006 over 5 is a slope of 0.00012,
  // which three digits would round to zero.
  EXPECT_FALSE(Archi_segment({0, 0, 0}, {5, 0.0006, 0}).is_horizontal());
  EXPECT_TRUE(Archi_segment({0, 0, 0}, {0.0004, 5, 0}).is_vertical());
  EXPECT_TRUE(Archi_segment({0, 0, 0}, {3, 5, 0}).is_oblique());
}

TEST(Segment, OverlapAndMerge) {
  struct Case {
    const char* name;
    Archi_segment a, b;
    bool overlaps, merges;
    Archi_segment merged;
  };
  // Sharing a single point is enough to merge but not to overlap. In "partial" the first segment
  // runs from 3 down to 1, yet the merged one runs from 1 up to 5, so the result need not keep the
  // direction of the segment it is called on.
  const Case cases[] = {
      {"touching",
       {{0, 0, 0}, {2, 0, 0}},
       {{2, 0, 0}, {3, 0, 0}},
       false,
       true,
       {{0, 0, 0}, {3, 0, 0}}},
      {"inside",
       {{0, 0, 0}, {4, 0, 0}},
       {{1, 0, 0}, {2, 0, 0}},
       true,
       true,
       {{0, 0, 0}, {4, 0, 0}}},
      {"apart", {{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {3, 0, 0}}, false, false, {}},
      {"itself",
       {{0, 0, 0}, {1, 0, 0}},
       {{0, 0, 0}, {1, 0, 0}},
       true,
       true,
       {{0, 0, 0}, {1, 0, 0}}},
      {"reversed",
       {{0, 0, 0}, {1, 0, 0}},
       {{1, 0, 0}, {0, 0, 0}},
       true,
       true,
       {{0, 0, 0}, {1, 0, 0}}},
      {"partial",
       {{3, 0, 0}, {1, 0, 0}},
       {{2, 0, 0}, {5, 0, 0}},
       true,
       true,
       {{1, 0, 0}, {5, 0, 0}}},
      {"crossing", {{0, 0, 0}, {2, 2, 0}}, {{0, 2, 0}, {2, 0, 0}}, false, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.overlaps(c.b, 5), c.overlaps) << c.name;
    Archi_segment merged;
    // A wrong answer ends the test here, because the ends compared below mean something only after
    // a successful merge.
    ASSERT_EQ(c.a.merge(c.b, merged), c.merges) << c.name;
    if (c.merges) {
      EXPECT_EQ(merged.start(), c.merged.start()) << c.name;
      EXPECT_EQ(merged.end(), c.merged.end()) << c.name;
    }
  }
  Archi_segment common;
  ASSERT_TRUE(
      Archi_segment({0, 0, 0}, {4, 0, 0}).overlap(Archi_segment({1, 0, 0}, {2, 0, 0}), common));
  EXPECT_EQ(common.start(), Archi_point(1, 0, 0));
  EXPECT_EQ(common.end(), Archi_point(2, 0, 0));
  ASSERT_TRUE(
      Archi_segment({0, 0, 0}, {4, 0, 0}).overlap(Archi_segment({3, 0, 0}, {6, 0, 0}), common));
  EXPECT_EQ(common.start(), Archi_point(3, 0, 0));
  EXPECT_EQ(common.end(), Archi_point(4, 0, 0));
  EXPECT_FALSE(
      Archi_segment({0, 0, 0}, {1, 0, 0}).overlap(Archi_segment({2, 0, 0}, {3, 0, 0}), common));
}

TEST(Segment, SignedDistanceOrderCountsWestAndNorthNegative) {
  // Seen from x = 3, the points at 1, 2, 3 and 5 count as -2, -1, 0 and 2, and the order is
  // ascending. On a vertical line the point 2 to the north counts as -2 and so precedes the one 1
  // to the south.
  signed_distance_order before(Archi_point(3, 0, 0));
  EXPECT_TRUE(before(Archi_point(1, 0, 0), Archi_point(2, 0, 0)));
  EXPECT_TRUE(before(Archi_point(2, 0, 0), Archi_point(3, 0, 0)));
  EXPECT_TRUE(before(Archi_point(3, 0, 0), Archi_point(5, 0, 0)));
  EXPECT_FALSE(before(Archi_point(5, 0, 0), Archi_point(1, 0, 0)));
  signed_distance_order vertical(Archi_point(0, 0, 0));
  EXPECT_TRUE(vertical(Archi_point(0, 2, 0), Archi_point(0, -1, 0)));
}

TEST(Segment, Intersection) {
  Archi_segment a({0, 0, 0}, {2, 2, 5});
  EXPECT_TRUE(
      near_point(a.intersection(Archi_segment({0, 2, 0}, {2, 0, 0})), Archi_point(1, 1, 0)));
  EXPECT_TRUE(a.intersects(Archi_segment({0, 2, 0}, {2, 0, 0})));
  // The carrying lines x + y = 3 and y = x meet at (1.5, 1.5), inside the first segment but left
  // of this one, so a crossing of the lines alone is not enough.
  Archi_segment away({3, 0, 0}, {4, -1, 0});
  EXPECT_THROW(a.intersection(away), No_intersect_err);
  EXPECT_FALSE(a.intersects(away));
  // The crossing lies inside this box but outside the other's.
  Archi_segment short_other({0, 2, 0}, {0.5, 1.5, 0});
  EXPECT_THROW(a.intersection(short_other), No_intersect_err);
  EXPECT_FALSE(a.intersects(short_other));
  // A segment without length is reported as a bad line, whereas the parallel pair two checks below
  // simply has no crossing. Callers that catch only No_intersect_err will still see Bad_line.
  EXPECT_THROW(a.intersection(Archi_segment({1, 1, 0}, {1, 1, 0})), Bad_line);
  EXPECT_FALSE(a.intersects(Archi_segment({1, 1, 0}, {1, 1, 0})));
  EXPECT_THROW(a.intersection(Archi_segment({0, 1, 0}, {2, 3, 0})), No_intersect_err);
  EXPECT_TRUE(
      near_point(a.intersection(Archi_implicit_line({0, 1, 0}, {1, 1, 0})), Archi_point(1, 1, 0)));
}

TEST(Segment, DistanceInsideTheSpanIsPlanBeyondItIsToTheEnd) {
  Archi_segment s({0, 0, 0}, {10, 0, 0});
  // The foot (5, 0) lies inside the span, so the height of 7 is ignored. Beyond the end the
  // distance is spatial: from (13, 4, 12) to (10, 0, 0) it is sqrt(9 + 16 + 144) = 13.
  EXPECT_DOUBLE_EQ(s.distance(Archi_point(5, 3, 7)), 3);
  EXPECT_DOUBLE_EQ(s.distance(Archi_point(-3, 4, 0)), 5);
  EXPECT_DOUBLE_EQ(s.distance(Archi_point(13, 4, 12)), 13);
  // Swapping the ends sends the same two points through the opposite end's case, and the results
  // must not change.
  Archi_segment reversed({10, 0, 0}, {0, 0, 0});
  EXPECT_DOUBLE_EQ(reversed.distance(Archi_point(13, 4, 12)), 13);
  EXPECT_DOUBLE_EQ(reversed.distance(Archi_point(-3, 4, 0)), 5);
  Archi_segment oblique({0, 0, 0}, {4, 4, 0});
  EXPECT_NEAR(oblique.distance(Archi_point(0, 4, 0)), std::sqrt(8.0), 1e-12);
  EXPECT_THROW(Archi_segment({1, 1, 0}, {1, 1, 0}).distance(Archi_point()), Bad_line);
}

TEST(Segment, MeasuresAndDirections) {
  Archi_segment s({0, 0, 0}, {3, 4, 12});
  // Length is measured in plan, so z = 12 does not make it 13. The direction divides z by that
  // same plan length, 12 / 5 = 2.4, and is therefore not a unit vector in space.
  EXPECT_DOUBLE_EQ(s.length(), 5);
  EXPECT_TRUE(near_point(s.direction(), Archi_point(0.6, 0.8, 2.4)));
  // The normal points to the right of the direction: a segment going north gives east.
  EXPECT_TRUE(
      near_point(Archi_segment({0, 0, 0}, {0, 2, 0}).normal_vector(), Archi_point(1, 0, 0)));
  EXPECT_TRUE(near_point(s.midpoint(), Archi_point(1.5, 2, 6)));
  EXPECT_EQ(s.max(2), 12.0);
  EXPECT_EQ(s.min(4), 0.0);
  EXPECT_TRUE(Archi_segment({0, 0, 0}, {1, 1, 0}).equal_2d(Archi_segment({1, 1, 5}, {0, 0, 0})));
  // Ends equal at 6 digits but not at 7 are equal; a step at the 6th digit is not.
  EXPECT_TRUE(Archi_segment({0, 0, 0}, {1, 1, 0})
                  .equal_2d(Archi_segment({1.0000004, 1, 0}, {0.0000004, -0.0000004, 0})));
  EXPECT_FALSE(
      Archi_segment({0, 0, 0}, {1, 1, 0}).equal_2d(Archi_segment({1.000001, 1, 0}, {0, 0, 0})));
  // Unlike equal_2d, operator== takes z into account; both accept swapped ends.
  EXPECT_FALSE(Archi_segment({0, 0, 0}, {1, 1, 0}) == Archi_segment({1, 1, 5}, {0, 0, 0}));
  EXPECT_TRUE(Archi_segment({0, 0, 0}, {1, 1, 0}) == Archi_segment({1, 1, 0}, {0, 0, 0}));
  Archi_segment e({0, 0, 0}, {3, 4, 0});
  // The argument is a length to add, not a factor: 5 more along (0.6, 0.8) moves the end from (3,
  // 4) to (6, 8).
  e.extend(5);
  EXPECT_TRUE(near_point(e.end(), Archi_point(6, 8, 0)));
  host_sector sector(host_coord(1, 2), host_coord(3, 4));
  Archi_segment from_host(sector, 7);
  EXPECT_EQ(from_host.start(), Archi_point(1, 2, 7));
  EXPECT_EQ(from_host.end(), Archi_point(3, 4, 7));
}

TEST(Segment, CollinearAndPolarContainment) {
  Archi_segment a({0, 0, 0}, {2, 0, 0});
  EXPECT_TRUE(a.is_collinear(Archi_segment({2, 0, 0}, {5, 0, 0})));
  EXPECT_TRUE(a.is_collinear(Archi_segment({3, 0, 0}, {5, 0, 0})));
  EXPECT_FALSE(a.is_collinear(Archi_segment({3, 1, 0}, {5, 1, 0})));
  EXPECT_TRUE(a.contains_polar(Archi_point(1, -0.0001, 0), false));
  // Just above the segment the polar angle is near 2pi, and the difference is not
  // reduced modulo 2pi.
  EXPECT_FALSE(a.contains_polar(Archi_point(1, 0.0001, 0), false));
  // On the carrying line but past the end, so a matching polar angle alone does not suffice.
  EXPECT_FALSE(a.contains_polar(Archi_point(3, 0, 0), false));
  EXPECT_TRUE(a.contains_polar(Archi_point(2, 0, 0), true));
}

TEST(Segment, TransformsMoveBothPoints) {
  Archi_segment s({1, 0, 0}, {2, 0, 0});
  EXPECT_EQ((s + Archi_point(1, 1, 1)).start(), Archi_point(2, 1, 1));
  EXPECT_EQ((s - Archi_point(1, 1, 1)).end(), Archi_point(1, -1, -1));
  // A positive quarter turn takes +x to -y in this multiplication order.
  Archi_segment t = s * Archi_matrix::rotation(pi / 2);
  EXPECT_TRUE(near_point(t.end(), Archi_point(0, -2, 0)));
  // The operators above returned new segments, so s still runs from 1 to 2 here; reverse() and
  // round() change the segment itself.
  s.reverse();
  EXPECT_EQ(s.start(), Archi_point(2, 0, 0));
  Archi_segment r({1.23456, 0, 0}, {2.98765, 0, 0});
  r.round(2);
  EXPECT_DOUBLE_EQ(r.start().x(), 1.23);
  EXPECT_DOUBLE_EQ(r.end().x(), 2.99);
}
