// Differential test of the simulated library's booleans against GEOS on seeded pairs of
// crossing star-shaped polygons, straight and with bulging edges: the area of each result and
// the area of its symmetric difference with GEOS's answer. Arcs reach GEOS as chords, whose
// own error in area widens the allowance.
#include <random>

#include "geometry/geos_support.h"
#include "polygon2d_support.h"

using namespace p2d;
namespace go = geos_oracle;

namespace {

// A star-shaped polygon about (cx, cy), counterclockwise; with bulge > 0 some edges curve.
contour star(std::mt19937_64& rng, double cx, double cy, double bulge) {
  std::uniform_int_distribution<int> count(3, 11);
  std::uniform_real_distribution<double> unit(0, 1);
  int n = count(rng);
  std::vector<double> angles;
  for (int i = 0; i < n; ++i) angles.push_back(unit(rng) * 2 * pi);
  std::sort(angles.begin(), angles.end());
  contour c;
  for (double a : angles) {
    double r = 0.8 + 2.2 * unit(rng);
    double sweep = unit(rng) < 0.4 ? (unit(rng) - 0.5) * 2 * bulge : 0;
    c.push_back({cx + r * std::cos(a), cy + r * std::sin(a), sweep});
  }
  return c;
}

go::Geometry to_geos(const go::Context& ctx, const contours& cs) {
  std::vector<go::Coords> holes;
  for (std::size_t h = 1; h < cs.size(); ++h) holes.push_back(flattened(cs[h]));
  return go::polygon(ctx, flattened(cs[0]), holes);
}

go::Geometry collection(const go::Context& ctx, const std::vector<contours>& rs) {
  std::vector<GEOSGeometry*> parts;
  for (const auto& r : rs) parts.push_back(to_geos(ctx, r).release());
  return go::Geometry(ctx, GEOSGeom_createCollection_r(ctx.get(), GEOS_MULTIPOLYGON, parts.data(),
                                                       unsigned(parts.size())));
}

enum class op { unite, intersect, subtract };
const char* name(op o) {
  return o == op::unite ? "union" : o == op::intersect ? "intersection" : "difference";
}

class polygon2d_geos : public library_test, public ::testing::WithParamInterface<double> {};

TEST_P(polygon2d_geos, booleans_agree_on_crossing_pairs) {
  const double bulge = GetParam();
  go::Context ctx;
  int compared = 0;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    std::mt19937_64 rng(seed * 7919 + (bulge > 0));
    std::uniform_real_distribution<double> place(-2.5, 2.5);
    for (int i = 0; i < 60; ++i) {
      contour a = star(rng, 0, 0, bulge);
      double x = place(rng), y = place(rng);
      contour b = star(rng, x, y, bulge);
      go::Geometry ga = to_geos(ctx, {a}), gb = to_geos(ctx, {b});
      if (GEOSisValid_r(ctx.get(), ga.get()) != 1 || GEOSisValid_r(ctx.get(), gb.get()) != 1)
        continue;
      // Crossing pairs only: boundaries meet, neither holds the other.
      if (GEOSIntersects_r(ctx.get(), ga.get(), gb.get()) != 1 ||
          GEOSContains_r(ctx.get(), ga.get(), gb.get()) == 1 ||
          GEOSContains_r(ctx.get(), gb.get(), ga.get()) == 1)
        continue;
      // What the oracle's chords cost in area bounds the disagreement, with rounding beyond it.
      double chords = chord_error(a) + chord_error(b);
      double allowed = 1e-10 * (go::area(ctx, ga) + go::area(ctx, gb)) + 4 * chords;
      for (op o : {op::unite, op::intersect, op::subtract}) {
        owned ra({a}), rb({b});
        VAArray<Polygon2DData> out(50);
        int16_t status = o == op::unite ? UnifyPolygon2DData(ra.get(), rb.get(), &out)
                         : o == op::intersect
                             ? IntersectPolygon2DData(ra.get(), rb.get(), &out, nullptr, 0)
                             : SubstractPolygon2DData(ra.get(), rb.get(), &out);
        ASSERT_EQ(status, 0) << name(o) << " seed " << seed << " pair " << i;
        std::vector<contours> rs;
        double ours = 0;
        for (int32_t k = 1; k <= out.count(); ++k) {
          rs.push_back(contours_of(out[k]));
          ours += area(rs.back());
        }
        go::Geometry expected(ctx, o == op::unite ? GEOSUnion_r(ctx.get(), ga.get(), gb.get())
                                   : o == op::intersect
                                       ? GEOSIntersection_r(ctx.get(), ga.get(), gb.get())
                                       : GEOSDifference_r(ctx.get(), ga.get(), gb.get()));
        EXPECT_NEAR(ours, go::area(ctx, expected), allowed)
            << name(o) << " seed " << seed << " pair " << i;
        if (rs.empty()) continue;
        go::Geometry mine = collection(ctx, rs);
        go::Geometry diff(ctx, GEOSSymDifference_r(ctx.get(), mine.get(), expected.get()));
        double apart = go::area(ctx, diff);
        // GEOS's own overlay can lose its way on outlines that agree to the last bits; on a
        // grid it does not (but takes much longer).
        if (apart >= allowed)
          apart = go::area(ctx, go::Geometry(ctx, GEOSSymDifferencePrec_r(ctx.get(), mine.get(),
                                                                          expected.get(), 1e-9)));
        EXPECT_LT(apart, allowed) << name(o) << " seed " << seed << " pair " << i;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 100) << "too few crossing pairs to say anything";
}

INSTANTIATE_TEST_SUITE_P(shapes, polygon2d_geos, ::testing::Values(0.0, 0.5), [](const auto& info) {
  return info.param > 0 ? "with_arcs" : "straight";
});

}  // namespace
