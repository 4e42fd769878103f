// Where a wall's covered face ends and where other walls meet it, over walls joined in the
// simulated host: free-standing, L corners to either side, T junctions, crossings, a joining wall
// touching the face at one vertex, and the junctions trimmed to the face.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "Src/coverings/wall/face_ends.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/forwarders.h"
#include "host/wall_records.h"
#include "host/wall_relation_records.h"
#include "hostsim/core/faults.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"
#include "kit/joined_walls.h"

namespace {

using namespace coverings;
namespace wl = host::wall;

using wall_spec = testkit::joined_wall_spec;

struct face_ends {
  int32_t answer = 0;
  plan_point begin, end;
  double offset = 0;
  junction_record face;
  std::vector<junction_record> junctions;
};

class face_ends_test : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    ASSERT_TRUE(open_wall_tables());
  }
  void TearDown() override {
    close_wall_tables();
    element_fixture::TearDown();
  }

  host::guid wall(const wall_spec& s) { return testkit::add_joined_wall(store(), s); }

  // The ends and junctions of the wall's face on the side the flag names, as the rebuild finds
  // them.
  face_ends ends(const host::guid& g, bool side_flag = true) {
    face_ends out;
    wall_tables().junctions.count = 0;
    host::element_record w;
    wall_connections joins;
    EXPECT_EQ(read_joined_wall(g, w, joins), 0);
    const side_line line = covering_side_line(side_flag, w);
    out.begin = line.begin;
    out.end = line.end;
    out.answer = face_end_angles(w, joins, line.direction, line.side != 0, out.begin, out.end,
                                 line.centre, line.r1, out.offset);
    if (out.answer != 0) return out;
    const int32_t collected = collect_junctions(joins, out.begin, out.end, line.begin, line.end,
                                                line.centre, line.r1, line.side != 0);
    EXPECT_EQ(collected, 0);
    const junction_table& t = wall_tables().junctions;
    out.face = *t.at(0);
    for (int32_t i = 1; i <= t.count; ++i) out.junctions.push_back(*t.at(i));
    return out;
  }
};

TEST_F(face_ends_test, ends_of_free_standing_and_cornered_faces) {
  struct row {
    const char* name;
    std::vector<wall_spec> others;  // joined to the wall (0, 0) - (5, 0)
    bool side_flag;
    double begin_x, end_x, offset, begin_angle, end_angle;
  };
  const row rows[] = {
      {"free standing", {}, true, 0, 5, 0, 90, 90},
      // The corner wall leaves the begin on the face's side (-y): half of 90.
      // The corner wall covers the face's first 0.3 (its thickness).
      {"L to the face's side", {{0, 0, 0, -5}}, true, 0.3, 5, 0.3, 45, 90},
      // It leaves on the wall's own side: half of 360 - 90.
      // The face runs on to the outer corner, before the untrimmed begin.
      {"L away from the face", {{0, 0, 0, 5}}, true, -0.3, 5, -0.3, 135, 90},
      {"L at the end, away from the face", {{5, 0, 5, 5}}, true, 0, 5, 0, 90, 45},
      {"L at the end, to the face's side", {{5, 0, 5, -5}}, true, 0, 5, 0, 90, 135},
  };
  double ox = 0;  // each row's walls far from the others
  for (const row& r : rows) {
    ox += 100;
    const host::guid g = wall({ox, 0, ox + 5, 0});
    for (const wall_spec& o : r.others) wall({ox + o.x1, o.y1, ox + o.x2, o.y2});
    const face_ends e = ends(g, r.side_flag);
    ASSERT_EQ(e.answer, 0) << r.name;
    EXPECT_NEAR(e.begin.x - ox, r.begin_x, 1e-9) << r.name;
    EXPECT_NEAR(e.end.x - ox, r.end_x, 1e-9) << r.name;
    EXPECT_NEAR(e.offset, r.offset, 1e-9) << r.name;
    EXPECT_NEAR(e.face.begin_angle, r.begin_angle, 1e-9) << r.name;
    EXPECT_NEAR(e.face.end_angle, r.end_angle, 1e-9) << r.name;
    EXPECT_EQ(e.face.bottom, 0);
    EXPECT_EQ(e.face.top, 3);
    EXPECT_THAT(e.junctions, ::testing::IsEmpty()) << r.name;
  }
}

// The wall (0, 0) - (5, 0) of each case lies at x + 100 per case, clear of the others.
TEST_F(face_ends_test, walls_that_join_or_cross_the_face_add_junctions) {
  struct row {
    const char* name;
    std::vector<wall_spec> others;
    // s of the first and last point, the angles there, bottom and top, per junction.
    std::vector<std::array<double, 6>> expected;
  };
  const row rows[] = {
      // Its end stands on the face: its two sides meet the face square, so 90 + 90 / 2 and
      // 90 / 2; its own bottom and top.
      {"T junction", {{2, -4, 2, 0, 0, 0.5, 2}}, {{1.7, 2, 135, 45, 0.5, 2.5}}},
      // Its outline meets the face at one vertex only: no junction, the others stay, in either
      // order.
      {"one vertex first", {{-2, -4, 4, 0}, {2, -4, 2, 0}}, {{1.7, 2, 135, 45, 0, 3}}},
      {"one vertex last", {{2, -4, 2, 0}, {-2, -4, 4, 0}}, {{1.7, 2, 135, 45, 0, 3}}},
      // A wall bent by no more than 1e-6 is a straight one: one vertex still gives no junction.
      {"one vertex of a wall bent by 1e-6", {{-2, -4, 4, 0, 1e-6}}, {}},
      {"crossing", {{3, -2, 3, 2}}, {{2.7, 3, 135, 45, 0, 3}}},
      {"T and crossing",
       {{1, -4, 1, 0}, {3, -2, 3, 2}},
       {{0.7, 1, 135, 45, 0, 3}, {2.7, 3, 135, 45, 0, 3}}},
  };
  double ox = 0;
  for (const row& r : rows) {
    ox += 100;
    const host::guid g = wall({ox, 0, ox + 5, 0});
    for (wall_spec o : r.others) {
      o.x1 += ox;
      o.x2 += ox;
      wall(o);
    }
    const face_ends e = ends(g);
    ASSERT_EQ(e.answer, 0) << r.name;
    ASSERT_EQ(e.junctions.size(), r.expected.size()) << r.name;
    for (std::size_t i = 0; i < r.expected.size(); ++i) {
      const junction_record& j = e.junctions[i];
      const auto& x = r.expected[i];
      EXPECT_NEAR(j.first_x, x[0], 1e-9) << r.name << " " << i;
      EXPECT_NEAR(j.second_x, x[1], 1e-9) << r.name << " " << i;
      EXPECT_NEAR(j.begin_angle, x[2], 1e-9) << r.name << " " << i;
      EXPECT_NEAR(j.end_angle, x[3], 1e-9) << r.name << " " << i;
      EXPECT_EQ(j.bottom, x[4]) << r.name << " " << i;
      EXPECT_EQ(j.top, x[5]) << r.name << " " << i;
      EXPECT_EQ(j.state, junction_state) << r.name << " " << i;
    }
  }
}

TEST_F(face_ends_test, a_wall_that_cannot_be_read_drops_only_its_own_junction) {
  const host::guid g = wall({0, 0, 5, 0});
  const host::guid t = wall({2, -4, 2, 0});
  host::element_record w;
  wall_connections joins;
  ASSERT_EQ(read_joined_wall(g, w, joins), 0);
  ASSERT_EQ(joins.lists[standing].size(), 1u);
  // A wall the host no longer has, before and after the readable one.
  host::guid gone{};
  gone.bytes[0] = 0x77;
  joins.lists[standing].insert(joins.lists[standing].begin(), joined_wall{gone, 0});
  joins.lists[standing].push_back(joined_wall{gone, 1});
  joins.lists[crossing].push_back(joined_wall{gone, 0});
  const side_line line = covering_side_line(true, w);
  plan_point b = line.begin, e = line.end;
  double offset = 0;
  ASSERT_EQ(face_end_angles(w, joins, line.direction, true, b, e, line.centre, line.r1, offset), 0);
  EXPECT_EQ(collect_junctions(joins, b, e, line.begin, line.end, line.centre, line.r1, true), 0);
  EXPECT_EQ(wall_tables().junctions.count, 1);
  (void)t;
}

TEST_F(face_ends_test, junctions_beyond_the_face_are_trimmed) {
  junction_table& t = wall_tables().junctions;
  ASSERT_TRUE(t.grow_to(6));
  *t.at(0) = junction_record{0, 0, 5, 0, 90, 90, 0, 3, 0};
  // s from the untrimmed begin; the face begins 1 further on and is 5 long.
  const std::vector<std::pair<double, double>> spans = {
      {0.1, 0.2}, {0.3, 1.0}, {0.5, 1.5}, {2, 3}, {5.5, 6.5}, {6, 7}, {6.5, 8}, {1.0 + 1e-7, 2}};
  for (auto [a, b] : spans) ASSERT_EQ(add_junction(a, b, 0, 3, 90, 90, junction_state), 0);
  trim_junctions(0, 0, 1);
  std::vector<std::pair<double, double>> kept;
  for (int32_t i = 1; i <= t.count; ++i) kept.emplace_back(t.at(i)->first_x, t.at(i)->second_x);
  EXPECT_THAT(kept,
              ::testing::ElementsAre(::testing::Pair(0.5, 1.5), ::testing::Pair(2, 3),
                                     ::testing::Pair(5.5, 6.5), ::testing::Pair(1.0 + 1e-7, 2)));
  // On a curved face the length is the radius times the sweep: 2 x 1.5.
  t.count = 0;
  for (auto [a, b] : spans) ASSERT_EQ(add_junction(a, b, 0, 3, 90, 90, junction_state), 0);
  trim_junctions(2, 1.5, 1);
  kept.clear();
  for (int32_t i = 1; i <= t.count; ++i) kept.emplace_back(t.at(i)->first_x, t.at(i)->second_x);
  EXPECT_THAT(kept, ::testing::ElementsAre(::testing::Pair(0.5, 1.5), ::testing::Pair(2, 3),
                                           ::testing::Pair(1.0 + 1e-7, 2)));
}

TEST_F(face_ends_test, a_connection_polygon_whose_counts_pass_its_handles_is_read_within_them) {
  host::wall_relations_record r;
  HostHandle points = BMAllocateHandle(3 * 16, 2, 0);  // entry 0 and two points
  HostHandle arcs = BMAllocateHandle(16, 2, 0);
  HostHandle list = BMAllocateHandle(24, 2, 0);
  ASSERT_TRUE(points && arcs && list);
  double xy[4] = {1, 2, 3, 4};
  std::memcpy(*points + 16, xy, sizeof xy);
  r.set<host::wall_relations::coords>(points);
  r.set<host::wall_relations::coord_count>(1000);
  r.set<host::wall_relations::arcs>(arcs);
  r.set<host::wall_relations::arc_count>(50);
  r.set<host::wall_relations::standing>(list);
  r.set<host::wall_relations::standing_count>(9);
  wall_connections c;
  read_connections(r.data(), c);
  EXPECT_TRUE(c.has_polygon);
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.points[2].x, 3);
  EXPECT_TRUE(c.arcs.empty()) << "an arc of point 0 is no arc of the polygon";
  EXPECT_EQ(c.lists[standing].size(), 1u);
  BMKillHandle(&points);
  BMKillHandle(&arcs);
  BMKillHandle(&list);
  // Counts without handles: nothing to read.
  host::wall_relations_record bare;
  bare.set<host::wall_relations::coord_count>(3);
  bare.set<host::wall_relations::arc_count>(1);
  bare.set<host::wall_relations::standing_count>(2);
  wall_connections empty;
  read_connections(bare.data(), empty);
  EXPECT_FALSE(empty.has_polygon);
  EXPECT_EQ(empty.count, 0);
  EXPECT_TRUE(empty.arcs.empty());
  EXPECT_TRUE(empty.lists[standing].empty());
  // Without a polygon the face has no extent.
  wall_connections none;
  host::element_record w;
  plan_point b{0, 0, 0}, e{5, 0, 0}, ub, ue;
  double offset = 0;
  EXPECT_EQ(face_extent(w, none, {1, 0, 0}, b, e, {}, 0, offset, ub, ue), -1111);
}

TEST_F(face_ends_test, a_curved_face_ends_where_the_last_arc_on_its_circle_ends) {
  // A quarter wall about the origin from (5, 0) to (0, 5); its face on the reference circle.
  host::element_record w;
  w.set<wl::begin_x>(5);
  w.set<wl::end_y>(5);
  w.set<wl::arc_angle>(std::numbers::pi / 2);
  w.set<wl::height>(3);
  const double a0 = 0.1, a1 = std::numbers::pi / 2 - 0.2, r = 5;
  auto on = [](double radius, double a) {
    return plan_point{radius * std::cos(a), radius * std::sin(a), 0};
  };
  wall_connections c;
  c.has_polygon = true;
  c.count = 5;
  c.points = {{}, on(r, a0), on(r, a1), on(5.3, a1), on(5.3, a0), on(r, a0)};
  // The outer arc runs clockwise and is off the face's circle.
  c.arcs = {{1, 2, a1 - a0}, {3, 4, -(a1 - a0)}};
  plan_point b{5, 0, 0}, e{0, 5, 0};
  double offset = 0;
  ASSERT_EQ(face_end_angles(w, c, {0, 1, 0}, true, b, e, {0, 0, 0}, r, offset), 0);
  EXPECT_NEAR(b.x, r * std::cos(a0), 1e-12);
  EXPECT_NEAR(e.y, r * std::sin(a1), 1e-12);
  EXPECT_NEAR(offset, a0 * r, 1e-9);
  const junction_record& face = *wall_tables().junctions.at(0);
  EXPECT_EQ(face.begin_angle, 90);
  EXPECT_EQ(face.end_angle, 90);
  EXPECT_NEAR(face.second_x, e.x, 1e-12);
  // The directions at the ends are the tangents, into the face.
  plan_point ub, ue;
  plan_point b2{5, 0, 0}, e2{0, 5, 0};
  ASSERT_EQ(face_extent(w, c, {0, 1, 0}, b2, e2, {0, 0, 0}, r, offset, ub, ue), 0);
  EXPECT_NEAR(ub.x, -r * std::sin(a0), 1e-12);
  EXPECT_NEAR(ub.y, r * std::cos(a0), 1e-12);
  EXPECT_NEAR(ue.x, r * std::sin(a1), 1e-12);
  EXPECT_NEAR(ue.y, -r * std::cos(a1), 1e-12);
}

}  // namespace
