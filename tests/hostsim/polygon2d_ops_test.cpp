// The simulated geometry library's polygon operations: booleans, contour resize, edge offset,
// their faults, and arcs kept through them.
#include <algorithm>
#include <functional>

#include "hostsim/geometry/polygon2d.h"
#include "polygon2d_support.h"

using namespace p2d;

namespace {

using results_t = std::vector<contours>;

results_t read_results(const VAArray<Polygon2DData>& r) {
  results_t out;
  for (int32_t i = 1; i <= r.count(); ++i) out.push_back(contours_of(r[i]));
  return out;
}

// Every result has a counterclockwise outer contour and clockwise holes.
void expect_oriented(const results_t& rs) {
  for (const auto& r : rs) {
    ASSERT_FALSE(r.empty());
    EXPECT_GT(area(r[0]), 0);
    for (std::size_t h = 1; h < r.size(); ++h) EXPECT_LT(area(r[h]), 0);
  }
}

double total_area(const results_t& rs) {
  double a = 0;
  for (const auto& r : rs) a += area(r);
  return a;
}

// The contour's vertices are these points, in any order, each within 1e-12.
void expect_points(const contour& c, const std::vector<std::pair<double, double>>& expected) {
  ASSERT_EQ(c.size(), expected.size());
  for (auto [x, y] : expected) {
    bool found = std::any_of(c.begin(), c.end(), [&](const v& p) {
      return std::fabs(p.x - x) <= 1e-12 && std::fabs(p.y - y) <= 1e-12;
    });
    EXPECT_TRUE(found) << "(" << x << ", " << y << ") missing";
  }
}

enum class op { unite, intersect, subtract };

int16_t run(op o, const contours& a, const contours& b, VAArray<Polygon2DData>& out) {
  owned ra(a), rb(b);
  switch (o) {
    case op::unite:
      return UnifyPolygon2DData(ra.get(), rb.get(), &out);
    case op::intersect:
      return IntersectPolygon2DData(ra.get(), rb.get(), &out, nullptr, 1e-5);
    case op::subtract:
      return SubstractPolygon2DData(ra.get(), rb.get(), &out);
  }
  return -1;
}

struct boolean_case {
  const char* label;
  op o;
  contours a, b;
  int results;
  double area;
  int outer_vertices;  // of the first result; -1 unchecked
  int contours_in_first = 1;
};
void PrintTo(const boolean_case& c, std::ostream* o) { *o << c.label; }

const contour line_of_three = {{0, 0}, {1, 1}, {2, 2}};
contour clockwise(contour c) {
  std::reverse(c.begin(), c.end());
  return c;
}

class polygon2d_boolean : public library_test,
                          public ::testing::WithParamInterface<boolean_case> {};

TEST_P(polygon2d_boolean, gives_the_expected_pieces) {
  const boolean_case& c = GetParam();
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(run(c.o, c.a, c.b, out), 0);
  results_t rs = read_results(out);
  ASSERT_EQ(int(rs.size()), c.results);
  expect_oriented(rs);
  EXPECT_NEAR(total_area(rs), c.area, 1e-12);
  if (c.results > 0) {
    EXPECT_EQ(int(rs[0].size()), c.contours_in_first);
    if (c.outer_vertices >= 0) {
      EXPECT_EQ(int(rs[0][0].size()), c.outer_vertices);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    squares, polygon2d_boolean,
    ::testing::Values(
        boolean_case{"union_overlapping", op::unite, {square(0, 0, 2)}, {square(1, 1, 2)}, 1, 7, 8},
        boolean_case{"union_clockwise_inputs",
                     op::unite,
                     {clockwise(square(0, 0, 2))},
                     {clockwise(square(1, 1, 2))},
                     1,
                     7,
                     8},
        boolean_case{"union_disjoint", op::unite, {square(0, 0, 1)}, {square(3, 0, 1)}, 2, 2, 4},
        boolean_case{"union_contained", op::unite, {square(1, 1, 1)}, {square(0, 0, 4)}, 1, 16, 4},
        boolean_case{
            "union_sharing_an_edge", op::unite, {square(0, 0, 1)}, {square(1, 0, 1)}, 1, 2, -1},
        boolean_case{"union_with_a_polygon_without_area",
                     op::unite,
                     {square(0, 0, 2)},
                     {line_of_three},
                     1,
                     4,
                     4},
        boolean_case{"union_of_two_polygons_without_area",
                     op::unite,
                     {line_of_three},
                     {line_of_three},
                     0,
                     0,
                     -1},
        boolean_case{"union_keeps_a_hole",
                     op::unite,
                     {square(0, 0, 6), clockwise(square(2, 2, 2))},
                     {square(7, 0, 1)},
                     2,
                     33,
                     4,
                     2},
        boolean_case{
            "intersect_overlapping", op::intersect, {square(0, 0, 2)}, {square(1, 1, 2)}, 1, 1, 4},
        boolean_case{
            "intersect_disjoint", op::intersect, {square(0, 0, 1)}, {square(3, 0, 1)}, 0, 0, -1},
        boolean_case{"intersect_touching_at_an_edge",
                     op::intersect,
                     {square(0, 0, 1)},
                     {square(1, 0, 1)},
                     0,
                     0,
                     -1},
        boolean_case{
            "intersect_contained", op::intersect, {square(0, 0, 4)}, {square(1, 1, 1)}, 1, 1, 4},
        boolean_case{"intersect_two_pieces",
                     op::intersect,
                     {{{0, 0}, {6, 0}, {6, 3}, {4, 3}, {4, 1}, {2, 1}, {2, 3}, {0, 3}}},
                     {square(-1, 2, 8)},
                     2,
                     4,
                     4},
        boolean_case{
            "subtract_overlapping", op::subtract, {square(0, 0, 2)}, {square(1, 1, 2)}, 1, 3, 6},
        boolean_case{"subtract_contained_makes_a_hole",
                     op::subtract,
                     {square(0, 0, 4)},
                     {square(1, 1, 1)},
                     1,
                     15,
                     4,
                     2},
        boolean_case{
            "subtract_everything", op::subtract, {square(1, 1, 1)}, {square(0, 0, 4)}, 0, 0, -1},
        boolean_case{
            "subtract_nothing", op::subtract, {square(0, 0, 1)}, {square(3, 0, 1)}, 1, 1, 4}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(library_test, union_of_crossing_squares_puts_the_crossings_exactly) {
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(run(op::unite, {square(0, 0, 2)}, {square(1, 1, 2)}, out), 0);
  results_t rs = read_results(out);
  ASSERT_EQ(rs.size(), 1u);
  std::vector<std::pair<double, double>> expected = {{0, 0}, {2, 0}, {2, 1}, {3, 1},
                                                     {3, 3}, {1, 3}, {1, 2}, {0, 2}};
  expect_points(rs[0][0], expected);
}

struct relation_case {
  const char* label;
  contour a, b;
  double tolerance;
  int32_t relation;
  int results;
};
void PrintTo(const relation_case& c, std::ostream* o) { *o << c.label; }

class polygon2d_relation : public library_test,
                           public ::testing::WithParamInterface<relation_case> {};

TEST_P(polygon2d_relation, is_reported_with_the_intersection) {
  const relation_case& c = GetParam();
  owned a({c.a}), b({c.b});
  VAArray<Polygon2DData> out(50);
  int32_t relation = -1;
  ASSERT_EQ(IntersectPolygon2DData(a.get(), b.get(), &out, &relation, c.tolerance), 0);
  EXPECT_EQ(relation, c.relation);
  EXPECT_EQ(out.count(), c.results);
}

INSTANTIATE_TEST_SUITE_P(
    cases, polygon2d_relation,
    ::testing::Values(
        relation_case{"apart", square(0, 0, 1), square(2, 0, 1), 1e-5, host::polygons_apart, 0},
        relation_case{"overlap", square(0, 0, 2), square(1, 1, 2), 1e-5, host::polygons_overlap, 1},
        relation_case{"first_inside", square(1, 1, 1), square(0, 0, 4), 1e-5,
                      host::first_inside_second, 1},
        relation_case{"second_inside", square(0, 0, 4), square(1, 1, 1), 1e-5,
                      host::second_inside_first, 1},
        relation_case{"equal", square(0, 0, 1), square(0, 0, 1), 1e-5, host::polygons_equal, 1},
        // A common strip 1e-7 wide is no common area at a tolerance of 1e-5, but is at 1e-9.
        relation_case{"sliver_within_tolerance", square(0, 0, 1), square(1 - 1e-7, 0, 1), 1e-5,
                      host::polygons_apart, 0},
        relation_case{"sliver_beyond_tolerance", square(0, 0, 1), square(1 - 1e-7, 0, 1), 1e-9,
                      host::polygons_overlap, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- arcs

// A 2 x 2 square whose top edge bulges up, half a circle about (1, 2) of radius 1.
const contour dome = {{0, 0}, {2, 0}, {2, 2, pi}, {0, 2}};

// A whole circle of two half arcs.
contour circle(double cx, double cy, double r) { return {{cx + r, cy, pi}, {cx - r, cy, pi}}; }

double distance(const v& p, double cx, double cy) { return std::hypot(p.x - cx, p.y - cy); }

std::vector<v> curved_edges(const contour& c) {
  std::vector<v> out;
  for (const auto& p : c)
    if (p.sweep != 0) out.push_back(p);
  return out;
}

TEST_F(library_test, intersection_cuts_an_arc_at_its_exact_crossing_and_keeps_it_an_arc) {
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(run(op::intersect, {dome}, {{{0.5, -1}, {3, -1}, {3, 4}, {0.5, 4}}}, out), 0);
  results_t rs = read_results(out);
  ASSERT_EQ(rs.size(), 1u);
  const contour& c = rs[0][0];
  ASSERT_EQ(c.size(), 4u);
  auto arcs = curved_edges(c);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].x, 2.0);
  EXPECT_EQ(arcs[0].y, 2.0);
  EXPECT_NEAR(arcs[0].sweep, 2 * pi / 3, 1e-12);
  auto cut = std::find_if(c.begin(), c.end(), [](const v& p) { return p.x == 0.5 && p.y > 2; });
  ASSERT_NE(cut, c.end());
  EXPECT_NEAR(cut->y, 2 + std::sqrt(0.75), 1e-12);
  EXPECT_NEAR(area(c), 3 + pi / 3 + 0.25 * std::sqrt(0.75), 1e-12);
}

TEST_F(library_test, union_of_two_circles_is_two_arcs_meeting_on_both_circles) {
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(run(op::unite, {circle(0, 0, 1)}, {circle(1, 0, 1)}, out), 0);
  results_t rs = read_results(out);
  ASSERT_EQ(rs.size(), 1u);
  const contour& c = rs[0][0];
  EXPECT_EQ(curved_edges(c).size(), c.size()) << "every edge stays curved";
  for (const auto& p : c) {
    double d = std::min(std::fabs(distance(p, 0, 0) - 1), std::fabs(distance(p, 1, 0) - 1));
    EXPECT_LT(d, 1e-12) << p;
  }
  double lens = 2 * std::acos(0.5) - 0.5 * std::sqrt(3.0);
  EXPECT_NEAR(area(c), 2 * pi - lens, 1e-12);
}

TEST_F(library_test, union_with_an_arc_keeps_its_circle) {
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(run(op::unite, {dome}, {square(1.5, 1.5, 2)}, out), 0);
  results_t rs = read_results(out);
  ASSERT_EQ(rs.size(), 1u);
  auto arcs = curved_edges(rs[0][0]);
  ASSERT_EQ(arcs.size(), 1u);
  const contour& c = rs[0][0];
  auto at = std::find_if(c.begin(), c.end(), [](const v& p) { return p.sweep != 0; });
  const v& next = c[(at - c.begin() + 1) % c.size()];
  auto k = circle_of(*at, next, at->sweep);
  EXPECT_NEAR(k.cx, 1, 1e-12);
  EXPECT_NEAR(k.cy, 2, 1e-12);
  EXPECT_NEAR(k.r, 1, 1e-12);
  EXPECT_EQ(next.x, 0.0);
  EXPECT_EQ(next.y, 2.0);
}

// ---------------------------------------------------------------- contour resize

struct resize_case {
  const char* label;
  contours shape;
  int32_t contour;
  double distance;
  int results;
  double area;
};
void PrintTo(const resize_case& c, std::ostream* o) { *o << c.label; }

class polygon2d_resize : public library_test, public ::testing::WithParamInterface<resize_case> {};

TEST_P(polygon2d_resize, gives_the_expected_polygon) {
  const resize_case& c = GetParam();
  owned rec(c.shape);
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(ResizePolygon2DDataContour(rec.get(), c.contour, c.distance, &out), 0);
  results_t rs = read_results(out);
  ASSERT_EQ(int(rs.size()), c.results);
  expect_oriented(rs);
  EXPECT_NEAR(total_area(rs), c.area, 1e-9);
}

const contours framed = {square(0, 0, 10), clockwise(square(4, 4, 2))};

INSTANTIATE_TEST_SUITE_P(
    cases, polygon2d_resize,
    ::testing::Values(resize_case{"grow_square", {square(0, 0, 2)}, 1, 0.5, 1, 9},
                      resize_case{"shrink_square", {square(0, 0, 2)}, 1, -0.5, 1, 1},
                      resize_case{"shrink_to_nothing", {square(0, 0, 2)}, 1, -1.5, 0, 0},
                      resize_case{"zero_distance", {square(0, 0, 2)}, 1, 0, 1, 4},
                      resize_case{"grow_outer_keeps_the_hole", framed, 1, 1, 1, 144 - 4},
                      resize_case{"shrink_outer_into_a_hole",
                                  {square(0, 0, 10), clockwise(square(1, 1, 2))},
                                  1,
                                  -2,
                                  1,
                                  36 - 1},
                      resize_case{"grow_at_a_hole_shrinks_it", framed, 2, 0.5, 1, 100 - 1},
                      resize_case{"grow_circle", {circle(0, 0, 1)}, 1, 0.5, 1, pi * 2.25},
                      resize_case{"shrink_circle", {circle(0, 0, 1)}, 1, -0.25, 1, pi * 0.5625}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(library_test, resize_keeps_square_corners_and_concentric_arcs) {
  owned sq({square(0, 0, 2)});
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(ResizePolygon2DDataContour(sq.get(), 1, 0.5, &out), 0);
  results_t rs = read_results(out);
  ASSERT_EQ(rs.size(), 1u);
  std::vector<std::pair<double, double>> corners = {
      {-0.5, -0.5}, {2.5, -0.5}, {2.5, 2.5}, {-0.5, 2.5}};
  expect_points(rs[0][0], corners);

  owned d({dome});
  VAArray<Polygon2DData> grown(50);
  ASSERT_EQ(ResizePolygon2DDataContour(d.get(), 1, 0.25, &grown), 0);
  rs = read_results(grown);
  ASSERT_EQ(rs.size(), 1u);
  auto arcs = curved_edges(rs[0][0]);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].sweep, pi, 1e-9);
  for (const auto& p : rs[0][0])
    if (p.y > 2 - 1e-12) {
      EXPECT_NEAR(distance(p, 1, 2), 1.25, 1e-9) << p;
    }
}

TEST_F(library_test, resize_of_a_contour_the_polygon_lacks_is_refused) {
  owned rec(framed);
  VAArray<Polygon2DData> out(50);
  EXPECT_EQ(ResizePolygon2DDataContour(rec.get(), 3, 0.5, &out), hostsim::polygon2d::bad_record);
  EXPECT_EQ(ResizePolygon2DDataContour(rec.get(), 0, 0.5, &out), hostsim::polygon2d::bad_record);
  EXPECT_EQ(out.count(), 0);
}

// ---------------------------------------------------------------- edge offset

struct offset_case {
  const char* label;
  contours shape;
  int32_t edge;
  double distance;
  int16_t status;
  contour expected;  // the outer contour, from its first vertex; empty: only the area
  double area;
};
void PrintTo(const offset_case& c, std::ostream* o) { *o << c.label; }

class polygon2d_offset : public library_test, public ::testing::WithParamInterface<offset_case> {};

TEST_P(polygon2d_offset, moves_one_edge) {
  const offset_case& c = GetParam();
  owned rec(c.shape);
  VAArray<Polygon2DData> out(50);
  ASSERT_EQ(OffsetPolygon2DDataEdge(rec.get(), c.edge, c.distance, &out), c.status);
  if (c.status != 0) {
    EXPECT_EQ(out.count(), 0);
    return;
  }
  results_t rs = read_results(out);
  ASSERT_EQ(rs.size(), 1u);
  if (c.area >= 0) {
    EXPECT_NEAR(std::fabs(area(rs[0])), c.area, 1e-12);
  }
  if (c.expected.empty()) return;
  ASSERT_EQ(rs[0][0].size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_NEAR(rs[0][0][i].x, c.expected[i].x, 1e-12) << i;
    EXPECT_NEAR(rs[0][0][i].y, c.expected[i].y, 1e-12) << i;
    EXPECT_NEAR(rs[0][0][i].sweep, c.expected[i].sweep, 1e-12) << i;
  }
}

// The square with a quarter-turn top arc about (1, 1), radius sqrt(2).
const contour cap = {{0, 0}, {2, 0}, {2, 2, pi / 2}, {0, 2}};
double cap_inner_y = 1 + std::sqrt(std::pow(std::sqrt(2.0) - 0.25, 2) - 1);
double cap_side_y = 1 + std::sqrt(2 - 0.5625);

INSTANTIATE_TEST_SUITE_P(
    cases, polygon2d_offset,
    ::testing::Values(
        offset_case{"bottom_into_the_square",
                    {square(0, 0, 2)},
                    1,
                    0.5,
                    0,
                    {{0, 0.5}, {2, 0.5}, {2, 2}, {0, 2}},
                    3},
        offset_case{"bottom_out_of_the_square",
                    {square(0, 0, 2)},
                    1,
                    -0.5,
                    0,
                    {{0, -0.5}, {2, -0.5}, {2, 2}, {0, 2}},
                    5},
        offset_case{"last_edge_of_the_contour",
                    {square(0, 0, 2)},
                    4,
                    0.5,
                    0,
                    {{0.5, 0}, {2, 0}, {2, 2}, {0.5, 2}},
                    3},
        offset_case{
            "clockwise_contour_moves_the_same_way", {clockwise(square(0, 0, 2))}, 4, 0.5, 0, {}, 3},
        offset_case{"slanted_neighbours_follow",
                    {{{0, 0}, {4, 0}, {3, 2}, {1, 2}}},
                    1,
                    1,
                    0,
                    {{0.5, 1}, {3.5, 1}, {3, 2}, {1, 2}},
                    2.5},
        offset_case{"edge_reaching_the_opposite_edge", {square(0, 0, 2)}, 1, 2, 1, {}, 0},
        offset_case{"edge_passing_the_opposite_edge", {square(0, 0, 2)}, 1, 2.5, 1, {}, 0},
        offset_case{"index_of_a_repeated_vertex", {square(0, 0, 2)}, 5, 0.5, 2, {}, 0},
        offset_case{"index_zero", {square(0, 0, 2)}, 0, 0.5, 2, {}, 0},
        offset_case{"hole_edge_into_the_material", framed, 6, 0.5, 0, {}, 100 - 5},
        offset_case{"outline_crossing_a_hole",
                    {square(0, 0, 10), clockwise(square(1, 1, 2))},
                    1,
                    2,
                    1,
                    {},
                    0},
        offset_case{"arc_into_the_material",
                    {cap},
                    3,
                    0.25,
                    0,
                    {{0, 0},
                     {2, 0},
                     {2, cap_inner_y, pi - 2 * std::atan(cap_inner_y - 1)},
                     {0, cap_inner_y}},
                    -1},
        offset_case{"side_next_to_an_arc",
                    {cap},
                    2,
                    0.25,
                    0,
                    {{0, 0},
                     {1.75, 0},
                     {1.75, cap_side_y, 3 * pi / 4 - std::atan2(cap_side_y - 1, 0.75)},
                     {0, 2}},
                    -1}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- faults

TEST_F(library_test, an_injected_fault_answers_its_status_and_gives_nothing) {
  host().inject({"UnifyPolygon2DData", std::nullopt, 2, 7});
  owned a({square(0, 0, 2)}), b({square(1, 1, 2)});
  VAArray<Polygon2DData> first(50), second(50), third(50);
  EXPECT_EQ(UnifyPolygon2DData(a.get(), b.get(), &first), 0);
  EXPECT_EQ(UnifyPolygon2DData(a.get(), b.get(), &second), 7);
  EXPECT_EQ(UnifyPolygon2DData(a.get(), b.get(), &third), 0);
  EXPECT_EQ(first.count(), 1);
  EXPECT_EQ(second.count(), 0);
  EXPECT_EQ(third.count(), 1);
  EXPECT_EQ(hostsim::polygon2d::calls("UnifyPolygon2DData"), 3u);

  host().inject({"", std::nullopt, 0, 1});
  VAArray<Polygon2DData> none(50);
  EXPECT_EQ(ResizePolygon2DDataContour(a.get(), 1, 1, &none), 1);
  EXPECT_EQ(SubstractPolygon2DData(a.get(), b.get(), &none), 1);
  EXPECT_EQ(none.count(), 0);
  host().clear_faults();
  EXPECT_EQ(SubstractPolygon2DData(a.get(), b.get(), &none), 0);
  EXPECT_EQ(hostsim::polygon2d::calls(), 6u);
}

TEST_F(library_test, memory_failure_while_writing_results_gives_nothing_and_leaks_nothing) {
  owned a({square(0, 0, 2)}), b({square(1, 1, 2)});
  for (uint64_t nth = 1; nth <= 3; ++nth) {
    VAArray<Polygon2DData> out(50);
    hostsim::memory::fail_allocation(nth);
    EXPECT_EQ(UnifyPolygon2DData(a.get(), b.get(), &out), hostsim::polygon2d::no_result) << nth;
    EXPECT_EQ(out.count(), 0);
    hostsim::memory::fail_allocation(0);
  }
}

TEST_F(library_test, an_outline_that_crosses_itself_is_refused) {
  owned bow({{{0, 0}, {3, 3}, {3, 0}, {0, 2}}}), sq({square(0, 0, 1)});
  VAArray<Polygon2DData> out(50);
  EXPECT_EQ(UnifyPolygon2DData(bow.get(), sq.get(), &out), hostsim::polygon2d::bad_record);
  EXPECT_EQ(IntersectPolygon2DData(sq.get(), bow.get(), &out, nullptr, 1e-5),
            hostsim::polygon2d::bad_record);
  EXPECT_EQ(UnifyPolygon2DData(sq.get(), sq.get(), nullptr), hostsim::polygon2d::bad_record);
  EXPECT_EQ(out.count(), 0);
}

TEST_F(library_test, the_result_array_releases_its_records) {
  owned a({square(0, 0, 1)}), b({square(3, 0, 1)});
  std::size_t before = hostsim::memory::live().size();
  {
    VAArray<Polygon2DData> out(50);
    ASSERT_EQ(UnifyPolygon2DData(a.get(), b.get(), &out), 0);
    EXPECT_EQ(out.count(), 2);
    EXPECT_EQ(hostsim::memory::live().size(), before + 6);
  }
  EXPECT_EQ(hostsim::memory::live().size(), before);
}

}  // namespace
