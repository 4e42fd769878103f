// The parts of a 3D body: the edge geometry against y = 0 (and in a plane's frame), the directed
// edge references, the faces' merge, plan contours and unfolded outline, the clean-up of a freshly
// read body and the vertex dump.
#include <gmock/gmock.h>

#include <memory>

#include "framework/app/application.h"
#include "framework/base/exception.h"
#include "framework/elements/model_3d.h"
#include "framework/geometry/polygon.h"
#include "hostsim/model3d/model3d.h"
#include "kit/element_fixture.h"
#include "kit/model3d_shapes.h"
#include "kit/transcript_lines.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace m3 = hostsim::model3d;

// An edge between two vertices of its own.
struct free_edge {
  // The edge keeps the addresses of a and b, so a free_edge has to stay in place for as long as
  // its edge is used.
  free_edge(const Archi_point& p0, const Archi_point& p1) : a(1, p0), b(2, p1) {
    edge.add_vertex(&a);
    edge.add_vertex(&b);
  }
  // Declared ahead of the edge, so the vertices are destroyed after it.
  Archi_3d_vertex a, b;
  Archi_3d_edge edge;
};

// Reads the outer contour alone; holes are polygons of their own and are asked for separately.
std::vector<Archi_point> points_of(const Archi_polygon& p) {
  std::vector<Archi_point> out;
  for (int32_t i = 0; i < p.contour().point_count(); ++i) out.push_back(p.contour().point(i));
  return out;
}

// ---------------------------------------------------------------- edge geometry

struct edge_case {
  const char* label;
  Archi_point p0, p1;
  // 0 is apart from the plane, 1 in it, 2 touching with the first vertex, 3 touching with the
  // second, 4 crossing it.
  int32_t klass;
  // Edges with nothing to report expect the default point: no cut for classes 0 and 1, no side for
  // 1 and 4.
  Archi_point cut, side;
  bool rotated;  // also checked in a turned frame (away from the band's edge)
};

TEST(model_parts_edges, geometry_against_y_0) {
  const Archi_point up(0, 1, 0), down(0, -1, 0), none;
  // The crossing row meets y = 0 halfway between -1 and 1, hence (1, 0, 2). The band is 1e-5 wide
  // on each side: a single vertex must lie strictly inside, so 9.9e-6 touches and 1e-5 does not,
  // while two vertices at 1e-5 still count as in the plane.
  const edge_case cases[] = {
      {"first_vertex_on_the_plane", {0, 0, 0}, {1, 3, 0}, 2, {0, 0, 0}, up, true},
      {"second_vertex_on_the_plane", {1, -2, 0}, {0, 0, 5}, 3, {0, 0, 5}, down, true},
      {"both_at_the_band_is_in_the_plane", {0, 1e-5, 0}, {1, 1e-5, 0}, 1, none, none, false},
      {"both_inside_the_band_either_side", {0, -1e-5, 0}, {1, 0, 0}, 1, none, none, false},
      {"the_band_is_strict_for_one_vertex", {0, 1e-5, 0}, {1, 5, 0}, 0, none, up, false},
      {"just_inside_the_band_for_one", {0, 9.9e-6, 0}, {1, 5, 0}, 2, {0, 9.9e-6, 0}, up, false},
      {"crossing", {0, -1, 0}, {2, 1, 4}, 4, {1, 0, 2}, none, true},
      {"crossing_at_constant_x", {3, -1, 0}, {3, 1, 2}, 4, {3, 0, 1}, none, true},
      {"apart_above", {0, 2, 0}, {1, 3, 0}, 0, none, up, true},
      {"apart_below_the_farther_vertex_decides", {0, -3, 0}, {1, -2, 0}, 0, none, down, true},
  };
  // Runs along (3, 4), of length 5, so its unit direction is (0.6, 0.8): turned off both axes and
  // away from the origin.
  const Archi_plane plane(Archi_point(5, -2, 0), Archi_point(8, 2, 0), 2);
  // Undoes the change into the plane's frame, which adds the local offset and then rotates; so
  // here the rotation comes first and the offset is taken off last.
  auto global = [&](const Archi_point& local) {
    return local * plane.global_rotation() - plane.local_offset();
  };
  for (const edge_case& c : cases) {
    SCOPED_TRACE(c.label);
    const free_edge e(c.p0, c.p1);
    EXPECT_EQ(e.edge.classify(), c.klass);
    EXPECT_EQ(e.edge.get_cut_point(), c.cut);
    EXPECT_EQ(e.edge.get_side(), c.side);
    // Rounding in the rotation could carry a vertex across the 1e-5 limit, so the rows lying at it
    // are checked unturned only.
    if (!c.rotated) continue;
    const free_edge turned(global(c.p0), global(c.p1));
    EXPECT_EQ(turned.edge.classify_in(plane), c.klass);
    // Classes 0 and 1 have no cut point, and moving the default point into the global frame would
    // give a place that means nothing.
    if (c.klass >= 2) {
      EXPECT_EQ(turned.edge.get_cut_point_in(plane), global(c.cut));
    }
    // A side is a direction, so it is rotated but not shifted by the offset.
    EXPECT_EQ(turned.edge.get_side_in(plane), c.side * plane.global_rotation());
    EXPECT_EQ(turned.a.point(), global(c.p0)) << "the vertices stay";
  }
}

TEST(model_parts_edges, slope_length_and_adjacency) {
  const free_edge rising({0, 0, 0}, {2, 0, 1}), falling({2, 0, 1}, {0, 0, 0}),
      vertical({0, 0, 0}, {0, 0, 5});
  // The first axis over the second: z rises 1 while x runs 2, giving 0.5.
  EXPECT_EQ(rising.edge.get_slope(2, 0), 0.5);
  // Turning the edge round flips the sign. The differences are -1 in z and -2 in x, whose plain
  // quotient would be 0.5, so the run does not bring in its own sign.
  EXPECT_EQ(falling.edge.get_slope(2, 0), -0.5);
  // A run of zero answers the fixed value 1e99 instead of dividing; with the axes swapped it is 0
  // over 5.
  EXPECT_EQ(vertical.edge.get_slope(2, 0), 1e99);
  EXPECT_EQ(vertical.edge.get_slope(0, 2), 0.0);
  EXPECT_EQ(vertical.edge.get_length(), 5.0);

  // a - c - b in a chain: c bridges a and b; a and b share nothing.
  Archi_3d_vertex v1(1, {0, 0, 0}), v2(2, {1, 0, 0}), v3(3, {2, 0, 0}), v4(4, {3, 0, 0});
  Archi_3d_edge a, c, b;
  for (auto [e, p, q] : {std::tuple{&a, &v1, &v2}, {&c, &v2, &v3}, {&b, &v3, &v4}}) {
    e->add_vertex(p);
    e->add_vertex(q);
  }
  // To bridge, an edge must share a vertex with each of two edges that share none with each other.
  // The two refusals below break one half of that each.
  EXPECT_TRUE(c.bridges(a, b));
  EXPECT_FALSE(a.bridges(c, b)) << "a shares no vertex with b";
  EXPECT_FALSE(c.bridges(a, c)) << "a and c share a vertex";
  EXPECT_EQ(c.reference_count(), 2);

  // Faces: an edge with one face compares the entries it has.
  Archi_3d_polygon f1, f2, f3;
  // Leaves a with f1, c with f2 and f1, and b with f3 and f2: c has a face in common with both, a
  // and b have none. The shared faces stand at different places in the lists, so every pairing has
  // to be compared.
  a.add_polygon(&f1);
  c.add_polygon(&f2);
  c.add_polygon(&f1);
  b.add_polygon(&f3);
  b.add_polygon(&f2);
  EXPECT_TRUE(a.shares_polygon(c));
  EXPECT_FALSE(a.shares_polygon(b));
  EXPECT_TRUE(b.shares_polygon(c));
  Archi_3d_edge lonely;
  EXPECT_FALSE(lonely.shares_polygon(a));
  c.remove_polygon(&f1);
  EXPECT_FALSE(a.shares_polygon(c));
}

TEST(model_parts_edges, edge_pointers_run_their_direction) {
  const free_edge e({1, 2, 3}, {4, 5, 6});
  // The pointer type takes a non-const edge; the cast is harmless here because the test only reads
  // through it.
  const Archi_3d_edge_ptr forward(const_cast<Archi_3d_edge*>(&e.edge), false);
  const Archi_3d_edge_ptr backward(const_cast<Archi_3d_edge*>(&e.edge), true);
  EXPECT_EQ(forward.get_origin_vertex(), &e.a);
  EXPECT_EQ(forward.get_end_point(), Archi_point(4, 5, 6));
  EXPECT_EQ(backward.get_origin_vertex(), &e.b);
  EXPECT_EQ(backward.get_end_point(), Archi_point(1, 2, 3));
  EXPECT_TRUE(forward == backward) << "equality ignores the direction";

  const Archi_3d_edge_ptr empty;
  const Archi_3d_edge no_vertices;
  const Archi_3d_edge_ptr bare(const_cast<Archi_3d_edge*>(&no_vertices), false);
  // Two ways of having no vertices: no edge at all, and an edge without any. The points fall back
  // to the origin, but the vertex getters have nothing to return and throw.
  for (const Archi_3d_edge_ptr* p : {&empty, &bare}) {
    EXPECT_EQ(p->get_origin_point(), Archi_point(0, 0, 0));
    EXPECT_EQ(p->get_end_point(), Archi_point(0, 0, 0));
    try {
      p->get_origin_vertex();
      ADD_FAILURE() << "no throw";
    } catch (const Archi_except_badindex& x) {
      // The text is matched letter for letter, its spelling included.
      EXPECT_THAT(x.details(), ::testing::HasSubstr(
                                   "Error rasied by class Archi_3d_edge_ptr::get_origin_vertex"));
    }
    try {
      p->get_end_vertex();
      ADD_FAILURE() << "no throw";
    } catch (const Archi_except_badindex& x) {
      EXPECT_THAT(x.details(),
                  ::testing::HasSubstr("Error rasied by class Archi_3d_edge_ptr::get_end_vertex"));
    }
  }
}

// ---------------------------------------------------------------- faces

TEST(model_parts_faces, merge_joins_at_the_first_shared_edge) {
  // Held through unique_ptr so that the raw pointers handed out stay valid when the vector grows.
  std::vector<std::unique_ptr<Archi_3d_edge>> edges;
  auto edge = [&](int32_t i) {
    edges.push_back(std::make_unique<Archi_3d_edge>(i, 0, 0));
    return edges.back().get();
  };
  Archi_3d_edge *a1 = edge(1), *s = edge(2), *a2 = edge(3), *a3 = edge(4), *b1 = edge(5),
                *b2 = edge(6), *b3 = edge(7), *t = edge(8);
  auto indices = [](const Archi_3d_polygon& p) {
    std::vector<std::pair<int32_t, bool>> out;
    for (const auto& e : p.edge_ptrs()) out.emplace_back(e.edge()->index(), e.reversed());
    return out;
  };
  using v = std::vector<std::pair<int32_t, bool>>;

  Archi_3d_polygon first(3, 4, 5, {0, 0, 1}, 6), second;
  for (auto* e : {a1, s, a2, a3}) first.add_edge_ptr(e, false);
  for (auto* e : {b1, b2}) second.add_edge_ptr(e, false);
  second.add_edge_ptr(s, true);
  second.add_edge_ptr(b3, false);
  Archi_3d_polygon out;
  ASSERT_TRUE(first.merge(second, out));
  // The shared edge 2 drops out and the other face is spliced in its place, starting after its own
  // pointer to that edge and wrapping round: 1, then 7, 5, 6, then 3, 4. Index and material come
  // from the face merged into.
  EXPECT_EQ(indices(out),
            (v{{1, false}, {7, false}, {5, false}, {6, false}, {3, false}, {4, false}}));
  EXPECT_EQ(out.index(), 3);
  EXPECT_EQ(out.material_value(), 6);

  // Two shared edges: the first of this face's meets the other's pointer to it.
  Archi_3d_polygon twice, back;
  for (auto* e : {a1, s, t}) twice.add_edge_ptr(e, false);
  for (auto* e : {t, s}) back.add_edge_ptr(e, true);
  ASSERT_TRUE(twice.merge(back, out));
  // Only edge 2, the first one shared, is joined at and dropped. Edge 8 is shared as well but
  // stays, once in each direction.
  EXPECT_EQ(indices(out), (v{{1, false}, {8, true}, {8, false}}));

  Archi_3d_polygon apart;
  apart.add_edge_ptr(b1, false);
  EXPECT_FALSE(first.merge(apart, out));
  // A merge that finds no shared edge also empties the result, which still held the previous one.
  EXPECT_EQ(out.edge_count(), 0);
  EXPECT_TRUE(first.shares_edge(second));
  EXPECT_FALSE(first.shares_edge(apart));
  first.remove_edge(s);
  EXPECT_FALSE(first.has_edge(s));
  EXPECT_EQ(first.edge_count(), 3);
}

TEST(model_parts_faces, a_vertical_face_unfolds_from_the_vertex_nearest_the_reference) {
  Archi_3d_vertex v0(1, {0, 0, 0}), v1(2, {4, 0, 0}), v2(3, {4, 0, 3}), v3(4, {0, 0, 3});
  Archi_3d_edge e0, e1, e2, e3;
  Archi_3d_vertex* ring[] = {&v0, &v1, &v2, &v3};
  Archi_3d_edge* edges[] = {&e0, &e1, &e2, &e3};
  Archi_3d_polygon face;
  for (int i = 0; i < 4; ++i) {
    edges[i]->add_vertex(ring[i]);
    // The remainder closes the ring: the fourth edge runs from v3 back to v0.
    edges[i]->add_vertex(ring[(i + 1) % 4]);
    face.add_edge_ptr(edges[i], false);
  }
  Archi_polygon out;
  // The reference lies 0.1 above v2, so the outline starts there. Height becomes y measured from
  // that vertex, z = 0 giving -3, while x stays, and the points run against the ring: v2, v1, v0,
  // v3.
  ASSERT_TRUE(face.project_outline(out, {4, 0, 3.1}));
  EXPECT_THAT(points_of(out), ::testing::ElementsAre(Archi_point(4, 0), Archi_point(4, -3),
                                                     Archi_point(0, -3), Archi_point(0, 0)));
  Archi_polygon none;
  EXPECT_FALSE(Archi_3d_polygon().project_outline(none, {0, 0, 0}));
}

// ---------------------------------------------------------------- through the host

class model_parts_test : public element_fixture {
 protected:
  void TearDown() override {
    the_application().close_project();
    element_fixture::TearDown();
  }
  Archi_3d_description loaded(std::vector<m3::body> bodies) {
    const auto& e = seed(6);
    m3::seed(e.guid(), std::move(bodies));
    Archi_3d_description d;
    // A fatal assertion needs a function returning void, so a failed load is only recorded here
    // and callers assert the body count before using a body.
    EXPECT_TRUE(d.load(e.index(), 6));
    return d;
  }
};

TEST_F(model_parts_test, plan_contours_of_a_face_with_a_hole) {
  m3::mesh_builder b;
  std::vector<int32_t> outer, inner;
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}})
    outer.push_back(b.add_vertex(x, y, 2));
  // Wound the opposite way to the outer ring; the hole is expected back in this same order.
  for (auto [x, y] : {std::pair{3, 3}, {3, 6}, {6, 6}, {6, 3}})
    inner.push_back(b.add_vertex(x, y, 2));
  b.add_face({outer, inner}, {0, 0, 1}, 1);
  const Archi_3d_description d = loaded({b.take()});
  ASSERT_EQ(d.bodies().size(), 1u);
  Archi_polygon out;
  ASSERT_TRUE(d.bodies()[0].polygons()[0]->plan_contours(out));
  EXPECT_THAT(points_of(out), ::testing::ElementsAre(Archi_point(0, 0), Archi_point(10, 0),
                                                     Archi_point(10, 10), Archi_point(0, 10)));
  // Holes are numbered from 1, so the only one is get_hole(1).
  ASSERT_EQ(out.hole_count(), 1);
  EXPECT_THAT(points_of(out.get_hole(1)),
              ::testing::ElementsAre(Archi_point(3, 3), Archi_point(3, 6), Archi_point(6, 6),
                                     Archi_point(6, 3)));
}

// A triangle with an edge of 1e-9 beside a neighbour across its next edge, and a lone such
// triangle far off.
m3::body collapsing_triangles() {
  m3::body b;
  b.vertices = {{0, 0, 0}, {1e-9, 0, 0},     {0, 1, 0}, {1, 1, 0},
                {5, 5, 0}, {5 + 1e-9, 5, 0}, {5, 6, 0}};
  // Vertex numbers start at 1. Edges 1 and 6 are the 1e-9 ones, and edge 2 joins the first
  // triangle to its neighbour.
  b.edges = {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 3}, {5, 6}, {6, 7}, {7, 5}};
  // Three per face. The neighbour runs 2 to 4, 4 to 3, then back along edge 2, hence the -2.
  b.references = {1, 2, 3, 4, 5, -2, 6, 7, 8};
  b.vectors = {{0, 0, 1}};
  b.materials = {1};
  b.polygons = {{0, 1, 1, 1, 3}, {0, 1, 1, 4, 6}, {0, 1, 1, 7, 9}};
  return b;
}

TEST_F(model_parts_test, clean_up_dissolves_a_triangle_with_a_short_edge) {
  const Archi_3d_description d = loaded({collapsing_triangles()});
  ASSERT_EQ(d.bodies().size(), 1u);
  const Archi_3d_body& b = d.bodies()[0];
  ASSERT_EQ(b.polygons().size(), 1u);
  const Archi_3d_polygon& neighbour = *b.polygons()[0];
  // The neighbour keeps its host index 2 although it is now the only face left.
  EXPECT_EQ(neighbour.index(), 2);
  std::vector<std::pair<int32_t, bool>> ptrs;
  for (const auto& e : neighbour.edge_ptrs()) ptrs.emplace_back(e.edge()->index(), e.reversed());
  // With edge 1 gone, edges 2 and 3 lie on each other and only 3 is kept. It runs from vertex 3 to
  // 1, the way the neighbour used edge 2 backwards, so its pointer is not reversed.
  EXPECT_THAT(
      ptrs, ::testing::ElementsAre(std::pair{4, false}, std::pair{5, false}, std::pair{3, false}));
  std::vector<int32_t> edges, vertices;
  for (const auto& e : b.edges()) {
    edges.push_back(e->index());
    EXPECT_THAT(e->polygons(), ::testing::ElementsAre(&neighbour));
  }
  for (const auto& v : b.vertices()) vertices.push_back(v->index());
  EXPECT_THAT(edges, ::testing::ElementsAre(3, 4, 5));
  // Vertices 1 and 2 both stay, 1 through edge 3 and 2 through edge 4, although they are only 1e-9
  // apart. The lone triangle's vertices 5 to 7 go with it.
  EXPECT_THAT(vertices, ::testing::ElementsAre(1, 2, 3, 4));
  // Checks the links both ways: an edge listed by a vertex must list that vertex too, so none may
  // still point to a removed edge's ends.
  for (const auto& v : b.vertices())
    for (const Archi_3d_edge* e : v->edges())
      EXPECT_THAT(e->vertices(), ::testing::Contains(v.get()));
}

// A triangle that loses an edge has two left and bounds nothing, so it goes; this face of five
// still has four and stays, with the other edges keeping their numbers and order.
TEST_F(model_parts_test, a_face_of_more_edges_only_loses_the_short_one) {
  m3::body b;
  b.vertices = {{0, 0, 0}, {1, 0, 0}, {1 + 1e-9, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  b.edges = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}};
  b.references = {1, 2, 3, 4, 5};
  b.vectors = {{0, 0, 1}};
  b.materials = {1};
  b.polygons = {{0, 1, 1, 1, 5}};
  const Archi_3d_description d = loaded({b});
  ASSERT_EQ(d.bodies().size(), 1u);
  const Archi_3d_body& body = d.bodies()[0];
  ASSERT_EQ(body.polygons().size(), 1u);
  std::vector<int32_t> ptrs;
  for (const auto& e : body.polygons()[0]->edge_ptrs()) ptrs.push_back(e.edge()->index());
  EXPECT_THAT(ptrs, ::testing::ElementsAre(1, 3, 4, 5));
  EXPECT_EQ(body.edges().size(), 4u);
  EXPECT_EQ(body.vertices().size(), 5u) << "the short edge's vertices are not merged";
}

TEST(model_parts_dump, vertex_lines_fit_the_index_to_three_characters) {
  // Without the element fixture the test sets up a host of its own, and its table and token must
  // be in place before a dump can report through it.
  hostsim::Host h;
  host::import_table(h.table().data());
  host::set_token(h.token());
  // The argument is the depth, three spaces for each level: the dump at 2 is indented six further.
  // The index fills three places, so 7 is padded and 12345 is cut to 123.
  Archi_3d_vertex(7, {1.5, 0, -2}).dump(0);
  Archi_3d_vertex(12345, {0.1, 2.25, -0.5}).dump(2);
  EXPECT_THAT(lines(h, {"report"}),
              ::testing::ElementsAre("report: 3d vertex : 7    (1.5, 0, -2)",
                                     "report:       3d vertex : 123  (0.1, 2.25, -0.5)"));
  // The imported table belongs to h, so it is let go before h is destroyed at the end of the test.
  host::reset_table();
}

}  // namespace
