// Loading an element's 3D model from the simulated host's components: the mesh the faces,
// edges and vertices make, the host's answers that end a load, the placement of door and window
// models through their wall, and a fault sweep over a load.
#include <gmock/gmock.h>

#include <functional>

#include "elements/element_support.h"
#include "framework/app/application.h"
#include "framework/elements/model_3d.h"
#include "host/forwarders.h"
#include "host/wall_records.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/project/stories.h"
#include "kit/element_fixture.h"
#include "kit/fault_sweep.h"
#include "kit/model3d_shapes.h"
#include "kit/transcript_lines.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace m3 = hostsim::model3d;
namespace eh = host::element_header;

// Seeds small meshes into the simulated host, loads them with Archi_3d_description and compares
// the bodies, faces, edges and vertices that come out. A mesh names its parts by index from 1:
// edges name vertices, references name edges, with a minus sign for one run backwards, and each
// polygon takes a range of references. seeded stores the element before its model, because the
// model is filed under the element's guid, and load then finds it by index and type. A part that
// cannot be read fails the whole load and leaves the description unloaded.
constexpr uint32_t object_type = 6;

// Two triangles over (0,0)-(1,0)-(0,1) and (1,0)-(1,1)-(0,1) sharing the edge from (1,0) to
// (0,1): the second runs it reversed.
m3::body two_triangles() {
  m3::body b;
  b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  b.edges = {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 3}};
  // The first face takes references 1 to 3 and runs through vertices 1, 2, 3 and back to 1. The
  // second takes 4 to 6: -2 runs edge 2 from vertex 3 to 2, edge 4 goes on to vertex 4, and edge 5
  // returns to 3. Without the minus the second outline would not close.
  b.references = {1, 2, 3, -2, 4, 5};
  b.vectors = {{0, 0, 1}};
  b.materials = {7};
  // The last two numbers are the first and last reference of the face, both included.
  b.polygons = {{0, 1, 1, 1, 3}, {0, 1, 1, 4, 6}};
  return b;
}

// One triangle whose references are given.
m3::body triangle(std::vector<int32_t> references) {
  m3::body b;
  b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  b.edges = {{1, 2}, {2, 3}, {3, 1}};
  b.references = std::move(references);
  b.vectors = {{0, 0, 1}};
  b.materials = {1};
  // The range ends at the number of references given, so an extra entry, such as the 0 in {1, 0,
  // 2, 3}, still belongs to the face.
  b.polygons = {{0, 1, 1, 1, int32_t(b.references.size())}};
  return b;
}

// Looks an edge up by the index it has in the host, so callers need not rely on its place in
// edges(). Null when the body has no such edge.
const Archi_3d_edge* edge_of(const Archi_3d_body& b, int32_t index) {
  for (const auto& e : b.edges())
    if (e->index() == index) return e.get();
  return nullptr;
}

class description_3d_test : public element_fixture {
 protected:
  // The project is closed first, while the fixture beneath it is still set up; the base TearDown
  // comes last.
  void TearDown() override {
    the_application().close_project();
    element_fixture::TearDown();
  }
  // An element of the type whose model is the bodies, verbatim.
  const hostsim::stored_element& seeded(std::vector<m3::body> bodies, uint32_t type = object_type,
                                        const host::element_record& r = {}) {
    // The element has to exist first, since its guid is the key for the model.
    const auto& e = seed(type, r);
    m3::seed(e.guid(), std::move(bodies));
    return e;
  }
};

// ---------------------------------------------------------------- loading

struct load_case {
  const char* label;
  std::vector<m3::body> bodies;
  std::size_t body_count, faces, edges, vertices;  // of the first body, when there is one
  // Left null where the counts already say all there is to check.
  std::function<void(const Archi_3d_body&)> check;
};

TEST_F(description_3d_test, loading) {
  m3::body twelve = triangle({1, 2, 3});
  // Eleven vectors are (1, 0, 0) and only the twelfth is (0, 0, 2). Index -12 must therefore give
  // (0, 0, -2); being one place off would give (-1, 0, 0). The length of 2 also shows that the
  // normal is not scaled to 1.
  twelve.vectors.assign(12, {1, 0, 0});
  twelve.vectors[11] = {0, 0, 2};
  twelve.polygons[0].vector = -12;
  const load_case cases[] = {
      {"two_faces_sharing_an_edge_give_one_edge_with_both",
       {two_triangles()},
       1,
       2,
       5,
       4,
       [](const Archi_3d_body& b) {
         const Archi_3d_polygon& first = *b.polygons()[0];
         const Archi_3d_polygon& second = *b.polygons()[1];
         const Archi_3d_edge* shared = edge_of(b, 2);
         ASSERT_NE(shared, nullptr);
         // The edge must be one object known to both faces, listed in the order the faces were
         // read, and not a second edge made for the second face.
         EXPECT_THAT(shared->polygons(), ::testing::ElementsAre(&first, &second));
         EXPECT_EQ(first.edge_ptrs()[1].edge(), shared);
         EXPECT_FALSE(first.edge_ptrs()[1].reversed());
         EXPECT_EQ(second.edge_ptrs()[0].edge(), shared);
         EXPECT_TRUE(second.edge_ptrs()[0].reversed());
         // Edge 2 runs from (1, 0, 0) to (0, 1, 0). Used in reverse, it starts at its second
         // vertex.
         EXPECT_EQ(second.edge_ptrs()[0].get_origin_point(), Archi_point(0, 1, 0));
         EXPECT_EQ(first.material_value(), 7);
         EXPECT_EQ(first.material_index(), 1);
         EXPECT_EQ(first.normal(), Archi_point(0, 0, 1));
         // Checks the links in the other direction: each edge a vertex lists must have that vertex
         // as one of its ends.
         for (const auto& v : b.vertices())
           for (const Archi_3d_edge* e : v->edges())
             EXPECT_THAT(e->vertices(), ::testing::Contains(v.get()));
       }},
      {"a_reference_of_edge_0_adds_nothing",
       {triangle({1, 0, 2, 3})},
       1,
       1,
       3,
       3,
       [](const Archi_3d_body& b) { EXPECT_EQ(b.polygons()[0]->edge_count(), 3); }},
      {"vector_index_minus_12_negates_vector_12",
       {twelve},
       1,
       1,
       3,
       3,
       [](const Archi_3d_body& b) { EXPECT_EQ(b.polygons()[0]->normal(), Archi_point(0, 0, -2)); }},
      {"no_bodies", {}, 0, 0, 0, 0, nullptr},
      {"a_body_of_0_polygons_stays_empty", {m3::body{}}, 1, 0, 0, 0, nullptr},
      {"a_reference_range_ending_below_its_start_gives_no_edges",
       {[] {
         m3::body b = triangle({1, 2, 3});
         // The face itself is kept, but no edges or vertices are loaded although the host has
         // three of each: they are reached only through a face's references.
         b.polygons[0].first_reference = 3;
         b.polygons[0].last_reference = 1;
         return b;
       }()},
       1,
       1,
       0,
       0,
       nullptr},
      {"a_negative_polygon_count_gives_no_polygons",
       {[] {
         m3::body b = triangle({1, 2, 3});
         // The count is set apart from the list, so the host reports -3 while one polygon is
         // stored. The load must succeed with an empty body.
         b.polygon_count = -3;
         return b;
       }()},
       1,
       0,
       0,
       0,
       nullptr},
  };
  for (const load_case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto& e = seeded(c.bodies);
    Archi_3d_description d;
    ASSERT_TRUE(d.load(e.index(), object_type));
    EXPECT_TRUE(d.is_loaded());
    ASSERT_EQ(d.bodies().size(), c.body_count);
    // The remaining checks look at the first body, which does not exist here.
    if (c.body_count == 0) continue;
    const Archi_3d_body& b = d.bodies()[0];
    EXPECT_EQ(b.polygons().size(), c.faces);
    EXPECT_EQ(b.edges().size(), c.edges);
    EXPECT_EQ(b.vertices().size(), c.vertices);
    if (c.check) c.check(b);
  }
}

TEST_F(description_3d_test, the_body_record_is_carried) {
  m3::body b = box(0, 0, 0, 1, 2, 3);
  // A negative value and 65535 show that neither the sign nor the upper half of a 16-bit range is
  // lost on the way.
  b.value_a = -5;
  b.value_b = 7;
  b.value_c = 65535;
  b.block[0] = 0xAB;
  b.block[95] = 0xCD;
  const auto& e = seeded({b, box(5, 5, 5, 6, 6, 6)});
  Archi_3d_description d;
  ASSERT_TRUE(d.load(e.index(), object_type));
  ASSERT_EQ(d.bodies().size(), 2u);
  const Archi_3d_body& first = d.bodies()[0];
  // Only the step from one body to the next is checked, not the number the first one gets.
  EXPECT_EQ(first.get_index() + 1, d.bodies()[1].get_index());
  EXPECT_EQ(first.value_a(), -5);
  EXPECT_EQ(first.value_b(), 7);
  EXPECT_EQ(first.value_c(), 65535);
  EXPECT_EQ(first.block()[0], 0xAB);
  EXPECT_EQ(first.block()[95], 0xCD);
  EXPECT_EQ(first.corner_1(), Archi_point(0, 0, 0));
  EXPECT_EQ(first.corner_2(), Archi_point(1, 2, 3));
  EXPECT_EQ(first.edges().size(), 12u);
  EXPECT_EQ(first.vertices().size(), 8u);
  // A box has 6 faces of 4 edges, 24 uses in all, and each edge is shared by two faces: 24 / 2 =
  // 12 edges.
  for (const auto& edge : first.edges()) EXPECT_EQ(edge->polygons().size(), 2u);
}

// Answers the host gives that end the load: false, unloaded.
TEST_F(description_3d_test, unreadable_parts_end_the_load) {
  // spoil changes one thing in an otherwise good triangle, so the failure can come from nothing
  // else.
  struct bad_case {
    const char* label;
    std::function<void(m3::body&)> spoil;
  };
  // The triangle has 3 vertices, 3 edges, 3 references, one vector and one polygon, so vertex 9,
  // edge 9, vector 2, reference 4 and a second polygon are all out of range. INT32_MIN is a case
  // of its own: negative vector indexes are negated, and this one has no positive counterpart in
  // 32 bits.
  const bad_case cases[] = {
      {"a_vertex", [](m3::body& b) { b.edges[1].vertex_2 = 9; }},
      {"an_edge", [](m3::body& b) { b.references[2] = -9; }},
      {"a_vector", [](m3::body& b) { b.polygons[0].vector = 2; }},
      {"the_lowest_vector_index", [](m3::body& b) { b.polygons[0].vector = INT32_MIN; }},
      {"a_material", [](m3::body& b) { b.polygons[0].material = -1; }},
      {"a_reference", [](m3::body& b) { b.polygons[0].last_reference = 4; }},
      {"a_polygon", [](m3::body& b) { b.polygon_count = 2; }},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.label);
    m3::body b = triangle({1, 2, 3});
    c.spoil(b);
    const auto& e = seeded({b});
    Archi_3d_description d;
    EXPECT_FALSE(d.load(e.index(), object_type));
    EXPECT_FALSE(d.is_loaded());
  }
  Archi_3d_description d;
  EXPECT_FALSE(d.load(99, object_type)) << "no such element";
  EXPECT_FALSE(d.is_loaded());
}

TEST_F(description_3d_test, a_load_after_a_failed_one_starts_from_empty) {
  const auto& e = seeded({box(0, 0, 0, 1, 1, 1), box(2, 0, 0, 3, 1, 1)});
  host().inject({"model3d_get_component", std::nullopt, 60, host::err_generic});
  Archi_3d_description d;
  EXPECT_FALSE(d.load(e.index(), object_type));
  EXPECT_FALSE(d.is_loaded());
  // An empty list proves that the load got as far as the fault; otherwise the failure above could
  // have had another cause.
  EXPECT_TRUE(host().unfired_faults().empty());
  ASSERT_TRUE(d.load(e.index(), object_type));
  // Bodies left over from the broken attempt would make this more than 2.
  ASSERT_EQ(d.bodies().size(), 2u);
  for (const auto& b : d.bodies()) {
    EXPECT_EQ(b.polygons().size(), 6u);
    EXPECT_EQ(b.edges().size(), 12u);
  }
}

TEST_F(description_3d_test, the_element_loads_its_model_once) {
  host::element_record r;
  r.set<eh::type>(object_type);
  const auto& e = seeded({box(0, 0, 0, 1, 1, 1)});
  // The index and guid are known only after seeding. The element's record needs them to lead to
  // the seeded model.
  r.set<eh::index>(e.index());
  r.set<eh::guid>(e.guid());
  host().set_call_log(true);
  element_support::plain_element element(host::element_header_record(r.data()), nullptr, nullptr);
  ASSERT_TRUE(element.get_3d_description().is_loaded());
  // Counted after the first access, which does the loading; the second access must add no host
  // call.
  const auto calls = host().calls().size();
  EXPECT_EQ(element.get_3d_description().bodies().size(), 1u);
  EXPECT_EQ(host().calls().size(), calls) << "a loaded model is not read again";
}

TEST_F(description_3d_test, copies_share_nothing) {
  const auto& e = seeded({two_triangles(), box(0, 0, 0, 1, 1, 1)});
  Archi_3d_description d;
  ASSERT_TRUE(d.load(e.index(), object_type));
  Archi_3d_description copy(d);
  Archi_3d_description assigned;
  assigned = d;
  for (const Archi_3d_description* c : {&copy, &assigned}) {
    EXPECT_TRUE(c->is_loaded());
    ASSERT_EQ(c->bodies().size(), 2u);
    const Archi_3d_body& b = c->bodies()[0];
    ASSERT_EQ(b.edges().size(), 5u);
    // Equal content is not enough. The copy must have its own edges, and their links must point to
    // the copy's own polygons, or they would lead back into d and dangle once it was gone.
    EXPECT_NE(b.edges()[0].get(), d.bodies()[0].edges()[0].get());
    const Archi_3d_edge* shared = edge_of(b, 2);
    EXPECT_THAT(shared->polygons(),
                ::testing::ElementsAre(b.polygons()[0].get(), b.polygons()[1].get()));
  }
  // Moving one copy and then the other shows that no vertex is shared: the source stays at the
  // origin both times.
  copy += Archi_point(1, 0, 0);
  EXPECT_EQ(d.bodies()[0].vertices()[0]->point(), Archi_point(0, 0, 0));
  EXPECT_EQ(copy.bodies()[0].vertices()[0]->point(), Archi_point(1, 0, 0));
  assigned -= Archi_point(0, 2, 0);
  EXPECT_EQ(assigned.bodies()[0].vertices()[0]->point(), Archi_point(0, -2, 0));
  EXPECT_EQ(d.bodies()[0].vertices()[0]->point(), Archi_point(0, 0, 0));
}

// ---------------------------------------------------------------- placement

m3::body window_body() {
  m3::body b;
  // The second vertex has three different coordinates, so any axes exchanged during placement
  // would show.
  b.vertices = {{0, 0, 0}, {0.5, 2.0, 0.25}, {1, 0, 0}};
  b.edges = {{1, 2}, {2, 3}, {3, 1}};
  b.references = {1, 2, 3};
  b.vectors = {{0, 0, 1}};
  b.materials = {1};
  b.polygons = {{0, 1, 1, 1, 3}};
  return b;
}

// story and base belong to the wall, position and height to the opening. Without owned the opening
// has no link to the wall and the model must stay as it was read.
struct placement_case {
  const char* label;
  uint32_t type;
  std::array<double, 4> wall;  // begin and end
  int16_t story;
  double base, position, height;
  bool owned;
  Archi_point first, second;  // where (0, 0, 0) and (0.5, 2.0, 0.25) land
};

TEST_F(description_3d_test, door_and_window_models_land_in_their_wall) {
  // Placement adds the level of the wall's story, so the levels have to be fixed here: 0 and 3.0.
  hostsim::stories::current().stories = {{0, 0.0, "Ground Floor"}, {1, 3.0, "First Floor"}};
  // In the first case the origin lands 1.0 along the wall from (2, 3), at (3, 3), and at height
  // 3.0 + 0.5 + 0.9 = 4.4. The model's x runs along the wall, its y goes up and its z goes to the
  // right of the wall's direction, so (0.5, 2.0, 0.25) becomes x 3 + 0.5, y 3 - 0.25 and height
  // 4.4 + 2.0. For the wall along y, right is towards positive x, which gives (0.25, 1.5, 2.0).
  const placement_case cases[] = {
      {"window_in_a_wall_along_x",
       4,
       {2, 3, 12, 3},
       1,
       0.5,
       1.0,
       0.9,
       true,
       {3, 3, 4.4},
       {3.5, 2.75, 6.4}},
      {"window_in_a_wall_along_y",
       4,
       {0, 0, 0, 10},
       0,
       0,
       1.0,
       0,
       true,
       {0, 1, 0},
       {0.25, 1.5, 2.0}},
      {"door_without_owner",
       5,
       {2, 3, 12, 3},
       1,
       0.5,
       1.0,
       0.9,
       false,
       {0, 0, 0},
       {0.5, 2.0, 0.25}},
  };
  for (const placement_case& c : cases) {
    SCOPED_TRACE(c.label);
    host::element_record w;
    w.set<eh::story>(c.story);
    w.set<host::wall::base_level>(c.base);
    w.set<host::wall::begin_x>(c.wall[0]);
    w.set<host::wall::begin_y>(c.wall[1]);
    w.set<host::wall::end_x>(c.wall[2]);
    w.set<host::wall::end_y>(c.wall[3]);
    const auto& wall = seed(host::wall::type, w);
    host::element_record o;
    o.set<host::opening::location>(c.position);
    o.set<host::opening::sill>(c.height);
    // The wall is seeded in every case, so the last case differs by the missing owner and not by a
    // missing wall.
    if (c.owned) o.set<host::opening::owner>(wall.guid());
    const auto& opening = seeded({window_body()}, c.type, o);
    Archi_3d_description d;
    ASSERT_TRUE(d.load(opening.index(), c.type));
    ASSERT_EQ(d.bodies().size(), 1u);
    const auto& v = d.bodies()[0].vertices();
    EXPECT_EQ(v[0]->point(), c.first);
    EXPECT_EQ(v[1]->point(), c.second);
    EXPECT_EQ(d.bodies()[0].polygons()[0]->normal(), Archi_point(0, 0, 1)) << "normals stay";
  }
}

// ---------------------------------------------------------------- dump

TEST_F(description_3d_test, dump) {
  m3::body b;
  b.vertices = {{1.5, 0, -2}, {0, 1, 0}, {1, 1, 1}};
  b.edges = {{1, 2}, {2, 3}, {3, 1}};
  b.references = {1, 2, 3};
  b.vectors = {{0, 0, 1}};
  b.materials = {1};
  b.polygons = {{0, 1, 1, 1, 3}};
  const auto& e = seeded({b});
  Archi_3d_description d;
  ASSERT_TRUE(d.load(e.index(), object_type));
  // Remembers where the transcript ends, so that only the lines written by the dump are compared.
  const std::size_t from = host().transcript().size();
  d.dump(1);
  // The body's number is read from the loaded body, as the test does not fix it in advance.
  const std::string body = "report:       3d body : " + std::to_string(d.bodies()[0].get_index());
  // Vertices are printed under each edge that uses them, so all three appear twice, and the order
  // within an edge is the order in which it runs.
  EXPECT_THAT(
      lines(host(), {"report"}, from),
      ::testing::ElementsAre(
          "report:    3d description : ", body, "report:          3d polygon : 1",
          "report:             3d edge : 1", "report:                3d vertex : 1    (1.5, 0, -2)",
          "report:                3d vertex : 2    (0, 1, 0)", "report:             3d edge : 2",
          "report:                3d vertex : 2    (0, 1, 0)",
          "report:                3d vertex : 3    (1, 1, 1)", "report:             3d edge : 3",
          "report:                3d vertex : 3    (1, 1, 1)",
          "report:                3d vertex : 1    (1.5, 0, -2)"));
}

// ---------------------------------------------------------------- faults

TEST(description_3d_sweep, a_load_fails_cleanly_at_every_host_call) {
  auto session = [](hostsim::Host& h) {
    host::element_record r;
    r.set<eh::type>(object_type);
    const auto& e = h.elements().add(r, {});
    // Three bodies of different shape, so that faults also fall in the middle of a model, after
    // some bodies are complete.
    m3::seed(e.guid(), {two_triangles(), box(0, 0, 0, 1, 1, 1), prism(5)});
    Archi_3d_description d;
    const bool ok = d.load(e.index(), object_type);
    const bool faulted = std::any_of(h.calls().begin(), h.calls().end(),
                                     [](const hostsim::call_entry& c) { return c.faulted; });
    // Holds in both directions: a failed host call may not be passed over, and a run without one
    // must load everything.
    EXPECT_EQ(ok, !faulted);
    EXPECT_EQ(d.is_loaded(), ok);
    if (ok) {
      EXPECT_EQ(d.bodies().size(), 3u);
    }
  };
  // The lower bound guards against a session that ends early and so leaves the sweep with hardly
  // any calls to fail.
  EXPECT_GT(testkit::sweep_host_calls(session, 600), 100u);
}

}  // namespace
