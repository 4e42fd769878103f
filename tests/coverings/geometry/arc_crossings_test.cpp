// Crossings of arcs with straight pieces and with other arcs: counts and points, the ends of
// both pieces within the tolerance, tangents as one crossing, and points of the circle off the
// arc refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Src/coverings/geometry/arc_crossings.h"

namespace {

using namespace coverings;
constexpr double pi = std::numbers::pi;

// The upper half of the unit circle, counter-clockwise from (1, 0) to (-1, 0).
plan_arc upper_half() {
  plan_arc a;
  EXPECT_TRUE(make_plan_arc({1, 0}, {-1, 0}, pi, a));
  return a;
}

TEST(face_ends_crossings, arc_and_piece) {
  struct row {
    const char* name;
    plan_arc arc;
    plan_point a, b;
    std::vector<plan_point> expected;
  };
  plan_arc lower;  // the lower half, clockwise from (1, 0) to (-1, 0)
  ASSERT_TRUE(make_plan_arc({1, 0}, {-1, 0}, -pi, lower));
  const double h = std::sqrt(0.75);
  const row rows[] = {
      {"two crossings in order from a", upper_half(), {-2, 0.5}, {2, 0.5}, {{-h, 0.5}, {h, 0.5}}},
      {"the other way", upper_half(), {2, 0.5}, {-2, 0.5}, {{h, 0.5}, {-h, 0.5}}},
      {"one end of the circle off the arc", upper_half(), {0.5, -2}, {0.5, 2}, {{0.5, h}}},
      {"tangent", upper_half(), {-2, 1}, {2, 1}, {{0, 1}}},
      {"tangent within eps", upper_half(), {-2, 1 + 5e-7}, {2, 1 + 5e-7}, {{0, 1 + 5e-7}}},
      {"apart", upper_half(), {-2, 1.1}, {2, 1.1}, {}},
      {"the piece stops short", upper_half(), {0, 0}, {0, 0.9}, {}},
      {"a piece ending on the arc", upper_half(), {0, 0}, {0, 1}, {{0, 1}}},
      {"the lower half", lower, {0.5, -2}, {0.5, 2}, {{0.5, -h}}},
      {"through the arc's end", upper_half(), {1, -1}, {1, 1}, {{1, 0}}},
  };
  for (const row& r : rows) {
    plan_point out[2];
    const int32_t n = arc_piece_crossings(r.arc, r.a, r.b, 1e-6, out);
    ASSERT_EQ(n, int32_t(r.expected.size())) << r.name;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(out[i].x, r.expected[std::size_t(i)].x, 1e-9) << r.name;
      EXPECT_NEAR(out[i].y, r.expected[std::size_t(i)].y, 1e-9) << r.name;
    }
  }
}

TEST(face_ends_crossings, arc_and_arc) {
  struct row {
    const char* name;
    plan_point b, e;
    double sweep;
    int32_t count;
  };
  // Arcs against the upper half of the unit circle.
  const row rows[] = {
      // The circle about (1, 0) of radius 1 meets the unit circle at (0.5, +-h); only the upper
      // crossing lies on the upper half.
      {"a circle's upper arc", {2, 0}, {0, 0}, pi, 1},
      {"both crossings", {-1, 1.5}, {1, 1.5}, pi, 2},
      {"concentric", {2, 0}, {-2, 0}, pi, 0},
      {"apart", {5, 0}, {3, 0}, pi, 0},
      {"the arc off the crossings", {2, 0}, {1, -1}, -pi / 2, 0},
  };
  for (const row& r : rows) {
    plan_arc q;
    ASSERT_TRUE(make_plan_arc(r.b, r.e, r.sweep, q)) << r.name;
    plan_point out[2];
    EXPECT_EQ(arc_arc_crossings(upper_half(), q, 1e-6, out), r.count) << r.name;
    for (int32_t i = 0; i < r.count; ++i)
      EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1, 1e-9) << r.name;
  }
  // Circles touching the unit circle at (0, 1): one crossing there, from outside or inside.
  const row tangents[] = {
      {"touching from outside", {1, 2}, {-1, 2}, -pi, 1},
      {"touching from inside", {0.5, 0.5}, {-0.5, 0.5}, pi, 1},
      {"enclosing and touching", {2, -1}, {-2, -1}, pi, 1},
      {"touching off the arc", {0.5, 0.5}, {-0.5, 0.5}, -pi, 0},
  };
  for (const row& r : tangents) {
    plan_arc q;
    ASSERT_TRUE(make_plan_arc(r.b, r.e, r.sweep, q)) << r.name;
    plan_point out[2];
    ASSERT_EQ(arc_arc_crossings(upper_half(), q, 1e-6, out), r.count) << r.name;
    if (r.count == 0) continue;
    EXPECT_NEAR(out[0].x, 0, 1e-9) << r.name;
    EXPECT_NEAR(out[0].y, 1, 1e-9) << r.name;
  }
  plan_arc none;
  EXPECT_FALSE(make_plan_arc({0, 0}, {1, 0}, 1e-7, none));
  plan_point out[2];
  EXPECT_EQ(arc_piece_crossings(none, {-1, 0}, {1, 0}, 1e-6, out), 0);
}

}  // namespace
