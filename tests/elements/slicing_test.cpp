// The cut of a 3D model by a vertical plane: the section polygons of seeded bodies, their
// nesting and merging, the bounds and the cut test; the indexed cut against the plain scans on
// seeded bodies and planes; models read only in part.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "elements/plain/slice.h"
#include "framework/app/application.h"
#include "framework/elements/model_3d.h"
#include "framework/elements/slice.h"
#include "hostsim/model3d/model3d.h"
#include "kit/element_fixture.h"
#include "kit/model3d_shapes.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace m3 = hostsim::model3d;

constexpr uint32_t object_type = 6;

using points = std::vector<Archi_point>;

points outer_of(const Archi_polygon& p) {
  points out;
  for (int32_t i = 0; i < p.vertex_count(); ++i) out.push_back(p.get_vertex(i));
  return out;
}

// The plane through (0, 0) and (10, 0): its frame is the plan's own, y = 0 the cut.
Archi_plane x_axis_plane() { return Archi_plane(Archi_point(0, 0, 0), Archi_point(10, 0, 0), 2); }

// A horizontal sheet of one face from x0 to x1 across y -1 to 1 at height z: two of its edges
// cross the plane and share only that face, so their chain cannot close.
m3::body sheet(double x0, double x1, double z) {
  m3::mesh_builder b;
  const int32_t v[4] = {b.add_vertex(x0, -1, z), b.add_vertex(x1, -1, z), b.add_vertex(x1, 1, z),
                        b.add_vertex(x0, 1, z)};
  b.add_face({{v[0], v[1], v[2], v[3]}}, {0, 0, 1}, 1);
  return b.take();
}

// The box from (0, 0, 0) to (10, 2, 3), its face at y = 0 in the plane, its left face split
// along the diagonal from (0, 0, 0) to (0, 2, 3): two edges touch the plane at the origin, on the
// same side, so the chain meets that cut point twice.
m3::body split_box() {
  m3::mesh_builder b;
  const int32_t v[8] = {b.add_vertex(0, 0, 0),  b.add_vertex(10, 0, 0), b.add_vertex(10, 2, 0),
                        b.add_vertex(0, 2, 0),  b.add_vertex(0, 0, 3),  b.add_vertex(10, 0, 3),
                        b.add_vertex(10, 2, 3), b.add_vertex(0, 2, 3)};
  b.add_face({{v[0], v[3], v[2], v[1]}}, {0, 0, -1}, 1);
  b.add_face({{v[4], v[5], v[6], v[7]}}, {0, 0, 1}, 1);
  b.add_face({{v[0], v[1], v[5], v[4]}}, {0, -1, 0}, 1);
  b.add_face({{v[1], v[2], v[6], v[5]}}, {1, 0, 0}, 1);
  b.add_face({{v[2], v[3], v[7], v[6]}}, {0, 1, 0}, 1);
  b.add_face({{v[3], v[0], v[7]}}, {-1, 0, 0}, 1);
  b.add_face({{v[0], v[4], v[7]}}, {-1, 0, 0}, 1);
  return b.take();
}

Archi_polygon rectangle(double x0, double y0, double x1, double y1) {
  Archi_polygon p;
  p.add_vertex({x0, y0, 0});
  p.add_vertex({x1, y0, 0});
  p.add_vertex({x1, y1, 0});
  p.add_vertex({x0, y1, 0});
  return p;
}

class slicing_test : public element_fixture {
 protected:
  void TearDown() override {
    the_application().close_project();
    element_fixture::TearDown();
  }
  // The loaded model of an object whose bodies the host gives verbatim.
  Archi_3d_description loaded(std::vector<m3::body> bodies, bool expect_loaded = true) {
    const auto& e = seed(object_type);
    m3::seed(e.guid(), std::move(bodies));
    Archi_3d_description d;
    EXPECT_EQ(d.load(e.index(), object_type), expect_loaded);
    return d;
  }
};

// ---------------------------------------------------------------- the cut's cases

struct section_case {
  const char* label;
  std::vector<m3::body> bodies;
  double x_offset;
  bool closed;
  std::vector<std::vector<points>> polygons;  // each: the outer contour, then its holes
  bool in_chain_order = true;                 // else the outer contour in any order
};

TEST_F(slicing_test, section_polygons_of_seeded_bodies) {
  const points box_section = {{0, 0}, {10, 0}, {10, 3}, {0, 3}};
  const points hole_section = {{3, 1}, {7, 1}, {7, 2}, {3, 2}};
  const section_case cases[] = {
      {"box_centred_on_the_plane", {box(0, -1, 0, 10, 1, 3)}, 0, true, {{box_section}}},
      {"x_offset_moves_along_the_plane",
       {box(0, -1, 0, 10, 1, 3)},
       5,
       true,
       {{{{5, 0}, {15, 0}, {15, 3}, {5, 3}}}}},
      {"a_face_in_the_plane_gives_its_rectangle",
       {box(0, 0, 0, 10, 2, 3)},
       0,
       true,
       {{box_section}}},
      {"frame_outer_loop_first", {frame(false)}, 0, true, {{box_section, hole_section}}, false},
      {"frame_inner_loop_first", {frame(true)}, 0, true, {{box_section, hole_section}}, false},
      {"two_bodies_in_edge_list_order",
       {box(6, -1, 0, 10, 1, 3), box(0, -1, 0, 4, 1, 2)},
       0,
       true,
       {{{{6, 0}, {10, 0}, {10, 3}, {6, 3}}}, {{{0, 0}, {4, 0}, {4, 2}, {0, 2}}}}},
      {"an_unclosed_run_after_a_loop_keeps_the_loop",
       {box(0, -1, 0, 10, 1, 3), sheet(12, 14, 1), box(20, -1, 0, 30, 1, 3)},
       0,
       false,
       {{box_section}}},
      {"repeated_cut_points_give_no_repeated_vertex",
       {split_box()},
       0,
       true,
       {{{{0, 0}, {0, 3}, {10, 3}, {10, 0}}}}},
  };
  for (const section_case& c : cases) {
    SCOPED_TRACE(c.label);
    const Archi_3d_description d = loaded(c.bodies);
    Archi_poly_collection out(rectangle(50, 50, 60, 60));
    EXPECT_EQ(d.add_section_polygons(x_axis_plane(), out, c.x_offset), c.closed);
    ASSERT_EQ(out.count(), int32_t(c.polygons.size()));
    for (int32_t i = 0; i < out.count(); ++i) {
      const Archi_polygon& p = *out[i];
      const auto& want = c.polygons[std::size_t(i)];
      if (c.in_chain_order)
        EXPECT_EQ(outer_of(p), want[0]) << "polygon " << i;
      else
        EXPECT_THAT(outer_of(p), ::testing::UnorderedElementsAreArray(want[0])) << "polygon " << i;
      ASSERT_EQ(p.hole_count() + 1, int32_t(want.size())) << "polygon " << i;
      for (int32_t h = 1; h <= p.hole_count(); ++h)
        EXPECT_THAT(outer_of(p.get_hole(h)), ::testing::UnorderedElementsAreArray(want[h]));
    }
  }
}

TEST_F(slicing_test, a_box_off_the_plane_is_not_cut_but_has_bounds) {
  const Archi_3d_description d = loaded({box(0, 1, 0, 10, 3, 3)});
  EXPECT_FALSE(d.is_cut_by(x_axis_plane()));
  Archi_poly_collection out(rectangle(50, 50, 60, 60));
  EXPECT_FALSE(d.add_section_polygons(x_axis_plane(), out, 0));
  EXPECT_FALSE(d.merge_section_polygons(x_axis_plane(), out, 0));
  ASSERT_EQ(out.count(), 1);
  EXPECT_EQ(outer_of(*out[0]), outer_of(rectangle(50, 50, 60, 60)));
  Archi_rect bounds;
  ASSERT_TRUE(d.section_bounds(x_axis_plane(), bounds, 2));
  EXPECT_EQ(bounds.min_corner(), Archi_point(2, 0, 0));
  EXPECT_EQ(bounds.max_corner(), Archi_point(12, 3, 0));
  EXPECT_TRUE(loaded({box(0, -1, 0, 10, 1, 3)}).is_cut_by(x_axis_plane()));
}

TEST_F(slicing_test, a_model_without_edges_has_no_bounds) {
  const Archi_3d_description d = loaded({m3::body{}});
  Archi_rect bounds(Archi_point(1, 2, 3), Archi_point(4, 5, 6));
  EXPECT_FALSE(d.section_bounds(x_axis_plane(), bounds, 0));
  EXPECT_EQ(bounds.min_corner(), Archi_point(1, 2, 3));
  EXPECT_FALSE(d.is_cut_by(x_axis_plane()));
}

// The plane's frame: x from a towards b, y the height, for a plane not along an axis.
TEST_F(slicing_test, the_section_lies_in_the_frame_of_the_plane) {
  // The box stands across the line from (1, 1) to (4, 5): 5 long, from 1 to 4 along it.
  const Archi_point a(1, 1, 0), b(4, 5, 0);
  m3::mesh_builder mb;
  const Archi_point u = (b - a) / 5, n(u.y(), -u.x(), 0);
  std::vector<int32_t> v;
  for (double z : {0.0, 2.0})
    for (auto [s, t] : {std::pair{1.0, -0.5}, {4.0, -0.5}, {4.0, 0.5}, {1.0, 0.5}}) {
      const Archi_point p = a + u * s + n * t;
      v.push_back(mb.add_vertex(p.x(), p.y(), z));
    }
  mb.add_face({{v[0], v[3], v[2], v[1]}}, {0, 0, -1}, 1);
  mb.add_face({{v[4], v[5], v[6], v[7]}}, {0, 0, 1}, 1);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    mb.add_face(
        {{v[std::size_t(i)], v[std::size_t(j)], v[std::size_t(j + 4)], v[std::size_t(i + 4)]}},
        {0, 0, 1}, 1);
  }
  const Archi_3d_description d = loaded({mb.take()});
  Archi_poly_collection out;
  ASSERT_TRUE(d.add_section_polygons(Archi_plane(a, b, 2), out, 0));
  ASSERT_EQ(out.count(), 1);
  EXPECT_THAT(outer_of(*out[0]),
              ::testing::UnorderedElementsAre(Archi_point(1, 0), Archi_point(4, 0),
                                              Archi_point(4, 2), Archi_point(1, 2)));
}

// ---------------------------------------------------------------- merging

TEST_F(slicing_test, merging_nests_the_loops_of_a_frame_either_way_round) {
  for (bool inner_first : {false, true}) {
    SCOPED_TRACE(inner_first ? "inner first" : "outer first");
    const Archi_3d_description d = loaded({frame(inner_first)});
    Archi_poly_collection out;
    ASSERT_TRUE(d.merge_section_polygons(x_axis_plane(), out, 0));
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(outer_of(*out[0]).size(), 4u);
    ASSERT_EQ(out[0]->hole_count(), 1);
    EXPECT_THAT(outer_of(out[0]->get_hole(1)),
                ::testing::UnorderedElementsAre(Archi_point(3, 1), Archi_point(7, 1),
                                                Archi_point(7, 2), Archi_point(3, 2)));
  }
}

struct merge_case {
  const char* label;
  std::vector<Archi_polygon> held;
  std::vector<m3::body> bodies;
  // Per polygon after the merge: its outer vertex count and its holes' vertex counts.
  std::vector<std::vector<std::size_t>> shape;
  std::vector<Archi_point> first_vertices;
};

TEST_F(slicing_test, merging_into_held_outlines) {
  const merge_case cases[] = {
      // The new loop lands in the held outline as its hole; the held island inside that new
      // hole stays where it was.
      {"an_island_inside_a_hole_met_after_both_stays",
       {rectangle(0, 0, 10, 3), rectangle(4, 1, 6, 2)},
       {box(3, -1, 0.5, 7, 1, 2.5)},
       {{4, 4}, {4}},
       {{0, 0}, {4, 1}}},
      {"a_held_outline_inside_the_new_loop_becomes_its_hole",
       {rectangle(4, 1, 6, 2), rectangle(20, 0, 21, 1)},
       {box(3, -1, 0.5, 7, 1, 2.5)},
       {{4}, {4, 4}},
       {{20, 0}, {3, 0.5}}},
      {"loops_outside_every_held_outline_are_appended",
       {rectangle(20, 0, 21, 1)},
       {box(0, -1, 0, 10, 1, 3)},
       {{4}, {4}},
       {{20, 0}, {0, 0}}},
  };
  for (const merge_case& c : cases) {
    SCOPED_TRACE(c.label);
    const Archi_3d_description d = loaded(c.bodies);
    Archi_poly_collection out(c.held);
    ASSERT_TRUE(d.merge_section_polygons(x_axis_plane(), out, 0));
    ASSERT_EQ(out.count(), int32_t(c.shape.size()));
    for (int32_t i = 0; i < out.count(); ++i) {
      std::vector<std::size_t> shape{std::size_t(out[i]->vertex_count())};
      for (int32_t h = 1; h <= out[i]->hole_count(); ++h)
        shape.push_back(std::size_t(out[i]->get_hole(h).vertex_count()));
      EXPECT_EQ(shape, c.shape[std::size_t(i)]) << "polygon " << i;
      EXPECT_EQ(Archi_point(out[i]->get_vertex(0)), c.first_vertices[std::size_t(i)]);
    }
  }
}

// ---------------------------------------------------------------- the indexed cut and the plain
// one

void expect_same_polygon(const Archi_polygon& a, const Archi_polygon& b, const std::string& at) {
  ASSERT_EQ(a.vertex_count(), b.vertex_count()) << at;
  for (int32_t i = 0; i < a.vertex_count(); ++i) {
    const Archi_point &p = a.get_vertex(i), &q = b.get_vertex(i);
    // The same arithmetic on the same values: equal to the bit, NaN aside.
    const bool same = (p.x() == q.x() || (std::isnan(p.x()) && std::isnan(q.x()))) &&
                      (p.y() == q.y() || (std::isnan(p.y()) && std::isnan(q.y()))) &&
                      (p.z() == q.z() || (std::isnan(p.z()) && std::isnan(q.z())));
    EXPECT_TRUE(same) << at << " vertex " << i;
  }
  ASSERT_EQ(a.hole_count(), b.hole_count()) << at;
  for (int32_t h = 1; h <= a.hole_count(); ++h)
    expect_same_polygon(a.get_hole(h), b.get_hole(h), at + " hole " + std::to_string(h));
}

void expect_same_collection(const Archi_poly_collection& a, const Archi_poly_collection& b,
                            const std::string& at) {
  ASSERT_EQ(a.count(), b.count()) << at;
  for (int32_t i = 0; i < a.count(); ++i)
    expect_same_polygon(*a[i], *b[i], at + " polygon " + std::to_string(i));
}

// Every entry point of both forms on the one model and plane.
void expect_both_forms_agree(const Archi_3d_description& d, const Archi_plane& plane,
                             double x_offset, const std::string& at) {
  {
    Archi_poly_collection fast, plain;
    const bool f = d.add_section_polygons(plane, fast, x_offset);
    const bool p = plain_slice::cut(d.bodies(), x_offset).add_section_polygons(plane, plain);
    EXPECT_EQ(f, p) << at;
    expect_same_collection(fast, plain, at + " add");
  }
  {
    Archi_poly_collection fast(rectangle(2, 0.5, 3, 1)), plain(rectangle(2, 0.5, 3, 1));
    const bool f = d.merge_section_polygons(plane, fast, x_offset);
    const bool p = plain_slice::cut(d.bodies(), x_offset).merge_section_polygons(plane, plain);
    EXPECT_EQ(f, p) << at;
    expect_same_collection(fast, plain, at + " merge");
  }
  {
    Archi_rect fast, plain;
    EXPECT_EQ(d.section_bounds(plane, fast, x_offset),
              plain_slice::cut(d.bodies(), x_offset).section_bounds(plane, plain))
        << at;
    EXPECT_EQ(fast.min_corner(), plain.min_corner()) << at;
    EXPECT_EQ(fast.max_corner(), plain.max_corner()) << at;
  }
  EXPECT_EQ(d.is_cut_by(plane), plain_slice::cut(d.bodies(), 0).is_cut_by(plane)) << at;
  // The screened list itself, edge for edge.
  Archi_3d_description::slice s(d.bodies(), x_offset);
  s.to_plane_frame(plane);
  std::vector<Archi_3d_edge*> edges;
  s.collect_cut_edges(edges);
  s.screen_touching_edges(edges);
  std::vector<int32_t> fast_order, plain_order;
  for (const Archi_3d_edge* e : edges) fast_order.push_back(e->index());
  plain_slice::cut plain(d.bodies(), x_offset);
  for (const Archi_3d_edge* e : plain.screened(plane)) plain_order.push_back(e->index());
  EXPECT_EQ(fast_order, plain_order) << at;
}

TEST_F(slicing_test, the_indexed_cut_agrees_with_the_plain_scans) {
  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> unit(0, 1);
  const std::function<m3::body()> shapes[] = {
      [&] { return box(unit(rng) * 3, -1 - unit(rng), 0, 5 + unit(rng) * 5, unit(rng), 3); },
      [&] { return frame(unit(rng) < 0.5); },
      [&] { return comb(2 + int32_t(unit(rng) * 8), -1 + unit(rng) * 0.5, 1); },
      [&] { return lying_cylinder(2 * (3 + int32_t(unit(rng) * 6)), 1 + int32_t(unit(rng) * 6)); },
      [&] {
        return lying_cylinder(7 + int32_t(unit(rng) * 6), 1 + int32_t(unit(rng) * 6), 1, 10,
                              unit(rng));
      },
      [&] {
        return curved_wall(5, -6 + unit(rng), 6, 6.3, 0.3, std::numbers::pi - 0.3,
                           4 + int32_t(unit(rng) * 20));
      },
  };
  const std::size_t shape_count = std::size(shapes);
  for (int run = 0; run < 120; ++run) {
    std::vector<m3::body> bodies;
    const int n = 1 + int(unit(rng) * 3);
    for (int k = 0; k < n; ++k) bodies.push_back(shapes[std::size_t(unit(rng) * shape_count)]());
    const Archi_3d_description d = loaded(bodies);
    // Planes along x through the model (through its vertices, where edges touch), and planes
    // at random angles.
    Archi_plane plane = x_axis_plane();
    const int kind = run % 3;
    if (kind == 1) {
      const double y = std::round(unit(rng) * 4 - 2);
      plane = Archi_plane(Archi_point(-3, y, 0), Archi_point(8, y, 0), 2);
    } else if (kind == 2) {
      const double a = unit(rng) * 2 * std::numbers::pi;
      const Archi_point o(unit(rng) * 10, unit(rng) * 2 - 1, 0);
      plane = Archi_plane(o, o + Archi_point(std::cos(a), std::sin(a), 0), 2);
    }
    expect_both_forms_agree(d, plane, unit(rng) < 0.3 ? 2.5 : 0,
                            "run " + std::to_string(run) + " kind " + std::to_string(kind));
  }
}

// ---------------------------------------------------------------- models read in part

// A failed load leaves the bodies read so far, the last one cut short: edges of one vertex or of
// none, faces of one edge. The cut reads nothing that is not there, and both forms agree.
TEST_F(slicing_test, a_model_read_in_part_is_cut_without_reading_missing_entries) {
  struct spoil {
    const char* label;
    std::function<void(m3::body&)> apply;
  };
  const spoil spoils[] = {
      {"an_edge_whose_second_vertex_is_missing", [](m3::body& b) { b.edges.back().vertex_2 = 99; }},
      {"an_edge_whose_first_vertex_is_missing", [](m3::body& b) { b.edges.back().vertex_1 = 99; }},
      {"a_face_of_one_edge_then_a_missing_edge",
       [](m3::body& b) {
         const int32_t r = int32_t(b.references.size());
         b.references.push_back(b.references.front());
         b.references.push_back(500);
         b.polygons.push_back({0, 1, 1, r + 1, r + 1});
         b.polygons.push_back({0, 1, 1, r + 2, r + 2});
       }},
  };
  for (const spoil& s : spoils) {
    SCOPED_TRACE(s.label);
    m3::body spoilt = box(20, -1, 0, 30, 1, 3);
    s.apply(spoilt);
    const Archi_3d_description d = loaded({box(0, -1, 0, 10, 1, 3), spoilt}, false);
    ASSERT_EQ(d.bodies().size(), 2u);
    for (const Archi_plane& plane :
         {x_axis_plane(), Archi_plane(Archi_point(0, 5, 0), Archi_point(1, 0, 0), 2)})
      expect_both_forms_agree(d, plane, 0, s.label);
    Archi_poly_collection out;
    d.add_section_polygons(x_axis_plane(), out, 0);
    ASSERT_GE(out.count(), 1);
    EXPECT_EQ(outer_of(*out[0]), (points{{0, 0}, {10, 0}, {10, 3}, {0, 3}}));
  }
}

}  // namespace
