// Polygons and the host's geometry library: the record they convert to and from, the wrapped
// operations through the simulated library, the full validity check and the collection merge.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "framework/geometry/polygon_host.h"
#include "hostsim/core/memory.h"
#include "hostsim/geometry/polygon2d.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr double pi = std::numbers::pi;

Archi_polygon polygon(const std::vector<Archi_point>& points, bool is_hole = false) {
  Archi_polygon p(is_hole, 5);
  p.add_vertices(points);
  return p;
}

// Counterclockwise, as the host orients an outer contour.
Archi_polygon square(double x0, double y0, double side) {
  return polygon({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}});
}

Archi_polygon with_hole(Archi_polygon outer, const std::vector<Archi_point>& hole) {
  outer.add_hole(std::make_unique<Archi_polygon>(polygon(hole, true)));
  return outer;
}

// A clockwise triangle, as the host orients a hole.
const std::vector<Archi_point> triangle = {{1, 1, 0}, {1.5, 3, 0}, {3, 1, 0}};

std::vector<std::pair<double, double>> xy(const Archi_polygon& p) {
  std::vector<std::pair<double, double>> out;
  for (int32_t i = 0; i < p.vertex_count(); ++i)
    out.emplace_back(p.get_vertex(i).x(), p.get_vertex(i).y());
  return out;
}

std::vector<double> sweeps(const Archi_polygon& p) {
  std::vector<double> out;
  for (int32_t i = 0; i < p.vertex_count(); ++i) out.push_back(p.get_vertex(i).angle());
  return out;
}

struct record_view {
  const Polygon2DData& r;
  int32_t count(int which) const {
    namespace pd = host::polygon2d;
    return which == 0   ? r.get<pd::vertex_count>()
           : which == 1 ? r.get<pd::contour_count>()
                        : r.get<pd::arc_count>();
  }
  std::pair<double, double> vertex(int32_t i) const {
    double xy[2];
    std::memcpy(xy, *r.get<host::polygon2d::vertices>() + 16 * i, 16);
    return {xy[0], xy[1]};
  }
  int32_t end(int32_t c) const {
    int32_t e;
    std::memcpy(&e, *r.get<host::polygon2d::contour_ends>() + 4 * c, 4);
    return e;
  }
  std::tuple<int32_t, int32_t, double> arc(int32_t k) const {
    auto* a = reinterpret_cast<const unsigned char*>(*r.get<host::polygon2d::arcs>()) + 16 * k;
    namespace pa = host::polygon2d_arc;
    return {host::read<pa::begin>(a), host::read<pa::end>(a), host::read<pa::angle>(a)};
  }
};

// A fresh simulated host (its memory and geometry library); nothing may stay allocated.
class polygon_host : public testkit::bare_host_fixture {
 protected:
  void TearDown() override {
    EXPECT_THAT(hostsim::memory::live(), ::testing::IsEmpty()) << "host memory left live";
    bare_host_fixture::TearDown();
  }
};

// ---------------------------------------------------------------- the record

TEST_F(polygon_host, square_converts_to_one_closed_contour) {
  Polygon2DData d = square(0, 0, 2).to_polygon_data();
  record_view r{d};
  EXPECT_EQ(r.count(0), 5);
  EXPECT_EQ(r.count(1), 1);
  EXPECT_EQ(r.count(2), 0);
  EXPECT_EQ(r.end(0), 0);
  EXPECT_EQ(r.end(1), 5);
  EXPECT_EQ(r.vertex(0), std::pair(0.0, 0.0));
  EXPECT_EQ(r.vertex(2), std::pair(2.0, 0.0));
  EXPECT_EQ(r.vertex(5), r.vertex(1));
  EXPECT_EQ(d.get<host::polygon2d::status>() & 3, host::polygon2d::status_box_valid);
  Box2DData box = d.box();
  EXPECT_EQ(box.get<host::box2d::x_max>(), 2);
  EXPECT_EQ(box.get<host::box2d::y_max>(), 2);
  // The arrays are sized as the conversion allocates them.
  EXPECT_EQ(BMGetHandleSize(d.get<host::polygon2d::vertices>()), 16 * (4 + 0 + 2));
  EXPECT_EQ(BMGetHandleSize(d.get<host::polygon2d::arcs>()), 16);
  EXPECT_EQ(BMGetHandleSize(d.get<host::polygon2d::contour_ends>()), 4 * 2);
  FreePolygon2DData(&d);
}

TEST_F(polygon_host, square_with_a_triangular_hole_converts_to_two_contours) {
  Polygon2DData d = with_hole(square(0, 0, 4), triangle).to_polygon_data();
  record_view r{d};
  EXPECT_EQ(r.count(0), 9);
  EXPECT_EQ(r.count(1), 2);
  EXPECT_EQ(r.end(1), 5);
  EXPECT_EQ(r.end(2), 9);
  EXPECT_EQ(r.vertex(6), std::pair(1.0, 1.0));
  EXPECT_EQ(r.vertex(9), r.vertex(6));
  EXPECT_EQ(BMGetHandleSize(d.get<host::polygon2d::vertices>()), 16 * (7 + 1 + 2));
  FreePolygon2DData(&d);
}

TEST_F(polygon_host, curved_edge_converts_to_its_arc_record) {
  Archi_polygon p = square(0, 0, 2);
  p.get_vertex(2).set_angle(0.75);  // edge 2: (2,2) -> (0,2)
  Polygon2DData d = p.to_polygon_data();
  record_view r{d};
  ASSERT_EQ(r.count(2), 1);
  EXPECT_EQ(r.arc(1), std::make_tuple(3, 4, 0.75));
  EXPECT_EQ(r.arc(0), std::make_tuple(0, 0, 0.0));
  FreePolygon2DData(&d);
}

TEST_F(polygon_host, the_host_orients_the_record_but_not_the_polygon) {
  // Clockwise outer contour with a counterclockwise hole: the host turns both.
  Archi_polygon p = with_hole(polygon({{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}),
                              {{1, 1, 0}, {3, 1, 0}, {1.5, 3, 0}});
  p.get_vertex(1).set_angle(-0.5);  // (0,4) -> (4,4)
  Polygon2DData d = p.to_polygon_data();
  record_view r{d};
  EXPECT_EQ(r.vertex(2), std::pair(4.0, 0.0));
  EXPECT_EQ(r.arc(1), std::make_tuple(3, 4, 0.5));  // now (4,4) -> (0,4)
  EXPECT_EQ(r.vertex(7), std::pair(1.5, 3.0));
  EXPECT_EQ(p.get_vertex(1).x(), 0);
  FreePolygon2DData(&d);
}

TEST_F(polygon_host, round_trip_keeps_vertices_and_sweeps) {
  Archi_polygon p = with_hole(square(0, 0, 4), triangle);
  p.get_vertex(0).set_angle(-0.3);
  p.get_vertex(3).set_angle(1.2);
  p.get_hole(1).get_vertex(1).set_angle(0.4);
  Polygon2DData d = p.to_polygon_data();
  Archi_polygon back(d);
  FreePolygon2DData(&d);
  EXPECT_FALSE(back.is_hole());
  EXPECT_EQ(xy(back), xy(p));
  EXPECT_EQ(sweeps(back), sweeps(p));
  ASSERT_EQ(back.hole_count(), 1);
  EXPECT_TRUE(back.get_hole(1).is_hole());
  EXPECT_EQ(xy(back.get_hole(1)), xy(p.get_hole(1)));
  EXPECT_EQ(sweeps(back.get_hole(1)), sweeps(p.get_hole(1)));
  EXPECT_EQ(back.get_vertex(0).z(), 0);
}

TEST_F(polygon_host, reading_back_drops_a_repeated_vertex) {
  // Vertices 1 and 2 coincide at 6 digits: the second is dropped, its arc with it.
  Archi_polygon p = polygon({{0, 0, 0}, {1e-8, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  p.get_vertex(1).set_angle(0.2);
  Polygon2DData d = p.to_polygon_data();
  Archi_polygon back(d);
  FreePolygon2DData(&d);
  EXPECT_EQ(xy(back), (std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 2}}));
  EXPECT_EQ(sweeps(back), (std::vector<double>{0, 0, 0}));
}

TEST_F(polygon_host, an_empty_polygon_converts_to_an_empty_record) {
  Polygon2DData d = Archi_polygon().to_polygon_data();
  EXPECT_EQ(d.get<host::polygon2d::contour_count>(), 0);
  EXPECT_EQ(d.get<host::polygon2d::vertex_count>(), 0);
  Archi_polygon back(d);
  FreePolygon2DData(&d);
  EXPECT_FALSE(back.not_empty());
}

TEST_F(polygon_host, host_vertex_index_counts_the_repeats) {
  Archi_polygon p = with_hole(square(0, 0, 4), triangle);
  EXPECT_EQ(p.host_vertex_index(0), 1);
  EXPECT_EQ(p.host_vertex_index(3), 4);
  EXPECT_EQ(p.host_vertex_index(4), 6);
  EXPECT_EQ(p.host_vertex_index(6), 8);
  EXPECT_EQ(p.host_vertex_index(7), 10);  // beyond the last hole
  // Each index names the edge's start in the record.
  Polygon2DData d = p.to_polygon_data();
  record_view r{d};
  EXPECT_EQ(r.vertex(p.host_vertex_index(5)), std::pair(1.5, 3.0));
  FreePolygon2DData(&d);
}

TEST_F(polygon_host, memory_failure_while_converting_raises_and_leaks_nothing) {
  Archi_polygon p = square(0, 0, 1);
  for (uint64_t nth = 1; nth <= 3; ++nth) {
    hostsim::memory::fail_allocation(nth);
    EXPECT_THROW(p.to_polygon_data(), host::out_of_memory) << nth;
    hostsim::memory::fail_allocation(0);
  }
}

// ---------------------------------------------------------------- the wrapped operations

TEST_F(polygon_host, intersection_of_disjoint_squares_is_false_and_empties_the_collection) {
  Archi_poly_collection out(square(9, 9, 1));
  EXPECT_FALSE(square(0, 0, 1).intersect(square(3, 0, 1), out));
  EXPECT_EQ(out.count(), 0);
  EXPECT_TRUE(square(0, 0, 2).intersect(square(1, 1, 2), out));
  ASSERT_EQ(out.count(), 1);
  EXPECT_DOUBLE_EQ(out[0]->area(), 1);
}

TEST_F(polygon_host, difference_of_a_contained_square_leaves_a_hole) {
  Archi_poly_collection out;
  EXPECT_TRUE(square(0, 0, 4).subtract(square(1, 1, 1), out));
  ASSERT_EQ(out.count(), 1);
  EXPECT_EQ(out[0]->hole_count(), 1);
  EXPECT_DOUBLE_EQ(out[0]->area(-1), 15);
  EXPECT_FALSE(square(1, 1, 1).subtract(square(0, 0, 4), out));
  EXPECT_EQ(out.count(), 0);
}

TEST_F(polygon_host, resize_grows_and_shrinks_the_outer_contour) {
  Archi_polygon out = square(7, 7, 1);
  EXPECT_TRUE(square(0, 0, 2).resize_contour(0.5, out));
  EXPECT_DOUBLE_EQ(out.area(), 9);
  EXPECT_EQ(out.vertex_count(), 4);
  EXPECT_FALSE(square(0, 0, 2).resize_contour(-1.5, out));
  EXPECT_FALSE(out.not_empty());
  EXPECT_FALSE(out.is_hole());
}

TEST_F(polygon_host, shrink_and_regrow_takes_off_a_narrow_strip) {
  // A 4 x 4 square with a strip 0.2 wide and 3 long on its right.
  Archi_polygon p = polygon(
      {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {7, 1, 0}, {7, 1.2, 0}, {4, 1.2, 0}, {4, 4, 0}, {0, 4, 0}});
  Archi_polygon out;
  ASSERT_TRUE(p.shrink_and_regrow(0.25, out));
  EXPECT_NEAR(out.area(), 16, 1e-9);
  EXPECT_EQ(out.vertex_count(), 4);
  EXPECT_FALSE(square(0, 0, 1).shrink_and_regrow(0.6, out));
}

TEST_F(polygon_host, edge_offset_moves_an_outer_edge_outward) {
  for (bool clockwise : {false, true}) {
    Archi_polygon p =
        clockwise ? polygon({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}) : square(0, 0, 2);
    // Edge 0 is the bottom of the counterclockwise square, the left side of the other.
    Archi_polygon out;
    ASSERT_TRUE(p.offset_edge(0, 0.5, out)) << clockwise;
    EXPECT_DOUBLE_EQ(out.area(), 5) << clockwise;
    EXPECT_EQ(out.bounding_box().min_corner(),
              clockwise ? Archi_point(-0.5, 0, 0) : Archi_point(0, -0.5, 0));
    ASSERT_TRUE(p.offset_edge(0, -0.5, out));
    EXPECT_DOUBLE_EQ(out.area(), 3);
    // Moved onto the opposite edge the square turns over: nothing.
    EXPECT_FALSE(p.offset_edge(0, -2, out));
  }
}

TEST_F(polygon_host, union_of_overlapping_squares_loses_collinear_vertices) {
  // The second square's right edge holds an extra vertex on a straight line.
  Archi_polygon b = polygon({{1, 1, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {1, 3, 0}});
  Archi_polygon out;
  ASSERT_TRUE(square(0, 0, 2).unify(b, out));
  EXPECT_EQ(out.vertex_count(), 8);
  EXPECT_DOUBLE_EQ(out.area(), 7);
}

TEST_F(polygon_host, union_without_a_polygon_answers_false_and_leaves_out_alone) {
  Archi_polygon line = polygon({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
  Archi_polygon out = square(5, 5, 1);
  EXPECT_FALSE(line.unify(line, out));
  EXPECT_EQ(xy(out), xy(square(5, 5, 1)));

  host().inject({"UnifyPolygon2DData", std::nullopt, 0, 1});
  EXPECT_FALSE(square(0, 0, 2).unify(square(1, 1, 2), out));
  EXPECT_EQ(xy(out), xy(square(5, 5, 1)));
}

// ---------------------------------------------------------------- validity

struct valid_case {
  const char* label;
  Archi_polygon p;
  bool valid;
};
void PrintTo(const valid_case& c, std::ostream* o) { *o << c.label; }

class polygon_validity : public polygon_host, public ::testing::WithParamInterface<valid_case> {};

TEST_P(polygon_validity, full_check) {
  EXPECT_EQ(GetParam().p.is_valid(true), GetParam().valid);
  EXPECT_TRUE(GetParam().p.is_valid(false));
}

Archi_polygon with_holes(Archi_polygon outer, const std::vector<std::vector<Archi_point>>& holes) {
  for (const auto& h : holes) outer = with_hole(outer, h);
  return outer;
}

Archi_polygon raised(Archi_polygon p, double z) {
  p.set_z(z);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    cases, polygon_validity,
    ::testing::Values(
        valid_case{"square", square(0, 0, 10), true},
        valid_case{"bow_tie", polygon({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), false},
        valid_case{"hole_strictly_inside", with_hole(square(0, 0, 10), {{2, 2, 0}, {2, 4, 0}, {4, 4, 0}}), true},
        valid_case{"two_holes_apart",
                   with_holes(square(0, 0, 10), {{{2, 2, 0}, {2, 4, 0}, {4, 4, 0}}, {{6, 6, 0}, {6, 8, 0}, {8, 8, 0}}}),
                   true},
        valid_case{"two_overlapping_holes",
                   with_holes(square(0, 0, 10), {{{2, 2, 0}, {2, 5, 0}, {5, 5, 0}, {5, 2, 0}},
                                                 {{4, 4, 0}, {4, 7, 0}, {7, 7, 0}, {7, 4, 0}}}),
                   false},
        valid_case{"hole_crossing_the_first_edge", with_hole(square(0, 0, 10), {{4, -1, 0}, {5, 2, 0}, {6, -1, 0}}), false},
        // The last outer edge runs (0,10) -> (0,0).
        valid_case{"hole_crossing_only_the_last_edge",
                   with_hole(square(0, 0, 10), {{-1, 4, 0}, {-1, 6, 0}, {2, 5, 0}}), false},
        valid_case{"square_above_the_plan", raised(square(0, 0, 10), 3), true},
        valid_case{"arc_crossing_the_opposite_edge",
                   [] {
                       // A 2 x 0.5 strip whose bottom bulges in by 0.85, through the top edge.
                       Archi_polygon p = polygon({{0, 0, 0}, {2, 0, 0}, {2, 0.5, 0}, {0, 0.5, 0}});
                       p.get_vertex(0).set_angle(-pi * 0.9);
                       return p;
                   }(),
                   false},
        // An arc that sweeps round the rest of the outline without crossing it.
        valid_case{"arc_around_the_other_edges",
                   [] {
                       Archi_polygon p = square(0, 0, 2);
                       p.get_vertex(0).set_angle(-pi * 1.6);
                       return p;
                   }(),
                   true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(polygon_host, validity_without_the_full_check_only_asks_for_a_vertex) {
  EXPECT_FALSE(Archi_polygon().is_valid(false));
  EXPECT_TRUE(polygon({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}).is_valid(false));
}

// ---------------------------------------------------------------- the collection merge

struct merge_case {
  const char* label;
  std::vector<Archi_polygon> in;
  std::vector<double> areas;  // of the polygons left, in order
};
void PrintTo(const merge_case& c, std::ostream* o) { *o << c.label; }

class collection_merge : public polygon_host, public ::testing::WithParamInterface<merge_case> {};

TEST_P(collection_merge, unites_what_the_head_overlaps) {
  Archi_poly_collection c(GetParam().in);
  c.merge();
  std::vector<double> areas;
  for (int32_t i = 0; i < c.count(); ++i) areas.push_back(c[i]->area());
  ASSERT_EQ(areas.size(), GetParam().areas.size());
  for (std::size_t i = 0; i < areas.size(); ++i)
    EXPECT_NEAR(areas[i], GetParam().areas[i], 1e-9) << i;
}

INSTANTIATE_TEST_SUITE_P(
    cases, collection_merge,
    ::testing::Values(
        merge_case{"empty", {}, {}}, merge_case{"one_polygon", {square(0, 0, 1)}, {1}},
        merge_case{"small_square_inside", {square(0, 0, 4), square(1, 1, 1)}, {16}},
        merge_case{"small_square_first", {square(1, 1, 1), square(0, 0, 4)}, {16}},
        merge_case{"disjoint_first_moves_to_the_end", {square(0, 0, 1), square(3, 0, 2)}, {4, 1}},
        merge_case{"overlapping_by_half", {square(0, 0, 2), square(1, 0, 2)}, {6}},
        merge_case{"chain_through_several_passes",
                   {square(0, 0, 2), square(1, 0, 2), square(2, 0, 2)},
                   {8}},
        // Only B and C overlap: the head A unites nothing, so the single pass ends the merge.
        merge_case{"overlap_the_head_does_not_see",
                   {square(0, 0, 1), square(5, 0, 2), square(6, 0, 2)},
                   {4, 4, 1}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(polygon_host, merge_keeps_both_polygons_when_the_host_cannot_unite_them) {
  host().inject({"UnifyPolygon2DData", std::nullopt, 0, 1});
  Archi_poly_collection c(std::vector<Archi_polygon>{square(0, 0, 2), square(1, 1, 2)});
  c.merge();
  ASSERT_EQ(c.count(), 2);
  EXPECT_EQ(xy(*c[0]), xy(square(1, 1, 2)));
  EXPECT_EQ(xy(*c[1]), xy(square(0, 0, 2)));
  EXPECT_EQ(hostsim::polygon2d::calls("UnifyPolygon2DData"), 1u);
}

TEST_F(polygon_host, merge_keeps_an_arc_of_the_union) {
  Archi_polygon dome = square(0, 0, 2);
  dome.get_vertex(2).set_angle(pi);  // the top bulges up, half a circle about (1, 2)
  Archi_poly_collection c(std::vector<Archi_polygon>{dome, square(1.5, -1, 2)});
  c.merge();
  ASSERT_EQ(c.count(), 1);
  EXPECT_EQ(c[0]->arc_count(), 1);
  double expected = 4 + pi / 2 + 4 - 0.5;
  EXPECT_NEAR(c[0]->area(), expected, 1e-9);
}

}  // namespace
