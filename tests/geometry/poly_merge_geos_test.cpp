// Differential test of the framework's polygon merge against GEOS's union on seeded pairs of
// crossing polygons, convex and star-shaped: the traced outline's area and its symmetric
// difference with the union's border, every hole of the union found and no other, their
// area, and the clean-up only taking vertices off. The merge puts every vertex on the 10^-5
// grid, which bounds how far it may be from the exact union: half a grid step times the
// outlines' length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "framework/geometry/poly_merge.h"
#include "geos_support.h"

using namespace Archi_frame;
namespace go = geos_oracle;

namespace {

struct shape {
  go::Coords points;
  Archi_polygon polygon;
};

// n vertices at sorted random angles about (cx, cy): on one circle of radius 1 .. 3 (convex),
// or each at its own radius (a star).
shape star(std::mt19937_64& rng, double cx, double cy, bool convex) {
  std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi),
      radius(convex ? 1 : 0.8, 3);
  std::uniform_int_distribution<int> count(3, 12);
  int n = count(rng);
  std::vector<double> angles(n);
  for (double& a : angles) a = angle(rng);
  std::sort(angles.begin(), angles.end());
  double r = radius(rng);
  shape s;
  for (double a : angles) {
    if (!convex) r = radius(rng);
    s.points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    s.polygon.add_vertex(Archi_point(s.points.back().first, s.points.back().second, 0));
  }
  return s;
}

go::Geometry to_geos(const go::Context& ctx, const Archi_polygon& p) {
  auto ring = [](const Archi_polygon& c) {
    go::Coords out;
    for (int32_t i = 0; i < c.vertex_count(); ++i)
      out.emplace_back(c.get_vertex(i).x(), c.get_vertex(i).y());
    return out;
  };
  std::vector<go::Coords> holes;
  for (int32_t k = 1; k <= p.hole_count(); ++k) holes.push_back(ring(p.get_hole(k)));
  return go::polygon(ctx, ring(p), holes);
}

double perimeter(const go::Coords& pts) {
  double l = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    auto [x0, y0] = pts[i];
    auto [x1, y1] = pts[(i + 1) % pts.size()];
    l += std::hypot(x1 - x0, y1 - y0);
  }
  return l;
}

struct family {
  const char* label;
  bool convex;
  int seeds;
};
void PrintTo(const family& f, std::ostream* o) { *o << f.label; }

class poly_merge_geos : public ::testing::TestWithParam<family> {};

TEST_P(poly_merge_geos, merge_agrees_with_the_union_on_crossing_pairs) {
  const family& f = GetParam();
  go::Context ctx;
  int compared = 0, merged = 0, holes_expected = 0, holes_found = 0;
  for (int seed = 1; seed <= f.seeds; ++seed) {
    std::mt19937_64 rng(seed * 104729);
    std::uniform_real_distribution<double> place(-2, 2);
    for (int i = 0; i < 100; ++i) {
      shape a = star(rng, 0, 0, f.convex);
      double x = place(rng), y = place(rng);
      shape b = star(rng, x, y, f.convex);
      go::Geometry ga = go::polygon(ctx, a.points), gb = go::polygon(ctx, b.points);
      // A star whose angles leave a gap wider than a half turn may cross itself.
      if (GEOSisValid_r(ctx.get(), ga.get()) != 1 || GEOSisValid_r(ctx.get(), gb.get()) != 1)
        continue;
      if (GEOSIntersects_r(ctx.get(), ga.get(), gb.get()) != 1 ||
          GEOSContains_r(ctx.get(), ga.get(), gb.get()) == 1 ||
          GEOSContains_r(ctx.get(), gb.get(), ga.get()) == 1)
        continue;
      ++compared;
      SCOPED_TRACE("seed " + std::to_string(seed) + " pair " + std::to_string(i));
      Archi_poly_merge m;
      Archi_polygon result;
      if (!m.merge(a.polygon, b.polygon, result)) continue;
      ++merged;
      go::Geometry expected(ctx, GEOSUnion_r(ctx.get(), ga.get(), gb.get()));
      ASSERT_EQ(GEOSGeomTypeId_r(ctx.get(), expected.get()), GEOS_POLYGON);
      int holes = GEOSGetNumInteriorRings_r(ctx.get(), expected.get());
      go::Geometry border(
          ctx, GEOSGeom_createPolygon_r(
                   ctx.get(),
                   GEOSGeom_clone_r(ctx.get(), GEOSGetExteriorRing_r(ctx.get(), expected.get())),
                   nullptr, 0));
      double allowed = 1e-5 * (perimeter(a.points) + perimeter(b.points));
      // The traced outline, before the clean-up takes off vertices between edges that
      // are parallel at 3 digits, is the union's border.
      const Archi_polygon& outline = m.outline();
      EXPECT_NEAR(outline.area(), go::area(ctx, border), allowed);
      try {
        go::Geometry mine = to_geos(ctx, outline);
        go::Geometry diff(ctx, GEOSSymDifferencePrec_r(ctx.get(), mine.get(), border.get(), 1e-9));
        EXPECT_LT(go::area(ctx, diff), allowed);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the merged outline is no polygon: " << e.what();
      }
      // The clean-up only takes vertices off.
      for (int32_t k = 0; k < result.vertex_count(); ++k)
        EXPECT_NE(outline.find_vertex(result.get_vertex(k)), -1);
      EXPECT_EQ(result.hole_count(), holes);
      double hole_area = 0, expected_hole_area = 0;
      for (int32_t k = 1; k <= result.hole_count(); ++k) hole_area += result.get_hole(k).area();
      for (int k = 0; k < holes; ++k) {
        go::Geometry h(
            ctx,
            GEOSGeom_createPolygon_r(
                ctx.get(),
                GEOSGeom_clone_r(ctx.get(), GEOSGetInteriorRingN_r(ctx.get(), expected.get(), k)),
                nullptr, 0));
        expected_hole_area += go::area(ctx, h);
      }
      EXPECT_NEAR(hole_area, expected_hole_area, allowed);
      holes_expected += holes;
      holes_found += std::min<int>(holes, int(m.holes().size()));
    }
  }
  std::cout << f.label << ": " << merged << " of " << compared << " merged, " << holes_found
            << " of " << holes_expected << " holes found\n";
  EXPECT_GT(compared, 100);
  EXPECT_EQ(merged, compared);
  EXPECT_EQ(holes_found, holes_expected);
}

INSTANTIATE_TEST_SUITE_P(shapes, poly_merge_geos,
                         ::testing::Values(family{"convex", true, 3}, family{"star", false, 3}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// A merge that traces nothing leaves an empty outline: the oracle must take it as an empty
// polygon, so that the comparison fails instead of the test run.
TEST(geos_support, an_empty_outline_is_an_empty_polygon) {
  go::Context ctx;
  go::Geometry none = go::polygon(ctx, {});
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(go::area(ctx, none), 0.0);
  go::Geometry traced = to_geos(ctx, Archi_polygon(false, 5));
  EXPECT_TRUE(traced.empty());
  go::Geometry square = go::polygon(ctx, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  go::Geometry diff(ctx, GEOSSymDifference_r(ctx.get(), traced.get(), square.get()));
  EXPECT_DOUBLE_EQ(go::area(ctx, diff), 1.0);
}

}  // namespace
