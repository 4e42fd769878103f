// The framework's own polygon merge: containment shortcuts, crossings on the 10^-5 grid, the
// traced outline and its holes, and the pairwise merge of a list.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/geometry/poly_merge.h"
#include "framework/geometry/rounding.h"

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr double pi = std::numbers::pi;

using xy_list = std::vector<std::pair<double, double>>;

Archi_polygon polygon(const xy_list& points) {
  Archi_polygon p(false, 5);
  for (auto [x, y] : points) p.add_vertex(Archi_point(x, y, 0));
  return p;
}

// Clockwise, as the merge works.
Archi_polygon square(double x0, double y0, double side) {
  return polygon({{x0, y0}, {x0, y0 + side}, {x0 + side, y0 + side}, {x0 + side, y0}});
}

xy_list xy(const Archi_polygon& p) {
  xy_list out;
  for (int32_t i = 0; i < p.vertex_count(); ++i)
    out.emplace_back(p.get_vertex(i).x(), p.get_vertex(i).y());
  return out;
}

TEST(poly_merge_sort, orders_by_plan_distance_from_its_reference) {
  std::vector<Archi_point> pts = {{3, 0, 0}, {-1, 0, 9}, {0, 2, 0}, {0.5, 0.5, 0}};
  poly_merge_sort by_distance(Archi_point(0, 0, 5));
  std::sort(pts.begin(), pts.end(), by_distance);
  EXPECT_EQ(pts[0], Archi_point(0.5, 0.5, 0));
  EXPECT_EQ(pts[1], Archi_point(-1, 0, 9));  // height does not count
  EXPECT_EQ(pts[2], Archi_point(0, 2, 0));
  EXPECT_EQ(pts[3], Archi_point(3, 0, 0));
  EXPECT_FALSE(by_distance(Archi_point(1, 0, 0), Archi_point(0, 1, 0)));  // a tie is not "farther"
}

TEST(poly_merge, two_crossing_squares_give_the_eight_vertex_outline) {
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(square(0, 0, 2), square(1, 1, 2), result));
  EXPECT_THAT(xy(result), ElementsAre(std::pair(0.0, 0.0), std::pair(0.0, 2.0), std::pair(1.0, 2.0),
                                      std::pair(1.0, 3.0), std::pair(3.0, 3.0), std::pair(3.0, 1.0),
                                      std::pair(2.0, 1.0), std::pair(2.0, 0.0)));
  EXPECT_EQ(result.hole_count(), 0);
  EXPECT_FALSE(result.is_hole());
  EXPECT_EQ(m.outline().vertex_count(), 8);
  EXPECT_TRUE(m.holes().empty());
}

TEST(poly_merge, the_inputs_are_inserted_with_each_other_s_crossings) {
  Archi_poly_merge m;
  Archi_polygon a = square(0, 0, 2), b = square(1, 1, 2);
  m.insert_crossings(a, b);
  EXPECT_THAT(xy(a), ElementsAre(std::pair(0.0, 0.0), std::pair(0.0, 2.0), std::pair(1.0, 2.0),
                                 std::pair(2.0, 2.0), std::pair(2.0, 1.0), std::pair(2.0, 0.0)));
  m.insert_crossings(b, a);
  EXPECT_THAT(xy(b), ElementsAre(std::pair(1.0, 1.0), std::pair(1.0, 2.0), std::pair(1.0, 3.0),
                                 std::pair(3.0, 3.0), std::pair(3.0, 1.0), std::pair(2.0, 1.0)));
}

TEST(poly_merge, orientation_of_the_inputs_does_not_matter) {
  Archi_poly_merge m;
  Archi_polygon a = square(0, 0, 2), b = square(1, 1, 2);
  a.set_orientation(2);
  b.set_orientation(2);
  Archi_polygon result;
  ASSERT_TRUE(m.merge(a, b, result));
  EXPECT_EQ(result.vertex_count(), 8);
  EXPECT_DOUBLE_EQ(result.area(), 7);
}

TEST(poly_merge, containment_answers_the_container_with_its_holes) {
  Archi_polygon outer = square(0, 0, 10);
  outer.add_hole(std::make_unique<Archi_polygon>(square(6, 6, 1)));
  Archi_poly_merge m;
  for (bool outer_first : {true, false}) {
    Archi_polygon result;
    Archi_polygon inner = square(1, 1, 2);
    ASSERT_TRUE(outer_first ? m.merge(outer, inner, result) : m.merge(inner, outer, result));
    EXPECT_EQ(xy(result), xy(outer));
    EXPECT_EQ(result.hole_count(), 1);
  }
}

TEST(poly_merge, identical_squares_give_the_first) {
  Archi_polygon a = square(0, 0, 4), b = square(0, 0, 4);
  a.add_hole(std::make_unique<Archi_polygon>(square(1, 1, 1)));  // told apart by its hole
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(a, b, result));
  EXPECT_EQ(result.hole_count(), 1);
  // A first whose edge bulges inward lies inside the second: the union is the second.
  a = square(0, 0, 2);
  a.get_vertex(0).set_angle(0.1);
  ASSERT_TRUE(m.merge(a, square(0, 0, 2), result));
  EXPECT_EQ(result.get_vertex(0).angle(), 0.0);
  // Bulging outward, the first holds the second.
  a.get_vertex(0).set_angle(-0.1);
  ASSERT_TRUE(m.merge(a, square(0, 0, 2), result));
  EXPECT_EQ(result.get_vertex(0).angle(), -0.1);
}

TEST(poly_merge, a_polygon_without_area_inside_a_square_gives_the_square) {
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(polygon({{1, 1}, {2, 2}, {3, 3}}), square(0, 0, 5), result));
  EXPECT_EQ(xy(result), xy(square(0, 0, 5)));
}

struct apart_case {
  const char* label;
  Archi_polygon a, b;
};
void PrintTo(const apart_case& c, std::ostream* o) { *o << c.label; }

class poly_merge_apart : public ::testing::TestWithParam<apart_case> {};

TEST_P(poly_merge_apart, answers_false_and_leaves_the_result) {
  Archi_poly_merge m;
  Archi_polygon result = square(50, 50, 1);
  EXPECT_FALSE(m.merge(GetParam().a, GetParam().b, result));
  EXPECT_EQ(xy(result), xy(square(50, 50, 1)));
}

INSTANTIATE_TEST_SUITE_P(
    cases, poly_merge_apart,
    ::testing::Values(apart_case{"disjoint", square(0, 0, 1), square(3, 0, 1)},
                      apart_case{"touching_at_a_corner", square(0, 0, 1), square(1, 1, 1)},
                      apart_case{"first_empty", Archi_polygon(), square(0, 0, 1)},
                      apart_case{"second_empty", square(0, 0, 1), Archi_polygon()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(poly_merge, an_arc_is_split_at_its_crossing_and_vertices_land_on_the_grid) {
  Archi_polygon dome = square(0, 0, 2);   // (0,0) (0,2) (2,2) (2,0)
  dome.get_vertex(1).set_angle(-pi / 2);  // the top edge (0,2) -> (2,2) bulges up, centre (1, 1)
  // The second's left edge leans, so that it meets the arc at y = 1 + sqrt(162 / 82).
  Archi_polygon b = polygon({{1, 1}, {1 + 1.0 / 3, 4}, {4, 4}, {4, 1}});
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(dome, b, result));
  for (int32_t i = 0; i < result.vertex_count(); ++i) {
    const Archi_point& p = result.get_vertex(i);
    EXPECT_EQ(p.x(), rounded_to_digits(p.x(), 5)) << i;
    EXPECT_EQ(p.y(), rounded_to_digits(p.y(), 5)) << i;
  }
  EXPECT_THAT(xy(result),
              ElementsAre(std::pair(0.0, 0.0), std::pair(0.0, 2.0), std::pair(1.15617, 2.40556),
                          std::pair(1.33333, 4.0), std::pair(4.0, 4.0), std::pair(4.0, 1.0),
                          std::pair(2.0, 1.0), std::pair(2.0, 0.0)));
  // The piece of the arc outside the second, from 135 degrees about the centre to the crossing.
  EXPECT_EQ(result.arc_count(), 1);
  const double rise = std::sqrt(162.0 / 82);
  EXPECT_NEAR(result.get_vertex(1).angle(), std::atan2(rise, rise / 9) - 0.75 * pi, 1e-5);
}

TEST(poly_merge, a_hole_closed_between_the_two_outlines_is_found) {
  // A U opening upward and a lid on it leave the notch (2..4) x (2..3) closed. The tops of
  // the arms under the lid, walked round clockwise, are what the two have in common: no hole.
  Archi_polygon u = polygon({{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 4}, {6, 4}, {6, 0}});
  Archi_polygon lid = square(0.5, 3, 5);
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(u, lid, result));
  ASSERT_EQ(result.hole_count(), 1);
  EXPECT_TRUE(result.get_hole(1).is_hole());
  EXPECT_DOUBLE_EQ(result.get_hole(1).area(), 2);
  EXPECT_DOUBLE_EQ(result.area(-1), 20 + 25 - 3);
}

TEST(poly_merge, the_trace_starts_on_the_outer_border) {
  // Found by the differential test: the first vertex of the first outline that lies outside
  // the second is the tip of a spike, on the border of a small pocket the two close between
  // them; the trace must not start there, or it closes round the pocket alone.
  Archi_polygon a = polygon({{1.92653038, 0.6691702423},
                             {0.04201731272, 1.075215681},
                             {-0.7121314445, 0.8425543801},
                             {-0.9566322425, -0.2483213845},
                             {-1.541971514, -1.508408015},
                             {-0.7648309951, -1.684044792},
                             {0.1500966705, -1.892389154},
                             {0.4071648815, -0.7188302816},
                             {0.9399306736, -1.343883609},
                             {0.6997943529, -0.9332978581},
                             {2.163017453, -1.202210515}});
  Archi_polygon b = polygon({{3.527475129, -0.5762616311},
                             {3.735667802, 0.04354905062},
                             {1.928487347, 0.7509142783},
                             {0.9657393043, -0.4670132062},
                             {0.7907573003, -1.778176},
                             {0.9763317607, -2.046195242},
                             {2.485860198, -3.369629369},
                             {3.821488074, -1.797622431},
                             {2.987190028, -1.446942194}});
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(a, b, result));
  EXPECT_NEAR(result.area(-1), 13.3162710076, 2e-4);  // GEOS's union
  EXPECT_EQ(result.hole_count(), 1);                  // the pocket
}

// A comb of n teeth 1 wide and 1 apart on a base 2 high, drawn clockwise, and a lid from the
// middle of the first tooth to the middle of the last, over the teeth's tops: the n - 1 gaps
// are closed to holes of 1 by 1, and the union has 9n - 5 of area. Each hole is reached from
// the one before it, so the search nests deeper with every tooth.
std::vector<std::pair<double, double>> comb(int n) {
  std::vector<std::pair<double, double>> pts = {{0, 0}};
  for (int i = 0; i < n; ++i) {
    double x = 2.0 * i;
    pts.insert(pts.end(), {{x, 4}, {x + 1, 4}});
    if (i + 1 < n) pts.insert(pts.end(), {{x + 1, 2}, {x + 2, 2}});
  }
  pts.emplace_back(2.0 * n - 1, 0);
  return pts;
}
std::vector<std::pair<double, double>> lid(int n) {
  return {{0.5, 3}, {0.5, 5}, {2.0 * n - 1.5, 5}, {2.0 * n - 1.5, 3}};
}

// Pairs found by the differential test, with GEOS's union: the holes the two close between
// them, each once, their area, and the area of the union.
struct hole_case {
  const char* label;
  xy_list a, b;
  int holes;
  double hole_area, area;
};
void PrintTo(const hole_case& c, std::ostream* o) { *o << c.label; }

class poly_merge_holes : public ::testing::TestWithParam<hole_case> {};

TEST_P(poly_merge_holes, every_hole_of_the_union_is_found) {
  const hole_case& c = GetParam();
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(polygon(c.a), polygon(c.b), result));
  ASSERT_EQ(result.hole_count(), c.holes);
  double hole_area = 0;
  for (int32_t k = 1; k <= result.hole_count(); ++k) {
    EXPECT_TRUE(result.get_hole(k).is_hole());
    hole_area += result.get_hole(k).area();
  }
  EXPECT_NEAR(hole_area, c.hole_area, 1e-5);
  EXPECT_NEAR(result.area(-1), c.area, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    cases, poly_merge_holes,
    ::testing::Values(
        // The first's edge between two crossings, with no vertex between, is the hole's side.
        hole_case{"under_one_edge",
                  {{-1.036815887, 0.07942945499},
                   {-1.815403288, -0.1104342357},
                   {-0.651452126, -1.279614056},
                   {1.851302273, -2.067534521},
                   {1.92657649, -0.08038687363}},
                  {{1.788616812, 1.269942431},
                   {3.651123978, 2.039873324},
                   {1.542022293, 1.829965192},
                   {1.678814508, 2.809048116},
                   {-0.4000464969, 2.713816412},
                   {-1.337299974, 3.059222761},
                   {-1.472062012, 1.082450917},
                   {0.1615882137, 0.9969422423},
                   {-0.6215763284, 0.7646088313},
                   {-0.6842770228, 0.04348174654},
                   {0.2353444515, 0.3509679583},
                   {1.47804067, -0.1955320201}},
                  1,
                  0.2989175332,
                  13.0156315005},
        hole_case{
            "under_one_edge_of_a_triangle",
            {{1.209160508, 0.3027614202}, {0.9135022661, 2.095681046}, {-2.509989915, 1.507953973}},
            {{1.045781948, 0.8585055281},
             {0.4385170194, 0.8313571325},
             {0.3094090742, 1.775206048},
             {0.1112837008, 0.484681863},
             {-0.8751795205, 1.926738789},
             {-1.152285625, 0.8703043101},
             {-1.272100238, -0.7386213346},
             {-1.928381903, -1.165580452},
             {-1.040894329, -1.458075452},
             {1.474132379, -0.4766422276}},
            1,
            0.0154913103,
            7.7263260490},
        // One hole meets the first outline twice, on both sides of the other hole's pieces:
        // it must close there, not run along the second outline round the other hole.
        hole_case{"a_hole_with_four_crossings_beside_another",
                  {{-2.4545512827151033, 0.36253026637452967},
                   {-2.9021989377956552, -0.63950827528341359},
                   {-1.9384817396328657, -1.5386704539732141},
                   {-1.5989863100506219, -1.2786912859707915},
                   {-0.59677364200457128, -1.2230866241858513},
                   {0.19671952404713189, -1.8334988946844446}},
                  {{2.0786073443764894, -1.702656835283433},
                   {0.33490572437004212, 0.6899758497307924},
                   {0.38377600577962551, -0.74065088507988985},
                   {-1.888147330859526, -0.58105824053763699},
                   {-0.081439574088753131, -1.5247871873966661},
                   {-1.3712177035552218, -1.2128156982007301},
                   {-0.7575210202092495, -1.8645035690931007},
                   {-1.6146035701832018, -3.2668504628367785},
                   {2.8013716317206767, -3.591560142358051}},
                  2,
                  0.0793720377 + 0.0047938917,
                  11.4859175372},
        // Every vertex of the second lies inside the first, but its first edge cuts across a
        // notch of the first and pokes out: the first alone is not the union.
        hole_case{"an_edge_over_a_notch_of_the_first",
                  {{2.5433992818234867, 1.331176074437177},
                   {1.0249210031960732, 1.0348669073489836},
                   {0.75881049259446587, 2.4092537462024732},
                   {-0.68709888619651849, 0.84622793438711141},
                   {-1.8835843443913778, 1.7351430664089988},
                   {-2.7350936391585634, 0.13597718392530372},
                   {-1.5763361776539335, -0.49646413859267952},
                   {-2.4913997414533076, -0.81337369108162105},
                   {-1.9207094896705394, -1.5070148435974919},
                   {-1.2030188340733012, -1.0194154831782283},
                   {-0.10719381403534883, -1.4433924673261107},
                   {2.0166760922993938, -0.83750565090410767}},
                  {{1.1809328854331285, 1.0436862642078781},
                   {0.65860223938662465, 1.0872534642124354},
                   {-0.32568523290320195, -1.0919789400596487},
                   {0.7943662093307754, -1.0534820703744905}},
                  0,
                  0.0,
                  11.7698738185},
        hole_case{"comb_of_3_teeth", comb(3), lid(3), 2, 2.0, 22.0},
        hole_case{"comb_of_40_teeth", comb(40), lid(40), 39, 39.0, 355.0},
        hole_case{"comb_of_60_teeth", comb(60), lid(60), 59, 59.0, 535.0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(poly_merge, a_merge_object_is_reused) {
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge(polygon({{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 4}, {6, 4}, {6, 0}}),
                      square(0.5, 3, 5), result));
  ASSERT_EQ(m.holes().size(), 1u);
  ASSERT_TRUE(m.merge(square(0, 0, 2), square(1, 1, 2), result));
  EXPECT_TRUE(m.holes().empty());
  EXPECT_EQ(result.hole_count(), 0);
}

// ---- merge_all

TEST(poly_merge_all, three_squares_in_a_row_become_one) {
  Archi_poly_merge m;
  Archi_polygon result;
  ASSERT_TRUE(m.merge_all({square(0, 0, 2), square(1, 0, 2), square(2, 0, 2)}, result));
  EXPECT_DOUBLE_EQ(result.area(), 8);
  EXPECT_EQ(result.vertex_count(), 4);
}

TEST(poly_merge_all, first_and_third_overlapping_leave_two) {
  // The first pass unites the first and the third at the third's place; the second and the
  // union do not meet, so two are left and the answer is false, with the union in result.
  Archi_poly_merge m;
  Archi_polygon result;
  EXPECT_FALSE(m.merge_all({square(0, 0, 2), square(10, 0, 1), square(1, 1, 2)}, result));
  EXPECT_DOUBLE_EQ(result.area(), 7);
}

TEST(poly_merge_all, a_large_outline_takes_in_many_small_ones_in_either_order) {
  // Eighty tiles inside one slab whose box spans nearly the whole list's: the slab takes them
  // all in, first in the list or last.
  std::vector<Archi_polygon> tiles;
  for (int i = 0; i < 80; ++i) tiles.push_back(square(2 * (i % 9) + 0.5, 2 * (i / 9) + 0.5, 1));
  const struct {
    const char* name;
    bool slab_first;
  } cases[] = {{"slab first", true}, {"slab last", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Archi_polygon> list = tiles;
    list.insert(c.slab_first ? list.begin() : list.end(), square(0, 0, 20));
    Archi_poly_merge m;
    Archi_polygon result;
    ASSERT_TRUE(m.merge_all(list, result));
    EXPECT_DOUBLE_EQ(result.area(), 400);
    EXPECT_EQ(xy(result), xy(square(0, 0, 20)));
  }
}

TEST(poly_merge_all, short_lists) {
  Archi_poly_merge m;
  Archi_polygon result = square(9, 9, 1);
  EXPECT_FALSE(m.merge_all({}, result));
  EXPECT_EQ(xy(result), xy(square(9, 9, 1)));
  EXPECT_TRUE(m.merge_all({square(0, 0, 3)}, result));
  EXPECT_EQ(xy(result), xy(square(0, 0, 3)));
  EXPECT_FALSE(m.merge_all({square(0, 0, 1), square(5, 5, 1)}, result));
}

}  // namespace
