// The face outline traced from a wall's 3D model: plain, sloped, gable and notched faces, edges
// marked soft, curved faces within the faceting tolerance, the vertex index against the plain
// scan, and models that point outside their ranges.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <random>
#include <vector>

#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/core/faults.h"
#include "kit/element_fixture.h"
#include "kit/face_bodies.h"
#include "kit/model3d_shapes.h"

namespace {

using namespace coverings;
using testkit::outline_corner;
namespace m3 = hostsim::model3d;

struct traced {
  int32_t answer = 0;
  std::vector<outline_corner> points;
  int32_t bottom_end = 0, right_end = 0, top_start = 0;
};

class face_outline_test : public testkit::element_fixture {
 protected:
  void TearDown() override {
    rebuild_model_cache().clear();
    model_cache::set_enabled(true);
    element_fixture::TearDown();
  }

  // A wall element whose model is the bodies.
  int32_t wall_with(std::vector<m3::body> bodies) {
    host::element_record r;
    r.set<host::wall::height>(3);
    const auto& e = seed(host::wall::type, r);
    m3::seed(e.guid(), std::move(bodies));
    return e.index();
  }

  traced trace(int32_t wall, const face_line& face, bool strict, double top = 3,
               double bottom = 0) {
    rebuild_model_cache().clear();
    face_outline out;
    out.create();
    host::info_3d_record info;
    traced t;
    t.answer = trace_face_outline(wall, face, top, bottom, strict, info.data(), out);
    for (int32_t i = 1; i <= out.count; ++i) {
      const face_point* p = out.at(i);
      EXPECT_NE(p, nullptr) << i;
      if (p) t.points.push_back({p->s, p->z});
    }
    t.bottom_end = out.bottom_end;
    t.right_end = out.right_end;
    t.top_start = out.top_start;
    out.release();
    rebuild_model_cache().clear();
    return t;
  }
};

face_line straight_face(double length) { return {{0, 0, 0}, {length, 0, 0}, {0, 0, 0}, 0}; }

MATCHER_P(at, expected, "") {
  return std::fabs(arg.s - expected.s) < 1e-9 && std::fabs(arg.z - expected.z) < 1e-9;
}

std::vector<::testing::Matcher<outline_corner>> points_at(const std::vector<outline_corner>& ps) {
  std::vector<::testing::Matcher<outline_corner>> out;
  for (const outline_corner& p : ps) out.push_back(at(p));
  return out;
}

TEST_F(face_outline_test, outlines_of_straight_faces) {
  struct row {
    const char* name;
    std::vector<outline_corner> body;  // the front face, counter-clockwise
    std::vector<outline_corner> expected;
    int32_t bottom_end, right_end, top_start;
  };
  const std::vector<row> rows = {
      {"rectangle", {{0, 0}, {5, 0}, {5, 3}, {0, 3}}, {{0, 0}, {5, 0}, {5, 3}, {0, 3}}, 2, 3, 4},
      {"sloped top", {{0, 0}, {5, 0}, {5, 2}, {0, 3}}, {{0, 0}, {5, 0}, {5, 2}, {0, 3}}, 2, 3, 4},
      {"gable",
       {{0, 0}, {5, 0}, {5, 2}, {2.5, 3}, {0, 2}},
       {{0, 0}, {5, 0}, {5, 2}, {2.5, 3}, {0, 2}},
       2,
       3,
       5},
      // A door-like notch from the bottom: the bottom run climbs round it.
      {"notched bottom",
       {{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
       {{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
       6,
       7,
       8},
      // A near end in two pieces: the top run ends at its top corner, not at the joint below.
      {"near end in two pieces",
       {{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 1.5}},
       {{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 1.5}},
       2,
       3,
       4},
      // A stepped base: the lowest point of the near end starts the walk.
      {"stepped base",
       {{0, 0.5}, {2, 0.5}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
       {{0, 0.5}, {2, 0.5}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
       4,
       5,
       6},
  };
  for (const row& r : rows) {
    const int32_t wall = wall_with({testkit::extruded_face(r.body, testkit::straight_place)});
    const traced t = trace(wall, straight_face(5), true);
    EXPECT_EQ(t.answer, 0) << r.name;
    EXPECT_THAT(t.points, ::testing::ElementsAreArray(points_at(r.expected))) << r.name;
    EXPECT_EQ(t.bottom_end, r.bottom_end) << r.name;
    EXPECT_EQ(t.right_end, r.right_end) << r.name;
    EXPECT_EQ(t.top_start, r.top_start) << r.name;
  }
}

TEST_F(face_outline_test, heights_count_from_the_wall_bottom_and_a_face_off_the_model_has_none) {
  const int32_t wall = wall_with(
      {testkit::extruded_face({{0, 1}, {5, 1}, {5, 4}, {0, 4}}, testkit::straight_place)});
  const traced t = trace(wall, straight_face(5), true, 4, 1);
  EXPECT_EQ(t.answer, 0);
  EXPECT_THAT(t.points, ::testing::ElementsAreArray(points_at({{0, 0}, {5, 0}, {5, 3}, {0, 3}})));
  // The back of the body (y = 0.3) is not the face at y = 0.1.
  const traced none = trace(wall, {{0, 0.1, 0}, {5, 0.1, 0}, {0, 0, 0}, 0}, false, 4, 1);
  EXPECT_EQ(none.answer, -1);
  EXPECT_TRUE(none.points.empty());
}

// The edge of the front face from (5, 0) to (5, 3), marked in its status.
void mark_far_end(m3::body& b, uint32_t status) {
  for (m3::edge& e : b.edges) {
    const m3::vertex &p = b.vertices[std::size_t(e.vertex_1 - 1)],
                     &q = b.vertices[std::size_t(e.vertex_2 - 1)];
    if (p.x == 5 && q.x == 5 && p.y == 0 && q.y == 0) e.value = status;
  }
}

TEST_F(face_outline_test, soft_edges_stop_only_the_strict_pass) {
  const std::vector<outline_corner> rectangle = {{0, 0}, {5, 0}, {5, 3}, {0, 3}};
  for (uint32_t status : {edge_soft, edge_ignored}) {
    m3::body b = testkit::extruded_face(rectangle, testkit::straight_place);
    mark_far_end(b, status);
    const int32_t wall = wall_with({std::move(b)});
    const traced strict = trace(wall, straight_face(5), true);
    EXPECT_EQ(strict.answer, -1) << status;
    const traced relaxed = trace(wall, straight_face(5), false);
    if (status == edge_soft) {
      EXPECT_EQ(relaxed.answer, 0);
      EXPECT_THAT(relaxed.points, ::testing::ElementsAreArray(points_at(rectangle)));
    } else {
      EXPECT_EQ(relaxed.answer, -1) << "an edge to ignore is never walked";
    }
  }
}

TEST_F(face_outline_test, a_vertex_of_three_face_edges_continues_along_the_lowest_numbered) {
  // Two rectangles side by side share the edge at s = 2: at (2, 0) the walk may go up the shared
  // edge or on along the bottom; the shared edge was made first.
  m3::mesh_builder b;
  auto v = [&](double s, double z) { return b.add_vertex(s, 0, z); };
  const int32_t a = v(0, 0), c = v(2, 0), d = v(2, 3), e = v(0, 3), f = v(5, 0), g = v(5, 3);
  b.add_face({{c, d}}, {0, -1, 0}, 1);  // the shared edge first
  b.add_face({{a, c, d, e}}, {0, -1, 0}, 1);
  b.add_face({{c, f, g, d}}, {0, -1, 0}, 1);
  const int32_t wall = wall_with({b.take()});
  const traced t = trace(wall, straight_face(5), true);
  EXPECT_EQ(t.answer, 0);
  EXPECT_THAT(t.points, ::testing::ElementsAreArray(points_at({{0, 0}, {2, 0}, {2, 3}, {0, 3}})));
}

TEST_F(face_outline_test, a_curved_face_takes_vertices_within_two_centimetres_of_its_radius) {
  constexpr double radius = 5, length = 4;
  const face_line face{{radius, 0, 0},
                       {radius * std::cos(length / radius), radius * std::sin(length / radius), 0},
                       {0, 0, 0},
                       radius};
  struct row {
    double off;
    int32_t answer;
  };
  for (const row& r : {row{0.02, 0}, row{0.020001 - 1e-9, 0}, row{0.0201, -1}}) {
    std::vector<outline_corner> outline;
    constexpr int32_t facets = 8;
    for (int32_t i = 0; i <= facets; ++i)
      outline.push_back({length * i / facets, 0, i == facets / 2 ? r.off : 0});
    outline.push_back({length, 3});
    for (int32_t i = facets - 1; i >= 0; --i) outline.push_back({length * i / facets, 3});
    const int32_t wall =
        wall_with({testkit::extruded_face(outline, testkit::curved_place(radius))});
    const traced t = trace(wall, face, false);
    EXPECT_EQ(t.answer, r.answer) << r.off;
    if (r.answer == 0) {
      ASSERT_EQ(t.points.size(), outline.size()) << r.off;
      EXPECT_EQ(t.bottom_end, facets + 1);
      EXPECT_EQ(t.right_end, facets + 2);
      EXPECT_EQ(t.top_start, int32_t(outline.size()));
      EXPECT_NEAR(t.points[std::size_t(facets)].s, length, 1e-9);
      EXPECT_NEAR(t.points[std::size_t(facets + 1)].z, 3, 1e-12);
    }
  }
}

// A stepped base on a curved face, unfolded along the arc: a quarter circle and three quarters
// (past the half circle, the sweep is measured the long way round from the begin).
TEST_F(face_outline_test, a_curved_stepped_face_is_unfolded_along_its_arc) {
  constexpr double radius = 2;
  for (const double sweep : {std::numbers::pi / 2, 3 * std::numbers::pi / 2}) {
    SCOPED_TRACE(sweep);
    const double length = sweep * radius;
    const face_line face{
        {radius, 0, 0}, {radius * std::cos(sweep), radius * std::sin(sweep), 0}, {0, 0, 0}, radius};
    const std::vector<outline_corner> body = {{0, 0.5},    {1, 0.5},        {1, 0}, {length, 0},
                                              {length, 3}, {length / 2, 3}, {0, 3}};
    const int32_t wall = wall_with({testkit::extruded_face(body, testkit::curved_place(radius))});
    const traced t = trace(wall, face, true);
    ASSERT_EQ(t.answer, 0);
    EXPECT_THAT(t.points, ::testing::ElementsAreArray(points_at(body)));
    EXPECT_EQ(t.bottom_end, 4);
    EXPECT_EQ(t.right_end, 5);
    EXPECT_EQ(t.top_start, 7);
  }
}

TEST_F(face_outline_test, the_vertex_index_finds_what_the_plain_scan_finds) {
  // Edge soups on a coarse grid, so that vertices repeat, some within 1e-6 of each other and
  // across cell borders, with random status bits.
  std::mt19937 random(41);
  std::uniform_int_distribution<int> grid(0, 6), bits(0, 5), jitter(-1, 1);
  const face_line face = straight_face(6);
  for (int round = 0; round < 40; ++round) {
    face_edges edges;
    const int32_t n = 30 + round;
    for (int32_t k = 0; k < n; ++k) {
      face_edge e;
      const double cell = 1e-5;
      e.first = {grid(random) + jitter(random) * 4e-7 + cell * 3, 0, double(grid(random))};
      e.second = {double(grid(random)), 0, grid(random) + jitter(random) * 4e-7};
      e.status = uint32_t(bits(random) == 0 ? 1 : bits(random) == 1 ? 2 : 0);
      HostHandle grown = edges.block
                             ? BMReallocHandle(edges.block, (k + 2) * int32_t(sizeof e), 0, 0)
                             : BMAllocateHandle((k + 2) * int32_t(sizeof e), 0, 0);
      ASSERT_NE(grown, nullptr);
      edges.block = grown;
      std::memcpy(*edges.block + (k + 1) * int64_t(sizeof e), &e, sizeof e);
      edges.count = k + 1;
    }
    face_vertex_index index;
    index.build(edges);
    for (int32_t start = -n; start <= n; ++start)
      for (bool skip : {true, false}) {
        int32_t plain = start, fast = start;
        double s1 = -1, z1 = -1, s2 = -1, z2 = -1;
        find_continuing_edge(edges, face, 0, 1e-6, skip, plain, s1, z1);
        find_continuing_edge(edges, face, 0, 1e-6, skip, fast, s2, z2, &index);
        ASSERT_EQ(plain, fast) << round << " " << start;
        EXPECT_EQ(s1, s2);
        EXPECT_EQ(z1, z2);
      }
    edges.release();
  }
}

TEST_F(face_outline_test, models_that_point_outside_their_ranges_give_no_outline) {
  struct row {
    const char* name;
    void (*spoil)(m3::body&);
  };
  const row rows[] = {
      {"vertex index 0", [](m3::body& b) { b.edges[1].vertex_2 = 0; }},
      {"vertex past the list", [](m3::body& b) { b.edges[0].vertex_1 = 9999; }},
      {"edge count past the list", [](m3::body& b) { b.edge_count = 0x7fffffff; }},
      {"negative edge count", [](m3::body& b) { b.edge_count = -5; }},
  };
  for (const row& r : rows) {
    m3::body b = testkit::extruded_face({{0, 0}, {5, 0}, {5, 3}, {0, 3}}, testkit::straight_place);
    r.spoil(b);
    const int32_t wall = wall_with({std::move(b)});
    const traced t = trace(wall, straight_face(5), false);
    if (std::string(r.name) == "edge count past the list") {
      EXPECT_EQ(t.answer, 0) << "the edges read before the failed read still count";
    } else {
      EXPECT_EQ(t.answer, -1) << r.name;
    }
  }
}

TEST_F(face_outline_test, bodies_the_host_skips_are_passed_over_and_other_failures_end_the_trace) {
  const int32_t wall = wall_with(
      {testkit::box(20, 20, 0, 21, 21, 3),
       testkit::extruded_face({{0, 0}, {5, 0}, {5, 3}, {0, 3}}, testkit::straight_place)});
  // The first body has nothing in the face: the second gives the outline.
  EXPECT_EQ(trace(wall, straight_face(5), true).answer, 0);
  // A body that answers as gone is skipped; the outline comes from the next one.
  hostsim::faults::arm({"model3d_get_component", {}, 1, host::err_deleted});
  EXPECT_EQ(trace(wall, straight_face(5), true).answer, 0);
  hostsim::faults::arm({"model3d_get_component", {}, 1, host::err_bad_parameter});
  EXPECT_EQ(trace(wall, straight_face(5), true).answer, -1);
  hostsim::faults::arm({"element_get_3d_info", {}, 1, host::err_deleted});
  EXPECT_EQ(trace(wall, straight_face(5), true).answer, host::err_deleted);
}

}  // namespace
