// Differential test of polygon area, orientation and point containment against GEOS on
// seeded straight simple polygons (star-shaped around a random centre, either sense).
// Points within reach of the border at 6 digits are left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "framework/geometry/polygon.h"
#include "geos_support.h"

using namespace Archi_frame;
namespace go = geos_oracle;

TEST(Polygon_geos, AreaOrientationAndContainment) {
  go::Context ctx;
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> centre(-50, 50), radius(1, 10),
      angle(0, 2 * std::numbers::pi), unit(0, 1);
  std::uniform_int_distribution<int> vertices(3, 24);
  int points_compared = 0, inside = 0;
  for (int i = 0; i < 300; ++i) {
    double cx = centre(rng), cy = centre(rng);
    int n = vertices(rng);
    std::vector<double> angles(n);
    for (double& a : angles) a = angle(rng);
    std::sort(angles.begin(), angles.end());
    if (unit(rng) < 0.5) std::reverse(angles.begin(), angles.end());
    go::Coords shell;
    Archi_polygon poly;
    for (double a : angles) {
      double r = radius(rng);
      shell.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
      poly.add_vertex(Archi_point(shell.back().first, shell.back().second, 0));
    }
    go::Geometry g = go::polygon(ctx, shell);
    if (GEOSisValid_r(ctx.get(), g.get()) != 1) continue;  // sorted angles can still coincide

    EXPECT_NEAR(poly.area(), go::area(ctx, g), 1e-9 * (1 + go::area(ctx, g))) << "polygon " << i;
    EXPECT_EQ(poly.orientation(), go::shell_is_ccw(ctx, g) ? 2u : 1u) << "polygon " << i;

    for (int k = 0; k < 20; ++k) {
      double px = cx + 24 * (unit(rng) - 0.5), py = cy + 24 * (unit(rng) - 0.5);
      go::Geometry pt = go::point(ctx, px, py);
      if (go::distance_to_boundary(ctx, g, pt) < 1e-4) continue;
      bool expected = go::intersects(ctx, g, pt);
      ++points_compared;
      inside += expected;
      EXPECT_EQ(poly.contains_point(Archi_point(px, py, 0)), expected)
          << "polygon " << i << " point " << px << ", " << py;
    }
  }
  EXPECT_GT(points_compared, 4000);
  EXPECT_GT(inside, 500);
}
