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
    for (int32_t i = 0; i < p.vertex_count(); ++i) out.emplace_back(p.get_vertex(i).x(), p.get_vertex(i).y());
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
    Archi_polygon a = square(0, 0, 2), b = square(0, 0, 2);
    a.get_vertex(0).set_angle(0.1);  // told apart by its sweep
    Archi_poly_merge m;
    Archi_polygon result;
    ASSERT_TRUE(m.merge(a, b, result));
    EXPECT_EQ(result.get_vertex(0).angle(), 0.1);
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

TEST(poly_merge, an_arc_becomes_its_chord_and_crossings_land_on_the_grid) {
    Archi_polygon dome = square(0, 0, 2);  // (0,0) (0,2) (2,2) (2,0)
    dome.get_vertex(1).set_angle(-pi / 2);  // the top edge (0,2) -> (2,2) bulges up
    // The second's left edge leans, so that it meets the top at x = 1 + 1/9.
    Archi_polygon b = polygon({{1, 1}, {1 + 1.0 / 3, 4}, {4, 4}, {4, 1}});
    Archi_poly_merge m;
    Archi_polygon result;
    ASSERT_TRUE(m.merge(dome, b, result));
    EXPECT_EQ(result.arc_count(), 0);
    for (int32_t i = 0; i < result.vertex_count(); ++i) {
        const Archi_point& p = result.get_vertex(i);
        EXPECT_EQ(p.x(), rounded_to_digits(p.x(), 5)) << i;
        EXPECT_EQ(p.y(), rounded_to_digits(p.y(), 5)) << i;
    }
    EXPECT_THAT(xy(result), ElementsAre(std::pair(0.0, 0.0), std::pair(0.0, 2.0), std::pair(1.11111, 2.0),
                                        std::pair(1.33333, 4.0), std::pair(4.0, 4.0), std::pair(4.0, 1.0),
                                        std::pair(2.0, 1.0), std::pair(2.0, 0.0)));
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
    Archi_polygon a = polygon({{1.92653038, 0.6691702423}, {0.04201731272, 1.075215681}, {-0.7121314445, 0.8425543801},
                               {-0.9566322425, -0.2483213845}, {-1.541971514, -1.508408015}, {-0.7648309951, -1.684044792},
                               {0.1500966705, -1.892389154}, {0.4071648815, -0.7188302816}, {0.9399306736, -1.343883609},
                               {0.6997943529, -0.9332978581}, {2.163017453, -1.202210515}});
    Archi_polygon b = polygon({{3.527475129, -0.5762616311}, {3.735667802, 0.04354905062}, {1.928487347, 0.7509142783},
                               {0.9657393043, -0.4670132062}, {0.7907573003, -1.778176}, {0.9763317607, -2.046195242},
                               {2.485860198, -3.369629369}, {3.821488074, -1.797622431}, {2.987190028, -1.446942194}});
    Archi_poly_merge m;
    Archi_polygon result;
    ASSERT_TRUE(m.merge(a, b, result));
    EXPECT_NEAR(result.area(-1), 13.3162710076, 2e-4);  // GEOS's union
    EXPECT_EQ(result.hole_count(), 1);                  // the pocket
}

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
