// The polygon merge answers true exactly when the outlines overlap in area (or one holds the
// other) and then gives the union's outline and holes: along stretches of border the two share,
// and with arcs, kept as arcs and split where the other outline meets them. Compared with
// GEOS's union on every pair of rectangles and U shapes of an integer grid, and on seeded
// pairs where one outline has arcs (flattened for GEOS).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "curved_shapes.h"
#include "framework/geometry/poly_merge.h"
#include "geos_support.h"

using namespace Archi_frame;
namespace go = geos_oracle;
using curved::pi;

namespace {

// Clockwise, as a caller may give it: the merge brings both to one sense.
curved::outline rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
}

// A U on the grid: the box (x0, y0)-(x1, y1) with the notch (nx0, ny)-(nx1, y1) cut from its
// top.
curved::outline u_shape(double x0, double y0, double x1, double y1, double nx0, double nx1,
                        double ny) {
  return {{x0, y0, 0},  {x0, y1, 0},  {nx0, y1, 0}, {nx0, ny, 0},
          {nx1, ny, 0}, {nx1, y1, 0}, {x1, y1, 0},  {x1, y0, 0}};
}

// The traced outline and holes, before the clean-up takes off vertices between edges that
// are parallel at 3 digits (a band of its own).
struct merged {
  bool answer;
  double area;  // with the holes taken off
  int holes;
  bool simple;  // the outline crosses neither itself nor a hole
};

merged merge(const curved::outline& a, const curved::outline& b) {
  Archi_poly_merge m;
  Archi_polygon result;
  merged out{m.merge(curved::polygon(a), curved::polygon(b), result), 0, 0, false};
  if (out.answer) {
    // One holding the other traces nothing: the result is the one.
    Archi_polygon traced = m.outline().not_empty() ? m.outline() : result;
    if (m.outline().not_empty())
      for (const Archi_polygon& h : m.holes()) traced.add_hole(std::make_unique<Archi_polygon>(h));
    out.area = traced.area(-1);
    out.holes = result.hole_count();
    out.simple = traced.is_valid(true);
  }
  return out;
}

struct union_case {
  const char* label;
  curved::outline a, b;
  merged expected;
};
void PrintTo(const union_case& c, std::ostream* o) { *o << c.label; }

class merge_mends : public ::testing::TestWithParam<union_case> {};

TEST_P(merge_mends, the_union_along_shared_borders) {
  const union_case& c = GetParam();
  for (bool swapped : {false, true}) {
    merged got = swapped ? merge(c.b, c.a) : merge(c.a, c.b);
    SCOPED_TRACE(swapped ? "swapped" : "as given");
    ASSERT_EQ(got.answer, c.expected.answer);
    if (!got.answer) continue;
    EXPECT_NEAR(got.area, c.expected.area, 1e-9);
    EXPECT_EQ(got.holes, c.expected.holes);
    EXPECT_TRUE(got.simple);
  }
}

// An arch over a 6 by 2 box, its legs dipping 1 into the box, its inner side an arc from
// (1, 2) to (5, 2) bulging up by a sweep of 1.2: the lens between the box's top and the arc is
// a hole of two vertices. The outline holds 12 + 28 - 2.
const curved::outline arch = {{1, 2, -1.2}, {5, 2, 0},  {5, 1, 0},  {7, 1, 0},
                              {7, 5, 0},    {-1, 5, 0}, {-1, 1, 0}, {1, 1, 0}};
const double lens = std::pow(2 / std::sin(0.6), 2) / 2 * (1.2 - std::sin(1.2));

INSTANTIATE_TEST_SUITE_P(
    cases, merge_mends,
    ::testing::Values(
        union_case{"sharing_the_top_and_the_bottom",
                   rect(1, 2, 3, 4),
                   rect(2, 2, 6, 4),
                   {true, 10, 0, true}},
        union_case{
            "sharing_the_left_side", rect(2, 1, 4, 6), rect(2, 3, 6, 7), {true, 20, 0, true}},
        union_case{"side_by_side", rect(0, 0, 1, 1), rect(1, 0, 2, 1), {false, 0, 0, false}},
        union_case{"side_by_side_offset", rect(0, 0, 1, 2), rect(1, 1, 3, 3), {false, 0, 0, false}},
        union_case{
            "touching_at_a_corner", rect(0, 0, 1, 1), rect(1, 1, 2, 2), {false, 0, 0, false}},
        union_case{"a_lid_on_a_u_closes_a_hole",
                   u_shape(0, 0, 3, 3, 1, 2, 1),
                   rect(0, 2, 3, 4),
                   {true, 11, 1, true}},
        union_case{"an_arch_closes_a_lens", rect(0, 0, 6, 2), arch, {true, 38 - lens, 1, true}},
        union_case{"a_lid_flush_with_a_u_s_arms",
                   u_shape(0, 0, 3, 3, 1, 2, 1),
                   rect(0, 3, 3, 4),
                   {false, 0, 0, false}}),
    [](const auto& info) { return std::string(info.param.label); });

// An arc of the first that starts on the second's bottom edge, bulges up through it and
// crosses it again on its way down: both meeting points count, and the union is the second
// with the first below it, less the piece of the bulge above the edge.
TEST(merge_mends, an_arc_starting_on_the_other_s_edge_and_crossing_it_again) {
  const double sweep = -2.0;  // bulging left of the travel east: up
  curved::outline a = {{2, 0, sweep}, {8, -1, 0}, {8, -4, 0}, {2, -4, 0}};
  curved::outline b = rect(0, 0, 10, 6);
  curved::edge arc(a[0], a[1]);
  double l = std::hypot(6.0, 1.0);
  double bulge = arc.r * arc.r / 2 * (std::fabs(sweep) - std::sin(std::fabs(sweep)));
  double half = std::sqrt(arc.r * arc.r - arc.cy * arc.cy);
  double theta = 2 * std::asin(half / arc.r);
  double above = arc.r * arc.r / 2 * (theta - std::sin(theta));
  ASSERT_LT(arc.cy, 0);
  ASSERT_GT(l, 0);
  for (bool swapped : {false, true}) {
    merged got = swapped ? merge(b, a) : merge(a, b);
    ASSERT_TRUE(got.answer);
    EXPECT_NEAR(got.area, 60 + 21 + bulge - above, 1e-4);
    EXPECT_EQ(got.holes, 0);
    EXPECT_TRUE(got.simple);
  }
}

go::Geometry flat(const go::Context& ctx, const curved::outline& o, double error) {
  return go::polygon(ctx, curved::flattened(o, error));
}

// What GEOS says of the pair: whether the outlines overlap in area, and the union.
struct oracle {
  double overlap, area;
  int holes;
  double smallest_hole = INFINITY;
};

oracle ask(const go::Context& ctx, const curved::outline& a, const curved::outline& b,
           double error) {
  go::Geometry ga = flat(ctx, a, error), gb = flat(ctx, b, error);
  go::Geometry common = go::intersection(ctx, ga, gb);
  go::Geometry u(ctx, GEOSUnion_r(ctx.get(), ga.get(), gb.get()));
  oracle o{go::area(ctx, common), go::area(ctx, u), 0};
  if (GEOSGeomTypeId_r(ctx.get(), u.get()) == GEOS_POLYGON) {
    o.holes = GEOSGetNumInteriorRings_r(ctx.get(), u.get());
    for (int k = 0; k < o.holes; ++k) {
      go::Geometry h(
          ctx,
          GEOSGeom_createPolygon_r(
              ctx.get(), GEOSGeom_clone_r(ctx.get(), GEOSGetInteriorRingN_r(ctx.get(), u.get(), k)),
              nullptr, 0));
      o.smallest_hole = std::min(o.smallest_hole, go::area(ctx, h));
    }
  }
  return o;
}

// Every pair of the shapes, both ways round: overlapping pairs merge into GEOS's union, the
// others do not merge.
void compare_all_pairs(const std::vector<curved::outline>& first,
                       const std::vector<curved::outline>& second, int* with_holes) {
  go::Context ctx;
  int overlapping = 0, apart = 0;
  for (std::size_t i = 0; i < first.size(); ++i)
    for (std::size_t j = 0; j < second.size(); ++j) {
      if (&first == &second && j <= i) continue;
      oracle o = ask(ctx, first[i], second[j], 0);
      SCOPED_TRACE("pair " + std::to_string(i) + ", " + std::to_string(j));
      for (bool swapped : {false, true}) {
        merged got = swapped ? merge(second[j], first[i]) : merge(first[i], second[j]);
        ASSERT_EQ(got.answer, o.overlap > 0) << (swapped ? "swapped" : "as given");
        if (!got.answer) continue;
        EXPECT_NEAR(got.area, o.area, 1e-9);
        EXPECT_EQ(got.holes, o.holes);
        EXPECT_TRUE(got.simple);
      }
      if (o.overlap > 0) {
        ++overlapping;
        if (with_holes) *with_holes += o.holes > 0;
      } else {
        ++apart;
      }
    }
  EXPECT_GT(overlapping, 100);
  EXPECT_GT(apart, 100);
}

TEST(merge_mends, every_pair_of_grid_rectangles) {
  std::vector<curved::outline> rects;
  for (int x0 = 0; x0 < 4; ++x0)
    for (int x1 = x0 + 1; x1 <= 4; ++x1)
      for (int y0 = 0; y0 < 4; ++y0)
        for (int y1 = y0 + 1; y1 <= 4; ++y1) rects.push_back(rect(x0, y0, x1, y1));
  compare_all_pairs(rects, rects, nullptr);
}

TEST(merge_mends, grid_u_shapes_with_grid_rectangles) {
  std::vector<curved::outline> us, rects;
  for (int nx0 = 1; nx0 < 4; ++nx0)
    for (int nx1 = nx0 + 1; nx1 < 5; ++nx1)
      for (int ny = 1; ny < 4; ++ny) us.push_back(u_shape(0, 0, 5, 4, nx0, nx1, ny));
  for (int x0 = 0; x0 < 5; ++x0)
    for (int x1 = x0 + 1; x1 <= 6; ++x1)
      for (int y0 = 2; y0 < 5; ++y0)
        for (int y1 = y0 + 1; y1 <= 6; ++y1) rects.push_back(rect(x0, y0, x1, y1));
  int with_holes = 0;
  compare_all_pairs(us, rects, &with_holes);
  EXPECT_GT(with_holes, 50);
}

// A star of straight edges, some of them curved, against a straight star placed near it.
curved::outline star(std::mt19937_64& rng, double cx, double cy, double arcs) {
  std::uniform_real_distribution<double> angle(0, 2 * pi), radius(0.8, 3), unit(0, 1);
  std::uniform_int_distribution<int> count(3, 10);
  std::vector<double> angles(count(rng));
  for (double& a : angles) a = angle(rng);
  std::sort(angles.begin(), angles.end());
  curved::outline o;
  for (double a : angles) {
    double r = radius(rng);
    double sweep = unit(rng) < arcs ? curved::random_sweep(rng, 0.1, 2.0) : 0.0;
    o.push_back({cx + r * std::cos(a), cy + r * std::sin(a), sweep});
  }
  return o;
}

double perimeter(const go::Coords& pts) {
  double l = 0;
  for (std::size_t i = 0; i < pts.size(); ++i)
    l += std::hypot(pts[(i + 1) % pts.size()].first - pts[i].first,
                    pts[(i + 1) % pts.size()].second - pts[i].second);
  return l;
}

// Whether the outline turns back on itself at a vertex within 10^-2 of a half turn: there
// its edges may touch again below the flattening's error (a band of the rounding).
bool has_cusp(const curved::outline& o) {
  Archi_polygon p = curved::polygon(o);
  for (int32_t i = 0; i < p.edge_count(); ++i) {
    Archi_point t = p.get_edge(i - 1).tangent_vector(false), u = p.get_edge(i).tangent_vector(true);
    double turn = std::atan2(t.x() * u.y() - t.y() * u.x(), t.x() * u.x() + t.y() * u.y());
    if (std::fabs(turn) > pi - 1e-2) return true;
  }
  return false;
}

struct arcs_family {
  const char* label;
  double first_arcs, second_arcs;  // the share of curved edges in each outline
};
void PrintTo(const arcs_family& f, std::ostream* o) { *o << f.label; }

class merge_mends_arcs : public ::testing::TestWithParam<arcs_family> {};

TEST_P(merge_mends_arcs, merge_agrees_with_the_union) {
  const arcs_family& f = GetParam();
  go::Context ctx;
  std::mt19937_64 rng(1542);
  std::uniform_real_distribution<double> place(-3, 3);
  int compared = 0, overlapping = 0, holes = 0;
  for (int i = 0; i < 3000 && compared < 1000; ++i) {
    curved::outline a = star(rng, 0, 0, f.first_arcs),
                    b = star(rng, place(rng), place(rng), f.second_arcs);
    if (i % 2) std::swap(a, b);
    go::Geometry ga = flat(ctx, a, 1e-6), gb = flat(ctx, b, 1e-6);
    if (GEOSisValid_r(ctx.get(), ga.get()) != 1 || GEOSisValid_r(ctx.get(), gb.get()) != 1 ||
        has_cusp(a) || has_cusp(b))
      continue;
    oracle o = ask(ctx, a, b, 1e-6);
    // Outlines within reach of touching, overlaps or holes of the grid's size, are the bands.
    double gap = go::distance(ctx, ga, gb);
    if ((o.overlap == 0 && gap < 1e-3) || (o.overlap > 0 && o.overlap < 1e-4) ||
        o.smallest_hole < 1e-4)
      continue;
    ++compared;
    SCOPED_TRACE("pair " + std::to_string(i));
    merged got = merge(a, b);
    ASSERT_EQ(got.answer, o.overlap > 0);
    if (!got.answer) continue;
    ++overlapping;
    holes += o.holes;
    double allowed =
        1e-5 * (perimeter(curved::flattened(a, 1e-3)) + perimeter(curved::flattened(b, 1e-3)));
    EXPECT_NEAR(got.area, o.area, allowed);
    EXPECT_EQ(got.holes, o.holes);
    EXPECT_TRUE(got.simple);
  }
  std::cout << f.label << ": " << compared << " pairs, " << overlapping << " overlapping, " << holes
            << " holes\n";
  EXPECT_EQ(compared, 1000);
  EXPECT_GT(overlapping, 500);
  EXPECT_GT(holes, 10);
}

INSTANTIATE_TEST_SUITE_P(shapes, merge_mends_arcs,
                         ::testing::Values(arcs_family{"one_with_arcs", 0.5, 0.0},
                                           arcs_family{"both_with_arcs", 0.5, 0.5}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
