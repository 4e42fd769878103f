// Point containment decides for the region the outline bounds, arcs as arcs: a point the
// border holds is inside, a crescent whose chords run the other way and an outline whose
// chords cross each other answer for their curved region, and a point on a chord lies
// strictly inside or outside. The differential part compares with GEOS on the outlines
// flattened finely, leaving out points within reach of the border at 5 digits.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "curved_shapes.h"
#include "framework/geometry/polygon.h"
#include "geos_support.h"

using namespace Archi_frame;
namespace go = geos_oracle;
using curved::pi;

namespace {

struct containment_case {
  const char* label;
  curved::outline shape;
  Archi_point p;
  bool inside;
};
void PrintTo(const containment_case& c, std::ostream* o) { *o << c.label; }

// (0, 0), (5, 1), (10, 0) closed by an arc bulging up over (5, 1) to (5, 2.07): the region is
// the crescent between the two straight edges and the arc, while its chords run the other way.
const curved::outline crescent = {{0, 0, 0}, {5, 1, 0}, {10, 0, pi / 2}};
// An arc from (0, 0) to (10, 0) bulging down to y = -2.73, then (10, 0) -> (5, 2) -> (5, -2)
// -> back: the edge down x = 5 crosses the arc's chord, so the chords cross each other.
const curved::outline crossing_chords = {{0, 0, 2.0}, {10, 0, 0}, {5, 2, 0}, {5, -2, 0}};
// A triangle with non-round corners and a non-round edge point.
const curved::outline triangle = {{1.2, 2, 0}, {-1.7, 1.8, 0}, {2.9, 4.8, 0}};
// A clockwise quadrilateral whose last edge (3.7, -0.3) -> (-2.1, 0.4) bulges in for a
// positive sweep (to the right of the travel), out for a negative one.
curved::outline quad(double sweep) {
  return {{-2.1, 0.4, 0}, {-0.9, 3.3, 0}, {3.1, 2.6, 0}, {3.7, -0.3, sweep}};
}
// 0.37 of the way along that edge's chord.
const Archi_point on_chord(3.7 + 0.37 * -5.8, -0.3 + 0.37 * 0.7, 0);

class containment_mends : public ::testing::TestWithParam<containment_case> {};

TEST_P(containment_mends, the_region_decides) {
  const containment_case& c = GetParam();
  for (bool reversed : {false, true}) {
    curved::outline shape = c.shape;
    if (reversed) {
      // The same outline walked the other way: each edge keeps its shape.
      curved::outline back;
      for (std::size_t i = shape.size(); i-- > 0;)
        back.push_back(
            {shape[i].x, shape[i].y, -shape[(i + shape.size() - 1) % shape.size()].sweep});
      shape = back;
    }
    Archi_polygon p = curved::polygon(shape);
    EXPECT_EQ(p.contains_point(c.p), c.inside) << (reversed ? "reversed" : "as given");
    uint32_t position = p.on_contour(c.p) ? 0u : (c.inside ? 1u : 2u);
    EXPECT_EQ(p.position_of(c.p, false), position);
    if (p.on_contour(c.p)) {
      EXPECT_TRUE(c.inside);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    cases, containment_mends,
    ::testing::Values(
        containment_case{"on_an_edge_of_a_triangle", triangle, {-0.83, 1.86, 0}, true},
        containment_case{"crescent_between_the_edges_and_the_arc", crescent, {5, 1.5, 0}, true},
        containment_case{"crescent_below_its_edges", crescent, {5, 0.5, 0}, false},
        containment_case{"crescent_below_the_chord", crescent, {5, -1, 0}, false},
        containment_case{"crescent_above_the_arc", crescent, {5, 3, 0}, false},
        containment_case{"crescent_beside", crescent, {12, 1, 0}, false},
        containment_case{"crescent_on_its_arc", crescent, {5, 5 * std::sqrt(2.0) - 5, 0}, true},
        containment_case{"crossing_chords_in_the_bulge", crossing_chords, {2, -1, 0}, true},
        containment_case{"crossing_chords_right_of_the_cut", crossing_chords, {7, -1, 0}, true},
        containment_case{"crossing_chords_left_of_the_cut", crossing_chords, {4, 0.5, 0}, false},
        containment_case{"crossing_chords_right_above", crossing_chords, {6, 0.5, 0}, true},
        containment_case{"crossing_chords_below_the_arc", crossing_chords, {5, -3, 0}, false},
        containment_case{"on_the_chord_of_an_outward_bulge", quad(-0.8), on_chord, true},
        containment_case{"on_the_chord_of_an_inward_bulge", quad(0.8), on_chord, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(containment_mends, a_point_on_a_hole_s_border_is_outside_with_holes) {
  Archi_polygon p = curved::polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  // A hole with an arc, and a point on the arc and one on a straight edge of it.
  p.add_hole(std::make_unique<Archi_polygon>(
      curved::polygon({{3.3, 3.1, 0}, {6.7, 3.3, 0.9}, {6.1, 6.9, 0}}, true)));
  curved::edge arc({6.7, 3.3, 0.9}, {6.1, 6.9, 0});
  auto [ax, ay] = arc.at(0.41);
  for (Archi_point q :
       {Archi_point(ax, ay, 0), Archi_point(3.3 + 0.63 * 3.4, 3.1 + 0.63 * 0.2, 0)}) {
    EXPECT_TRUE(p.contains_point(q));
    EXPECT_FALSE(p.contains_point(q, true));
    EXPECT_EQ(p.position_of(q, true), 2u);
    EXPECT_EQ(p.position_of(q, false), 1u);
  }
}

// ---- differential against GEOS

// Random outlines of three families, kept when GEOS finds their finely flattened ring simple.
curved::outline star(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> angle(0, 2 * pi), radius(2, 6), unit(0, 1);
  std::uniform_int_distribution<int> count(3, 9);
  std::vector<double> angles(count(rng));
  for (double& a : angles) a = angle(rng);
  std::sort(angles.begin(), angles.end());
  if (unit(rng) < 0.5) std::reverse(angles.begin(), angles.end());
  curved::outline o;
  for (double a : angles) {
    double r = radius(rng);
    o.push_back({r * std::cos(a), r * std::sin(a),
                 unit(rng) < 0.5 ? curved::random_sweep(rng, 0.05, 2.5) : 0});
  }
  return o;
}

// Two ends, a middle point off the chord, and the closing arc bulging over it or away.
curved::outline crescent_like(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> coord(-5, 5), off(-3, 3);
  double x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
  double dx = x1 - x0, dy = y1 - y0, l = std::hypot(dx, dy);
  double h = off(rng);
  return {{x0, y0, 0},
          {(x0 + x1) / 2 - dy / l * h, (y0 + y1) / 2 + dx / l * h, 0},
          {x1, y1, curved::random_sweep(rng, 0.3, 4.5)}};
}

curved::outline scatter(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> coord(-5, 5), unit(0, 1);
  std::uniform_int_distribution<int> count(3, 6);
  curved::outline o(count(rng));
  for (curved::vertex& v : o)
    v = {coord(rng), coord(rng), unit(rng) < 0.6 ? curved::random_sweep(rng, 0.1, 4.5) : 0};
  return o;
}

bool is_simple(const go::Context& ctx, const curved::outline& o, double error) {
  go::Geometry g = go::polygon(ctx, curved::flattened(o, error));
  return GEOSisValid_r(ctx.get(), g.get()) == 1;
}

// Points on every edge, on every arc's chord, beside both at 10^-4 to 10^-2, and across the box.
std::vector<std::pair<double, double>> probes(const curved::outline& o, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::pair<double, double>> out;
  for (const curved::edge& e : curved::edges_of(o)) {
    for (int k = 0; k < 3; ++k) {
      double t = unit(rng);
      auto [x, y] = e.at(t);
      auto [nx, ny] = e.normal(t);
      out.emplace_back(x, y);
      for (double d : {1e-4, 1e-3, 1e-2}) {
        out.emplace_back(x + d * nx, y + d * ny);
        out.emplace_back(x - d * nx, y - d * ny);
      }
      if (e.curved()) {
        out.emplace_back(e.x0 + t * (e.x1 - e.x0), e.y0 + t * (e.y1 - e.y0));
        auto [mx, my] = e.at(0.5);
        out.emplace_back(mx, my);
      }
    }
  }
  double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
  for (auto [x, y] : curved::flattened(o, 1e-3)) {
    xmin = std::min(xmin, x), xmax = std::max(xmax, x);
    ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  for (int k = 0; k < 40; ++k)
    out.emplace_back(xmin - 1 + (xmax - xmin + 2) * unit(rng),
                     ymin - 1 + (ymax - ymin + 2) * unit(rng));
  return out;
}

struct family {
  const char* label;
  curved::outline (*make)(std::mt19937_64&);
};
void PrintTo(const family& f, std::ostream* o) { *o << f.label; }

class containment_mends_geos : public ::testing::TestWithParam<family> {};

TEST_P(containment_mends_geos, contains_point_agrees_with_the_curved_region) {
  go::Context ctx;
  std::mt19937_64 rng(std::hash<std::string>{}(GetParam().label) % 1000);
  int shapes = 0, crossing = 0, reversed = 0, compared = 0, inside = 0, on_border = 0;
  for (int attempt = 0; shapes < 150 && attempt < 3000; ++attempt) {
    curved::outline o = GetParam().make(rng);
    if (!is_simple(ctx, o, 1e-3) || !is_simple(ctx, o, 1e-6)) continue;
    ++shapes;
    go::Geometry fine = go::polygon(ctx, curved::flattened(o, 1e-6));
    go::Geometry chord_ring = go::polygon(ctx, curved::chords(o));
    if (GEOSisValid_r(ctx.get(), chord_ring.get()) != 1)
      ++crossing;
    else if (go::shell_is_ccw(ctx, chord_ring) != go::shell_is_ccw(ctx, fine))
      ++reversed;
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(ctx.get(), fine.get());
    Archi_polygon p = curved::polygon(o);
    for (auto [x, y] : probes(o, rng)) {
      Archi_point q(x, y, 0);
      SCOPED_TRACE("shape " + std::to_string(shapes) + " point " + std::to_string(x) + ", " +
                   std::to_string(y));
      if (p.on_contour(q)) {
        ++on_border;
        EXPECT_TRUE(p.contains_point(q));
        EXPECT_EQ(p.position_of(q, false), 0u);
        continue;
      }
      if (curved::distance(o, x, y) < 1e-5) continue;  // within the rounding bands
      go::Geometry pt = go::point(ctx, x, y);
      bool expected = GEOSPreparedContains_r(ctx.get(), prepared, pt.get()) == 1;
      ++compared;
      inside += expected;
      EXPECT_EQ(p.contains_point(q), expected);
      EXPECT_EQ(p.position_of(q, false), expected ? 1u : 2u);
    }
    GEOSPreparedGeom_destroy_r(ctx.get(), prepared);
  }
  std::cout << GetParam().label << ": " << shapes << " outlines (" << crossing
            << " with crossing chords, " << reversed << " with chords the other way), " << compared
            << " points compared (" << inside << " inside), " << on_border << " on the border\n";
  EXPECT_EQ(shapes, 150);
  EXPECT_GT(compared, 3000);
  EXPECT_GT(inside, compared / 10);
  EXPECT_GT(on_border, 300);
}

INSTANTIATE_TEST_SUITE_P(shapes, containment_mends_geos,
                         ::testing::Values(family{"stars", star},
                                           family{"crescents", crescent_like},
                                           family{"scatter", scatter}),
                         [](const auto& info) { return std::string(info.param.label); });

// With a hole: the same outlines around a smaller one of their own, both curved.
TEST(containment_mends_geos, with_holes) {
  go::Context ctx;
  std::mt19937_64 rng(404);
  int shapes = 0, compared = 0, in_hole = 0, on_hole = 0;
  for (int attempt = 0; shapes < 80 && attempt < 3000; ++attempt) {
    curved::outline o = star(rng), h = star(rng);
    for (curved::vertex& v : h) v = {0.25 * v.x + 0.2, 0.25 * v.y - 0.1, v.sweep * 0.5};
    if (!is_simple(ctx, o, 1e-6) || !is_simple(ctx, h, 1e-6)) continue;
    go::Geometry outer = go::polygon(ctx, curved::flattened(o, 1e-6));
    go::Geometry hole = go::polygon(ctx, curved::flattened(h, 1e-6));
    if (GEOSContains_r(ctx.get(), outer.get(), hole.get()) != 1) continue;
    ++shapes;
    go::Geometry with_hole =
        go::polygon(ctx, curved::flattened(o, 1e-6), {curved::flattened(h, 1e-6)});
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(ctx.get(), with_hole.get());
    Archi_polygon p = curved::polygon(o);
    p.add_hole(std::make_unique<Archi_polygon>(curved::polygon(h, true)));
    std::vector<std::pair<double, double>> pts = probes(o, rng), hole_pts = probes(h, rng);
    pts.insert(pts.end(), hole_pts.begin(), hole_pts.end());
    for (auto [x, y] : pts) {
      Archi_point q(x, y, 0);
      SCOPED_TRACE("shape " + std::to_string(shapes) + " point " + std::to_string(x) + ", " +
                   std::to_string(y));
      if (p.on_contour(q)) {
        EXPECT_TRUE(p.contains_point(q, true));
        continue;
      }
      if (p.get_hole(1).on_contour(q)) {
        ++on_hole;
        EXPECT_FALSE(p.contains_point(q, true));
        EXPECT_TRUE(p.contains_point(q, false));
        continue;
      }
      if (curved::distance(o, x, y) < 1e-5 || curved::distance(h, x, y) < 1e-5) continue;
      go::Geometry pt = go::point(ctx, x, y);
      bool expected = GEOSPreparedContains_r(ctx.get(), prepared, pt.get()) == 1;
      ++compared;
      in_hole += !expected && p.contains_point(q, false);
      EXPECT_EQ(p.contains_point(q, true), expected);
    }
    GEOSPreparedGeom_destroy_r(ctx.get(), prepared);
  }
  EXPECT_EQ(shapes, 80);
  EXPECT_GT(compared, 2000);
  EXPECT_GT(in_hole, 100);
  EXPECT_GT(on_hole, 100);
}

}  // namespace
