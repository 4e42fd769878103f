// The simulated geometry library's record functions: initialising, freeing, the box and the
// orientation of contours.
#include "polygon2d_support.h"

using namespace p2d;
using ::testing::ElementsAre;

namespace {

class polygon2d_record : public library_test {};

TEST_F(polygon2d_record, init_clears_and_free_releases_every_array) {
  Polygon2DData rec = make_record({square(0, 0, 2), {{0.5, 0.5}, {1, 1.5}, {1.5, 0.5}}});
  EXPECT_EQ(hostsim::memory::live().size(), 3u);
  FreePolygon2DData(&rec);
  EXPECT_TRUE(hostsim::memory::live().empty());
  EXPECT_EQ(rec, Polygon2DData{});
  FreePolygon2DData(&rec);  // nothing held any more: nothing released twice
  FreePolygon2DData(nullptr);

  rec.set<host::polygon2d::vertex_count>(7);
  rec.set<host::polygon2d::status>(3);
  InitPolygon2DData(&rec);
  EXPECT_EQ(rec, Polygon2DData{});
}

struct box_case {
  const char* label;
  contours shape;
  double x_min, y_min, x_max, y_max;
};
void PrintTo(const box_case& c, std::ostream* o) { *o << c.label; }

class polygon2d_box : public library_test, public ::testing::WithParamInterface<box_case> {};

TEST_P(polygon2d_box, covers_vertices_and_bulges) {
  const box_case& c = GetParam();
  owned rec(c.shape);
  Box2DData box;
  box.set<host::box2d::x_min>(99);
  GetPolygon2DDataBoundBox(rec.get(), &box);
  EXPECT_NEAR(box.get<host::box2d::x_min>(), c.x_min, 1e-12);
  EXPECT_NEAR(box.get<host::box2d::y_min>(), c.y_min, 1e-12);
  EXPECT_NEAR(box.get<host::box2d::x_max>(), c.x_max, 1e-12);
  EXPECT_NEAR(box.get<host::box2d::y_max>(), c.y_max, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    cases, polygon2d_box,
    ::testing::Values(
        box_case{"square", {square(1, 2, 3)}, 1, 2, 4, 5},
        // Top edge (2,2) -> (0,2) turning counterclockwise half a turn about (1,2): bulges up.
        box_case{"half_circle_top", {{{0, 0}, {2, 0}, {2, 2, pi}, {0, 2}}}, 0, 0, 2, 3},
        // The same edge turning the other way bulges down into the square: the box stays.
        box_case{"half_circle_inward", {{{0, 0}, {2, 0}, {2, 2, -pi}, {0, 2}}}, 0, 0, 2, 2},
        // A quarter arc from (1,0) to (0,1) about the origin passes no axis point but its ends.
        box_case{"quarter_arc", {{{0, 0}, {1, 0, pi / 2}, {0, 1}}}, 0, 0, 1, 1},
        box_case{"empty_record", {}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(polygon2d_record, orient_turns_a_clockwise_outer_contour_and_keeps_its_first_vertex) {
  // Clockwise square whose third edge (2,2) -> (2,0) bulges outward, toward +x.
  owned rec({{{0, 0}, {0, 2}, {2, 2, -0.5}, {2, 0}}});
  bool reversed = false;
  int32_t count = -1;
  HostHandle old = nullptr;
  ASSERT_EQ(OrientPolygon2DData(rec.get(), &reversed, &count, &old), 0);
  EXPECT_TRUE(reversed);
  EXPECT_EQ(count, 1);
  contours cs = contours_of(rec.rec);
  ASSERT_EQ(cs.size(), 1u);
  // (0,0) stays first; the arc now runs (2,0) -> (2,2) with the opposite sweep.
  EXPECT_THAT(cs[0], ElementsAre(::testing::Field(&v::x, 0.0), ::testing::Field(&v::x, 2.0),
                                 ::testing::Field(&v::x, 2.0), ::testing::Field(&v::x, 0.0)));
  EXPECT_EQ(cs[0][1].y, 0.0);
  EXPECT_EQ(cs[0][1].sweep, 0.5);
  EXPECT_EQ(cs[0][2].sweep, 0.0);
  EXPECT_GT(area(cs[0]), 0);
  ASSERT_NE(old, nullptr);
  std::vector<int32_t> map(6);
  std::memcpy(map.data(), *old, sizeof(int32_t) * 6);
  EXPECT_THAT(map, ElementsAre(0, 1, 4, 3, 2, 5));
  BMKillHandle(&old);
}

TEST_F(polygon2d_record, orient_makes_holes_clockwise_and_keeps_arcs_in_ascending_order) {
  contour outer = square(0, 0, 10);
  outer[0].sweep = -0.1;  // bottom edge bulging inward, stays as it is
  contour hole = {{2, 2, 0.4}, {4, 2}, {4, 4, 0.2}, {2, 4}};  // counterclockwise
  owned rec({outer, hole});
  ASSERT_EQ(OrientPolygon2DData(rec.get(), nullptr, nullptr, nullptr), 0);
  contours cs = contours_of(rec.rec);
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_GT(area(cs[0]), 0);
  EXPECT_LT(area(cs[1]), 0);
  EXPECT_EQ(cs[0][0].sweep, -0.1);
  auto arcs = arcs_of(rec.rec);
  ASSERT_EQ(arcs.size(), 3u);
  for (std::size_t k = 1; k < arcs.size(); ++k) EXPECT_LT(arcs[k - 1].begin, arcs[k].begin);
  for (const auto& a : arcs) EXPECT_EQ(a.end, a.begin + 1);
  // The hole (2,2) (2,4) (4,4) (4,2): the edges (2,4)->(4,4) and (4,2)->(2,2) carry -0.2, -0.4.
  EXPECT_EQ(cs[1][1].sweep, -0.2);
  EXPECT_EQ(cs[1][3].sweep, -0.4);
  EXPECT_NEAR(area(cs), 100 - 4, 2);  // the bulges change the area a little, no more
}

TEST_F(polygon2d_record, orient_leaves_an_oriented_record_alone) {
  owned rec({square(0, 0, 1)});
  Polygon2DData before = rec.rec;
  std::vector<char> bytes(*rec.rec.get<host::polygon2d::vertices>(),
                          *rec.rec.get<host::polygon2d::vertices>() + 16 * 6);
  bool reversed = true;
  int32_t count = -1;
  EXPECT_EQ(OrientPolygon2DData(rec.get(), &reversed, &count, nullptr), 0);
  EXPECT_FALSE(reversed);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(rec.rec, before);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), *rec.rec.get<host::polygon2d::vertices>()));
}

struct malformed_case {
  const char* label;
  void (*spoil)(Polygon2DData&);
};
void PrintTo(const malformed_case& c, std::ostream* o) { *o << c.label; }

class polygon2d_malformed : public library_test,
                            public ::testing::WithParamInterface<malformed_case> {};

TEST_P(polygon2d_malformed, is_refused_by_every_operation) {
  owned rec({{{0, 0, 0.5}, {2, 0}, {2, 2}, {0, 2}}});
  GetParam().spoil(rec.rec);
  owned other({square(1, 1, 2)});
  EXPECT_NE(OrientPolygon2DData(rec.get(), nullptr, nullptr, nullptr), 0);
  VAArray<Polygon2DData> results(50);
  EXPECT_NE(UnifyPolygon2DData(rec.get(), other.get(), &results), 0);
  EXPECT_NE(IntersectPolygon2DData(other.get(), rec.get(), &results, nullptr, 1e-5), 0);
  EXPECT_NE(SubstractPolygon2DData(rec.get(), other.get(), &results), 0);
  EXPECT_NE(ResizePolygon2DDataContour(rec.get(), 1, 0.1, &results), 0);
  EXPECT_NE(OffsetPolygon2DDataEdge(rec.get(), 1, 0.1, &results), 0);
  EXPECT_EQ(results.count(), 0);
  Box2DData box;
  GetPolygon2DDataBoundBox(rec.get(), &box);
  EXPECT_EQ(box, Box2DData{});
}

void write_end(Polygon2DData& r, int32_t c, int32_t value) {
  std::memcpy(*r.get<host::polygon2d::contour_ends>() + 4 * c, &value, 4);
}
void write_arc_end(Polygon2DData& r, int32_t value) {
  auto* a = reinterpret_cast<unsigned char*>(*r.get<host::polygon2d::arcs>()) + 16;
  host::write<host::polygon2d_arc::end>(a, value);
}
void write_arc(Polygon2DData& r, int32_t begin) {
  auto* a = reinterpret_cast<unsigned char*>(*r.get<host::polygon2d::arcs>()) + 16;
  host::write<host::polygon2d_arc::begin>(a, begin);
  host::write<host::polygon2d_arc::end>(a, begin + 1);
}

INSTANTIATE_TEST_SUITE_P(
    cases, polygon2d_malformed,
    ::testing::Values(
        malformed_case{"contour_end_beyond_the_vertices",
                       [](Polygon2DData& r) { write_end(r, 1, 9); }},
        malformed_case{"contour_of_one_entry", [](Polygon2DData& r) { write_end(r, 1, 1); }},
        malformed_case{"vertex_count_beyond_the_array",
                       [](Polygon2DData& r) { r.set<host::polygon2d::vertex_count>(40); }},
        malformed_case{"arc_that_is_no_edge", [](Polygon2DData& r) { write_arc_end(r, 3); }},
        // The contour closes on vertex 4; the arc would start on that repeat.
        malformed_case{"arc_from_the_closing_repeat",
                       [](Polygon2DData& r) {
                         write_end(r, 1, 4);
                         write_arc(r, 4);
                       }},
        malformed_case{"arc_count_beyond_the_array",
                       [](Polygon2DData& r) { r.set<host::polygon2d::arc_count>(5); }},
        malformed_case{"negative_count",
                       [](Polygon2DData& r) { r.set<host::polygon2d::contour_count>(-1); }}),
    [](const auto& info) { return std::string(info.param.label); });

// Vertices past the last contour end lie in no contour: an arc there is read and dropped, and the
// record answers as it does without it.
TEST_F(polygon2d_record, an_arc_past_the_last_contour_is_dropped) {
  // Both close their contour on vertex 4: the triangle of the first three; 5 and 6 lie past it.
  owned with({{{0, 0}, {2, 0}, {2, 2, 0.5}, {0, 2}, {-1, 1}}}),
      without({{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {-1, 1}}});
  for (owned* r : {&with, &without}) write_end(r->rec, 1, 4);
  write_arc(with.rec, 5);
  Box2DData a, b;
  GetPolygon2DDataBoundBox(with.get(), &a);
  GetPolygon2DDataBoundBox(without.get(), &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.get<host::box2d::y_max>(), 2);
  EXPECT_EQ(OrientPolygon2DData(with.get(), nullptr, nullptr, nullptr), 0);
  VAArray<Polygon2DData> results(50);
  EXPECT_EQ(UnifyPolygon2DData(with.get(), without.get(), &results), 0);
  EXPECT_EQ(results.count(), 1);
}

}  // namespace
