/*
 * Checks Archi_rect, a box that stores its two corners as given, in whatever order. Queries order
 * the values for their own use and leave the box alone, while include and += order the stored
 * corners. Moves and matrix products work on the stored corners directly and may leave them
 * unordered, so code that reads min_corner or max_corner cannot assume they are sorted.
 */
#include <gtest/gtest.h>

#include "framework/geometry/matrix.h"
#include "framework/geometry/rect.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

TEST(Rect, ContainsOrdersACopyAndKeepsTheBox) {
  Archi_rect box({5, 5, 0}, {1, 1, 0});
  EXPECT_TRUE(box.contains(Archi_point(3, 3, 0)));
  // Points on the border count as inside, and z is ignored: 7 lies outside the box's height of 0.
  EXPECT_TRUE(box.contains(Archi_point(1, 5, 7)));
  EXPECT_FALSE(box.contains(Archi_point(0.9, 3, 0)));
  EXPECT_EQ(box.min_corner(), Archi_point(5, 5, 0));
  EXPECT_EQ(box.max_corner(), Archi_point(1, 1, 0));
}

TEST(Rect, ContainsRoundsToSixDigits) {
  Archi_rect box({0, 0, 0}, {1, 1, 0});
  // The point is rounded before the comparison: 1.0000004 becomes 1 and is inside, while 1.000001
  // survives rounding and is outside. Below zero, -0.0000006 rounds to -0.000001 and falls out.
  EXPECT_TRUE(box.contains(Archi_point(1.0000004, 0.5, 0)));
  EXPECT_FALSE(box.contains(Archi_point(1.000001, 0.5, 0)));
  EXPECT_TRUE(box.contains(Archi_point(-0.0000004, 0.5, 0)));
  EXPECT_FALSE(box.contains(Archi_point(0.5, -0.0000006, 0)));
  EXPECT_TRUE(box.contains(Archi_rect({0.2, 0.2, 0}, {1, 1, 0})));
  EXPECT_FALSE(box.contains(Archi_rect({0.2, 0.2, 0}, {1.1, 1, 0})));
}

TEST(Rect, IncludeOrdersFirst) {
  Archi_rect box({5, 5, 0}, {1, 1, 0});
  // Ordering gives (1,1,0) to (5,5,0) first, and the point then lowers x to -1 and raises z to 3.
  // The box included next is also unordered.
  box.include(Archi_point(-1, 2, 3));
  EXPECT_EQ(box.min_corner(), Archi_point(-1, 1, 0));
  EXPECT_EQ(box.max_corner(), Archi_point(5, 5, 3));
  Archi_rect other({7, 0, 0}, {6, -2, -1});
  box.include(other);
  EXPECT_EQ(box.min_corner(), Archi_point(-1, -2, -1));
  EXPECT_EQ(box.max_corner(), Archi_point(7, 5, 3));
}

TEST(Rect, UnionIsOrderedWhateverTheInputs) {
  Archi_rect a({0, 0, 0}, {1, 1, 1});
  Archi_rect b({3, 3, 3}, {2, 2, 2});
  Archi_rect u = a + b;
  EXPECT_EQ(u.min_corner(), Archi_point(0, 0, 0));
  EXPECT_EQ(u.max_corner(), Archi_point(3, 3, 3));
  EXPECT_EQ(a.max_corner(), Archi_point(1, 1, 1));
  b += a;
  EXPECT_EQ(b.min_corner(), Archi_point(0, 0, 0));
  EXPECT_EQ(b.max_corner(), Archi_point(3, 3, 3));
}

TEST(Rect, MeasuresOnUnorderedCorners) {
  // Ordered, x spans 1 to 4, y 1 to 3 and z 3 to 9, so the extents are 3, 2 and 6, the area 3 * 2
  // and the volume 36.
  Archi_rect box({4, 1, 9}, {1, 3, 3});
  EXPECT_EQ(box.min(0), 1.0);
  EXPECT_EQ(box.max(2), 9.0);
  EXPECT_EQ(box.extent(0), 3.0);
  EXPECT_EQ(box.area(), 6.0);
  EXPECT_EQ(box.volume(), 36.0);
  // Axes are 0 to 2; an axis of 3 yields 0 instead of failing.
  EXPECT_EQ(box.extent(3), 0.0);
  EXPECT_EQ(box.min(3), 0.0);
  EXPECT_EQ(box.max(3), 0.0);
  EXPECT_EQ(Archi_rect({1, 2, 3}, {3, 6, 9}).centre(), Archi_point(2, 4, 6));
  EXPECT_EQ(Archi_rect({1, 2, 3}, {3, 6, 9}).top_left(), Archi_point(1, 6, 0));
  EXPECT_EQ(Archi_rect({1, 2, 3}, {3, 6, 9}).bottom_right(), Archi_point(3, 2, 0));
}

TEST(Rect, ExpandForRotation) {
  struct Case {
    double angle;
    double half_w, half_h;
  };
  // Turning a 4 by 2 box by 45 degrees gives a width of (4 + 2) / sqrt(2) in both directions; half
  // of that is about 2.12. Heights 4 and 5 must stay as they are.
  const double h = 6 / std::sqrt(2.0) / 2;
  const Case cases[] = {{pi / 2, 1, 2}, {0, 2, 1}, {pi, 2, 1}, {pi / 4, h, h}};
  for (const Case& c : cases) {
    Archi_rect box({-2, -1, 4}, {2, 1, 5});
    box.expand_for_rotation(c.angle);
    EXPECT_TRUE(near_point(box.min_corner(), Archi_point(-c.half_w, -c.half_h, 4))) << c.angle;
    EXPECT_TRUE(near_point(box.max_corner(), Archi_point(c.half_w, c.half_h, 5))) << c.angle;
  }
}

TEST(Rect, MovesAndTransformsTheStoredCorners) {
  Archi_rect box({0, 0, 0}, {2, 1, 0});
  box += Archi_point(1, 1, 1);
  EXPECT_EQ(box.min_corner(), Archi_point(1, 1, 1));
  box *= Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  // Mirrored but not reordered.
  EXPECT_EQ(box.min_corner(), Archi_point(-1, 1, 1));
  // x went from 3 to -3, so the stored maximum now lies below the stored minimum of -1.
  EXPECT_EQ(box.max_corner(), Archi_point(-3, 2, 1));
}
