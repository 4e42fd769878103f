// The simulated host's models beyond slabs, roofs and plain straight walls: curved walls
// (faceted, with their openings), straight walls whose openings leave the wall or overlap,
// polygon walls, columns, objects, doors and windows; and a wall's model made again when a wall
// joined to it changes.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <set>

#include "host/column_records.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"
#include "host/object_records.h"
#include "host/wall_records.h"
#include "hostsim/library/library.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/elements/object_hotspots.h"
#include "hostsim/library/parameters.h"
#include "hostsim/project/stories.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"
#include "kit/joined_walls.h"
#include "kit/outline_memo.h"

namespace {

using namespace testkit;
namespace m3 = hostsim::model3d;
namespace eh = host::element_header;
namespace wl = host::wall;
namespace op = host::opening;
// Puts walls, openings, columns and objects into the store as records, has m3::generate make their
// bodies, and checks the geometry by means independent of the generator. loops_of decodes a face's
// signed edge references into vertex loops; volume_of and expect_outward_normals build on it to
// prove a body closed, of the right size and facing outwards. The fixture's wall, opening and
// model helpers are used in that order, since an opening names its wall by guid. The test of
// remade models goes through the host's element calls instead and counts generations.
constexpr double pi = std::numbers::pi;

// A body's faces as loops of vertices in the direction they run (a reference's sign turns its
// edge), split where a loop closes.
std::vector<std::vector<m3::vertex>> loops_of(const m3::body& b, const m3::polygon& p) {
  std::vector<std::vector<m3::vertex>> out;
  // Vertex numbers start at 1, so 0 is free to mean that no loop is open.
  int32_t start = 0, at = 0;
  for (int32_t r = p.first_reference; r <= p.last_reference; ++r) {
    // References, edges and vertices are numbered from 1, hence the - 1 at each vector access. The
    // sign of a reference has to be dropped before it can serve as an index.
    const int32_t e = b.references[std::size_t(r - 1)];
    if (e == 0) continue;  // a hole begins
    const m3::edge& g = b.edges[std::size_t(std::abs(e) - 1)];
    // Reference -3, for example, runs along edge 3 from its vertex_2 to its vertex_1.
    const int32_t from = e > 0 ? g.vertex_1 : g.vertex_2, to = e > 0 ? g.vertex_2 : g.vertex_1;
    if (start == 0) {
      start = from;
      out.emplace_back();
    }
    // The first edge of a loop has no predecessor, so it is compared with itself and passes. A
    // later edge must begin where the last one ended.
    EXPECT_EQ(from, at == 0 ? from : at) << "a loop runs on";
    // Just the starting vertex of an edge is kept, so the closing vertex is not repeated at the
    // loop's end.
    out.back().push_back(b.vertices[std::size_t(from - 1)]);
    at = to;
    // Back at the first vertex, both markers are cleared and the next reference opens a new loop.
    if (to == start) start = at = 0;
  }
  EXPECT_EQ(start, 0) << "every loop closes";
  return out;
}

// The volume the faces enclose, positive when their loops run counterclockwise seen from
// outside; and every edge must have exactly two faces.
double volume_of(const m3::body& b) {
  // Counts how often faces refer to an edge, in either direction. Two uses per edge make the
  // surface closed, and without that the volume below would mean nothing.
  std::map<int32_t, int> uses;
  double v = 0;
  for (const m3::polygon& p : b.polygons) {
    for (int32_t r = p.first_reference; r <= p.last_reference; ++r)
      if (const int32_t e = b.references[std::size_t(r - 1)]; e != 0) ++uses[std::abs(e)];
    for (const auto& loop : loops_of(b, p))
      for (std::size_t i = 1; i + 1 < loop.size(); ++i) {
        // Each loop is cut into a fan of triangles from its first vertex. A hole's loop runs the
        // other way round, so its triangles subtract, and concave outlines come out right for the
        // same reason.
        const m3::vertex &a = loop[0], &q = loop[i], &c = loop[i + 1];
        // Adds a . (q x c), six times the signed volume of the tetrahedron between the triangle
        // and the origin. For (1,0,0), (0,1,0), (0,0,1) this is 1, and the division by 6 at the
        // end gives 1/6.
        v += a.x * (q.y * c.z - q.z * c.y) - a.y * (q.x * c.z - q.z * c.x) +
             a.z * (q.x * c.y - q.y * c.x);
      }
  }
  for (const auto& [e, n] : uses) EXPECT_EQ(n, 2) << "edge " << e << " of a closed body";
  // An edge that no face refers to is missing from the map, so the sizes differ.
  EXPECT_EQ(uses.size(), b.edges.size()) << "no edge without a face";
  return v / 6;
}

// Each face's normal agrees with the Newell normal of its first loop.
void expect_outward_normals(const m3::body& b) {
  for (const m3::polygon& p : b.polygons) {
    const auto loops = loops_of(b, p);
    ASSERT_FALSE(loops.empty());
    double nx = 0, ny = 0, nz = 0;
    // The first loop is enough for the direction, since a hole's loop would point the opposite
    // way.
    const auto& l = loops[0];
    for (std::size_t i = 0; i < l.size(); ++i) {
      const m3::vertex &a = l[i], &c = l[(i + 1) % l.size()];
      // Newell's sums give a vector along the face's normal, twice the face's area long. The
      // counterclockwise unit square in the plan gives nz = 2. The modulo above closes the loop
      // from its last vertex to its first.
      nx += (a.y - c.y) * (a.z + c.z);
      ny += (a.z - c.z) * (a.x + c.x);
      nz += (a.x - c.x) * (a.y + c.y);
    }
    const m3::vertex& n = b.vectors[std::size_t(p.vector - 1)];
    // The sign of the product is enough, so neither vector needs unit length. Together with a
    // positive volume_of, it shows that the stored normals point out of the solid.
    EXPECT_GT(nx * n.x + ny * n.y + nz * n.z, 0);
  }
}

std::size_t soft_edges(const m3::body& b) {
  std::size_t n = 0;
  // Bit 0 of an edge's value marks it as soft.
  for (const m3::edge& e : b.edges) n += (e.value & 1u) != 0;
  return n;
}

std::size_t faces_with(const m3::body& b, uint16_t material) {
  std::size_t n = 0;
  // A face holds a position, counted from 1, in its body's material list; the list holds the
  // material's number, which is what the tests compare.
  for (const m3::polygon& p : b.polygons) n += b.materials[std::size_t(p.material - 1)] == material;
  return n;
}

class model3d_solids_test : public element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    // Set after the base set-up. Story 1 lies at 2.0, so a wall 3 high on it runs from z = 2 to z
    // = 5, the heights the tests expect.
    hostsim::stories::current().stories = {{0, 0.0, "Ground Floor"}, {1, 2.0, "First Floor"}};
  }
  // Stores a wall and returns the store's own element, not a copy. Tests go on using the reference
  // after adding openings and further walls.
  hostsim::stored_element& wall(const joined_wall_spec& s, int16_t story = 1) {
    const host::guid g = add_joined_wall(store(), s);
    hostsim::stored_element& w = *store().find(g);
    w.record.set<eh::story>(story);
    // Three different numbers let a test tell a face by its material: 11 on the reference line's
    // side, 12 on the opposite side, 13 on the remaining faces.
    w.record.set<wl::material_1>(11);
    w.record.set<wl::material_2>(12);
    w.record.set<wl::material_3>(13);
    // Called once the story and materials are set, so the host's handling of a stored wall sees
    // the finished record.
    hostsim::wall_stored(store(), w);
    return w;
  }
  void opening(const hostsim::stored_element& w, uint32_t type, double at, double width,
               double sill, double height) {
    host::element_record o;
    o.set<eh::type>(type);
    o.set<op::owner>(w.guid());
    // The location is the opening's middle along the wall: 2.5 with a width of 1.0 covers 2.0 to
    // 3.0. The sill counts from the wall's base.
    o.set<op::location>(at);
    o.set<op::width>(width);
    o.set<op::sill>(sill);
    o.set<op::height>(height);
    hostsim::wall_stored(store(), store().add(o, {}));
  }
  std::vector<m3::body> model(const hostsim::stored_element& e) {
    // Looks the element up again by guid and generates directly, without the host call that the
    // test of remade models uses.
    return m3::generate(store(), *store().find(e.guid()));
  }
};

// A curved wall of radius 5 on its reference line about the origin, from angle 0, 0.3 thick on
// the centre's side of the reference line, 3 high over the story at 2.
struct curved_case {
  const char* label;
  double sweep;
  // Type, location, width, sill, height.
  std::vector<std::tuple<uint32_t, double, double, double, double>> openings;
};

TEST_F(model3d_solids_test, a_curved_wall_is_faceted_on_its_radii_with_its_openings_cut) {
  const double radius = 5, t = 0.3;
  const curved_case cases[] = {
      {"a_quarter_turning_left", pi / 2, {}},
      {"a_quarter_turning_right", -pi / 2, {}},
      {"a_window", pi / 2, {{op::window_type, 4.0, 1.2, 0.9, 1.5}}},
      {"a_door", pi, {{op::door_type, 2.0, 0.9, 0, 2.1}}},
      {"a_window_and_a_door_side_by_side",
       pi,
       {{op::window_type, 4.0, 1.2, 0.9, 1.5}, {op::door_type, 8.0, 0.9, 0, 2.1}}},
      // Cut at the wall's top: a notch from above, and a door that parts the wall in two.
      {"a_window_through_the_top", pi / 2, {{op::window_type, 4.0, 1.2, 2.0, 2.0}}},
      {"a_door_through_the_top", pi, {{op::door_type, 6.0, 1.0, 0, 3.5}}},
  };
  for (const curved_case& c : cases) {
    SCOPED_TRACE(c.label);
    // The wall begins at (5, 0), and its end follows from the sweep, so a negative sweep puts the
    // end below the x axis.
    const double x2 = radius * std::cos(c.sweep), y2 = radius * std::sin(c.sweep);
    auto& w = wall({radius, 0, x2, y2, c.sweep});
    for (const auto& [type, at, width, sill, height] : c.openings)
      opening(w, type, at, width, sill, height);
    const auto bodies = model(w);
    ASSERT_EQ(bodies.size(), 1u);
    const m3::body& b = bodies[0];
    expect_outward_normals(b);
    // The footprint's radii: the reference line and the side t - d towards the centre.
    const double r2 = radius - t;
    // Ordering the two radii keeps the ring's area positive whichever side of the line the
    // thickness lies on.
    const double inner = std::min(radius, r2), outer = std::max(radius, r2);
    // Area of a ring's sector times the height. For the quarter: (25 - 22.09) / 2 * pi / 2 * 3,
    // about 6.857.
    double expected = (outer * outer - inner * inner) / 2 * std::fabs(c.sweep) * 3;
    for (const auto& [type, at, width, sill, height] : c.openings) {
      // The width is a chord of the reference circle, not an arc. A width of 1.2 at radius 5 spans
      // 2 * asin(0.12), about 0.2406 rad.
      const double spread = 2 * std::asin(width / 2 / radius);
      // The opening is cut off at the wall's top: sill 2.0 and height 2.0 take min(4, 3) - 2 =
      // 1.0.
      expected -=
          (outer * outer - inner * inner) / 2 * spread * (std::min(sill + height, 3.0) - sill);
    }
    // Faceting takes the chords' segments: 5 degree facets lose under 0.2 %.
    EXPECT_NEAR(volume_of(b), expected, expected * 2e-3);
    std::set<double> radii;
    for (const m3::vertex& v : b.vertices) {
      const double r = std::hypot(v.x, v.y);
      // Facet corners must lie on one of the two circles, which also makes the jambs of an opening
      // run along a radius.
      EXPECT_TRUE(std::fabs(r - radius) < 1e-9 || std::fabs(r - r2) < 1e-9) << r;
      EXPECT_TRUE(v.z == 2.0 || v.z == 5.0 || v.z > 2.0) << v.z;
    }
    // Material 1 on the reference line's side, 2 on the other; the facets meet at soft seams,
    // every other edge is hard.
    for (const m3::polygon& p : b.polygons) {
      const uint16_t m = b.materials[std::size_t(p.material - 1)];
      // Faces of material 13 reach from one radius to the other, so neither radius fits all of
      // their vertices.
      if (m == 13) continue;
      for (const auto& loop : loops_of(b, p))
        for (const m3::vertex& v : loop)
          EXPECT_NEAR(std::hypot(v.x, v.y), m == 11 ? radius : r2, 1e-9);
    }
    EXPECT_GE(faces_with(b, 11), 18u);
    // The two sides must be divided alike, facet for facet.
    EXPECT_EQ(faces_with(b, 11), faces_with(b, 12));
    for (const m3::edge& e : b.edges) {
      if (!(e.value & 1u)) continue;
      const m3::vertex &p = b.vertices[std::size_t(e.vertex_1 - 1)],
                       &q = b.vertices[std::size_t(e.vertex_2 - 1)];
      // Compared exactly, as the upper and lower vertex of a seam should come from the same plan
      // point.
      EXPECT_EQ(p.x, q.x) << "a seam runs upright";
      EXPECT_EQ(p.y, q.y);
    }
    // A row of 18 facets, 90 degrees in steps of 5, has 17 seams between neighbours, and there are
    // two such rows.
    EXPECT_GE(soft_edges(b), 2 * 17u) << "the seams of 18 facets a side or more";
  }
}

// A straight wall (0, 0) - (10, 0), 0.3 thick, 3 high over the story at 2, with openings the
// plain model does not cut (its holes and notches): the span model cuts each where it lies on
// the wall.
struct span_case {
  const char* label;
  std::vector<std::tuple<uint32_t, double, double, double, double>> openings;
  double taken;  // the volume the openings take
  bool seams;    // side faces of neighbouring spans meet
};

TEST_F(model3d_solids_test, openings_the_plain_model_leaves_are_cut_where_they_lie) {
  // The volumes taken count just the part of an opening inside the wall. The window at 9.8 covers
  // 9.2 to 10.4, of which 0.8 is on the wall, and rises from 2.0 to the top at 3.0. The door at
  // 0.2 covers -0.25 to 0.65, leaving 0.65. The window with sill -0.5 keeps the 1.0 above the
  // base. In the overlapping row, the 1.0 x 1.0 shared by window and door is subtracted once.
  const span_case cases[] = {
      {"a_window_through_the_top_past_the_end",
       {{op::window_type, 9.8, 1.2, 2.0, 2.0}},
       0.8 * 1.0 * 0.3,
       true},
      {"a_door_through_the_top_parts_the_wall",
       {{op::door_type, 5.0, 1.0, 0, 3.5}},
       1.0 * 3.0 * 0.3,
       false},
      {"a_door_before_the_begin", {{op::door_type, 0.2, 0.9, 0, 2.1}}, 0.65 * 2.1 * 0.3, true},
      {"a_window_below_the_base",
       {{op::window_type, 5, 1, -0.5, 1.5}, {op::window_type, 0, 1, 1, 1}},
       (1.0 * 1.0 + 0.5 * 1.0) * 0.3,
       true},
      // Once the wall is cut span by span, openings that overlap cut their union.
      {"a_door_in_a_window_by_the_begin",
       {{op::window_type, 5.0, 3.0, 0.5, 1.0},
        {op::door_type, 5.0, 1.0, 0, 2.0},
        {op::window_type, 0.0, 0.4, 1.0, 1.0}},
       (3.0 * 1.0 + 1.0 * 2.0 - 1.0 * 1.0 + 0.2 * 1.0) * 0.3,
       true},
  };
  for (const span_case& c : cases) {
    SCOPED_TRACE(c.label);
    auto& w = wall({0, 0, 10, 0});
    for (const auto& [type, at, width, sill, height] : c.openings)
      opening(w, type, at, width, sill, height);
    const auto bodies = model(w);
    ASSERT_EQ(bodies.size(), 1u);
    expect_outward_normals(bodies[0]);
    // The uncut wall holds 10 * 0.3 * 3 = 9. With flat faces there is no faceting loss, hence the
    // tight tolerance.
    EXPECT_NEAR(volume_of(bodies[0]), 10 * 0.3 * 3 - c.taken, 1e-9);
    EXPECT_GT(faces_with(bodies[0], 11), 1u) << "the side splits at the openings' ends";
    // The door through the top leaves two separate plain pieces, so no two side faces meet and no
    // soft edge may appear.
    EXPECT_EQ(soft_edges(bodies[0]) > 0, c.seams);
  }
}

TEST_F(model3d_solids_test, an_opening_that_fills_the_wall_or_misses_it_leaves_what_is_left) {
  auto& filled = wall({0, 0, 4, 0, 0, 0, 3});
  // The door covers -1 to 5 along a wall that runs from 0 to 4, and reaches above its top. Nothing
  // is left, and the answer must be no body at all, not a body without faces.
  opening(filled, op::door_type, 2, 6, 0, 4);
  EXPECT_TRUE(model(filled).empty());
  // Lies at y = 10, well away from the first wall, so the two do not join.
  auto& missed = wall({0, 10, 4, 10});
  // The windows cover 8.5 to 9.5 and -3.5 to -2.5, both off the wall. They must not divue its
  // sides into spans either, which the count of 6 faces checks.
  opening(missed, op::window_type, 9, 1, 1, 1);
  opening(missed, op::window_type, -3, 1, 1, 1);
  const auto bodies = model(missed);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(volume_of(bodies[0]), 4 * 0.3 * 3, 1e-9);
  EXPECT_EQ(bodies[0].polygons.size(), 6u) << "the plain box";
}

TEST_F(model3d_solids_test, a_polygon_wall_is_its_outline_extruded_from_its_base) {
  host::element_record r;
  r.set<eh::type>(wl::type);
  r.set<eh::story>(1);
  r.set<wl::kind>(wl::polygon);
  r.set<wl::height>(2.5);
  // The base offset adds to the story's level: 2.0 + 0.5 = 2.5, and the height of 2.5 ends the
  // wall at 5.0.
  r.set<wl::base_level>(0.5);
  r.set<wl::material_1>(11);
  r.set<wl::material_3>(13);
  auto& w = store().add(
      r, to_parts(outline_arrays().contour({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}})));
  hostsim::wall_stored(store(), w);
  const auto bodies = model(w);
  ASSERT_EQ(bodies.size(), 1u);
  expect_outward_normals(bodies[0]);
  // The L-shaped outline is a 4 x 1 strip plus a 1 x 2 strip, an area of 6.
  EXPECT_NEAR(volume_of(bodies[0]), (4 + 2) * 2.5, 1e-9);
  // One upright face for each of the outline's six sides has material 1; the two caps have
  // material 3.
  EXPECT_EQ(faces_with(bodies[0], 11), 6u);
  EXPECT_EQ(faces_with(bodies[0], 13), 2u);
  // The corners hold the least x, y, z and then the greatest, so 2 and 5 are the lower and upper
  // z.
  EXPECT_FLOAT_EQ(bodies[0].corners[2], 2.5f);
  EXPECT_FLOAT_EQ(bodies[0].corners[5], 5.0f);
}

struct column_case {
  const char* label;
  bool round;
  double angle;
  double volume;
  std::size_t faces, soft;
};

TEST_F(model3d_solids_test, a_column_is_a_box_of_its_core_or_a_faceted_cylinder) {
  namespace cl = host::column;
  // The round column has radii 0.2 and 0.1, giving 18 * sin(10 degrees) * 0.02 * 3, about 0.1875.
  // Its 38 faces are 36 facets and two caps, and its 36 soft edges are the upright seams, one per
  // facet because the ring closes.
  const column_case cases[] = {
      {"a_box", false, 0, 0.4 * 0.2 * 3, 6, 0},
      {"a_turned_box", false, pi / 6, 0.4 * 0.2 * 3, 6, 0},
      // 36 facets of an ellipse: 36 / 2 sin(10 degrees) of the radii's product.
      {"a_round_column", true, 0, 36 / 2.0 * std::sin(pi / 18) * 0.2 * 0.1 * 3, 38, 36},
  };
  for (const column_case& c : cases) {
    SCOPED_TRACE(c.label);
    host::element_record r;
    r.set<eh::type>(cl::type);
    r.set<cl::story>(1);
    // Base 0.5 over the story at 2.0 gives 2.5, and the height of 3.0 gives 5.5.
    r.set<cl::base_level>(0.5);
    r.set<cl::height>(3.0);
    r.set<cl::core_width>(0.4);
    r.set<cl::core_depth>(0.2);
    r.set<cl::origin_x>(7);
    r.set<cl::origin_y>(-1);
    r.set<cl::angle>(c.angle);
    r.set<cl::circle_based>(c.round ? 1 : 0);
    r.set<cl::material>(21);
    const auto bodies = model(store().add(r, {}));
    ASSERT_EQ(bodies.size(), 1u);
    const m3::body& b = bodies[0];
    expect_outward_normals(b);
    EXPECT_NEAR(volume_of(b), c.volume, 1e-12);
    EXPECT_EQ(b.polygons.size(), c.faces);
    EXPECT_EQ(faces_with(b, 21), c.faces);
    EXPECT_EQ(soft_edges(b), c.soft);
    for (const m3::vertex& v : b.vertices) {
      EXPECT_TRUE(v.z == 2.5 || v.z == 5.5) << v.z;
      // Centred on its origin, turned by its angle: the long side along the angle.
      const double u = (v.x - 7) * std::cos(c.angle) + (v.y + 1) * std::sin(c.angle);
      // u is the distance from the origin along the column's angle. No vertex may lie beyond half
      // the core width of 0.4; a box has all its vertices exactly there, a cylinder just some.
      EXPECT_LE(std::fabs(u), 0.2 + 1e-12);
      if (!c.round) {
        EXPECT_NEAR(std::fabs(u), 0.2, 1e-12);
      }
    }
  }
  // The height stays unset and therefore 0, although width and depth are given.
  host::element_record flat;
  flat.set<eh::type>(cl::type);
  flat.set<cl::core_width>(0.4);
  flat.set<cl::core_depth>(0.2);
  EXPECT_TRUE(model(store().add(flat, {})).empty()) << "no height, no body";
}

TEST_F(model3d_solids_test, an_object_is_the_box_of_its_hotspots_as_high_as_its_zzyzx) {
  namespace ob = host::object;
  // The first pass has no ZZYZX parameter, and the model must then be 1.0 high; the second sets
  // 0.8.
  for (bool with_height : {false, true}) {
    SCOPED_TRACE(with_height);
    auto& e = seed(ob::type);
    hostsim::stored_element& o = *store().find(e.guid());
    o.record.set<ob::x>(2.0);
    o.record.set<ob::y>(1.0);
    o.record.set<ob::angle>(pi / 2);
    o.record.set<ob::x_ratio>(2.0);
    o.record.set<ob::y_ratio>(0.5);
    // The level adds to the story: 2.0 + 0.25 puts the bottom at 2.25.
    o.record.set<ob::level>(0.25);
    o.record.set<eh::story>(1);
    o.record.set<ob::material>(7);
    if (with_height) {
      hostsim::stored_parameter h;
      h.record.set<host::parameter::type_code>(3);
      // Six bytes are the five letters and the terminating null.
      std::memcpy(h.record.data() + host::parameter::name_offset, "ZZYZX", 6);
      h.record.set<host::parameter::number>(0.8);
      hostsim::keep_parameter_list({h}, o.memo);
    }
    const auto bodies = model(o);
    ASSERT_EQ(bodies.size(), 1u);
    const m3::body& b = bodies[0];
    expect_outward_normals(b);
    // The expected plan comes from the hotspot code, which ties the model to the same box.
    const auto corners = hostsim::object_hotspots::box_corners(o);
    // Corners 1 and 3 are both neighbours of corner 0, so these two distances are the box's sides,
    // already scaled by the ratios.
    const double a = std::hypot(corners[1][0] - corners[0][0], corners[1][1] - corners[0][1]);
    const double w = std::hypot(corners[3][0] - corners[0][0], corners[3][1] - corners[0][1]);
    const double height = with_height ? 0.8 : 1.0;
    // With a flat box the volume check would hold for an empty plan, so that case is ruled out
    // first.
    EXPECT_GT(a * w, 0);
    EXPECT_NEAR(volume_of(b), a * w * height, 1e-12);
    EXPECT_EQ(faces_with(b, 7), 6u);
    for (const m3::vertex& v : b.vertices) {
      EXPECT_TRUE(v.z == 2.25 || v.z == 2.25 + height) << v.z;
      bool at_corner = false;
      // Exact equality: the model has to take over the hotspot corners unchanged.
      for (const auto& c : corners) at_corner = at_corner || (c[0] == v.x && c[1] == v.y);
      EXPECT_TRUE(at_corner);
    }
  }
}

TEST_F(model3d_solids_test, doors_and_windows_are_boxes_in_their_own_frame) {
  auto& w = wall({0, 0, 10, 0});
  // Differs from the 0.3 used elsewhere, so the depth checked below must come from the owner
  // wall's record.
  w.record.set<wl::thickness>(0.25);
  for (uint32_t type : {op::window_type, op::door_type}) {
    SCOPED_TRACE(type);
    opening(w, type, 3, 1.2, 0.9, 1.5);
    const hostsim::stored_element* o = nullptr;
    // opening() returns nothing, so the new element is searched for by its index, which starts at
    // 1. The last one found is taken.
    for (int32_t i = 1; i <= store().count(type); ++i)
      if (auto* e = store().find(type, i)) o = e;
    ASSERT_NE(o, nullptr);
    const auto bodies = model(*o);
    ASSERT_EQ(bodies.size(), 1u);
    expect_outward_normals(bodies[0]);
    EXPECT_NEAR(volume_of(bodies[0]), 1.2 * 1.5 * 0.25, 1e-12);
    // In its own frame the box is centred on x, rises along y from 0 to the height and takes the
    // wall's thickness along z. Neither location nor sill shows in it.
    EXPECT_EQ(bodies[0].corners, (std::array<float, 6>{-0.6f, 0, 0, 0.6f, 1.5f, 0.25f}));
  }
  host::element_record free;
  free.set<eh::type>(op::window_type);
  free.set<op::width>(1.0);
  free.set<op::height>(1.0);
  EXPECT_TRUE(model(store().add(free, {})).empty()) << "no owner wall, no depth";
}

TEST_F(model3d_solids_test, a_walls_model_is_made_again_when_a_wall_joined_to_it_changes) {
  auto& w = wall({0, 0, 5, 0});
  auto& corner = wall({5, 0, 5, 4});
  auto& apart = wall({20, 0, 25, 0});
  const host::guid g = w.guid();
  host::info_3d_record info;
  ASSERT_EQ(host_element_get_3d_info(wl::type, w.index(), info.data()), host::no_error);
  // The first query makes the model, and this count of 1 is the base for the totals below.
  ASSERT_EQ(m3::generations(g), 1u);
  struct step {
    const char* label;
    const hostsim::stored_element* changed;
    // Totals since the start, not increments: the wall apart leaves the count at 1, the corner
    // wall raises it to 2.
    uint64_t generations;
  } steps[] = {{"the wall apart", &apart, 1}, {"the corner wall", &corner, 2}};
  for (const step& s : steps) {
    SCOPED_TRACE(s.label);
    // Works on a full copy of the record, so the store changes through host_element_change and not
    // behind the host's back.
    host::element_record r = s.changed->record.full();
    r.set<wl::height>(r.get<wl::height>() + 1);
    ASSERT_EQ(host_element_change(r.data(), nullptr, nullptr, 0, false), host::no_error);
    ASSERT_EQ(host_element_get_3d_info(wl::type, w.index(), info.data()), host::no_error);
    EXPECT_EQ(m3::generations(g), s.generations);
  }
  // The corner wall moved away: the join is gone, and so is the model made with it.
  host::element_record r = corner.record.full();
  // Moving both ends from x = 5 to x = 6 keeps the wall upright in plan but takes it off the end
  // point (5, 0).
  r.set<wl::begin_x>(6.0);
  r.set<wl::end_x>(6.0);
  ASSERT_EQ(host_element_change(r.data(), nullptr, nullptr, 0, false), host::no_error);
  ASSERT_EQ(host_element_get_3d_info(wl::type, w.index(), info.data()), host::no_error);
  EXPECT_EQ(m3::generations(g), 3u);
  // A second query without a change in between must reuse the model, so the count stays at 3.
  ASSERT_EQ(host_element_get_3d_info(wl::type, w.index(), info.data()), host::no_error);
  EXPECT_EQ(m3::generations(g), 3u);
}

TEST_F(model3d_solids_test, a_wall_joined_at_its_ends_is_cut_as_its_connection_polygon) {
  // (0, 0) - (5, 0), 0.3 on its left; at its end a wall up from (5, 0), 0.3 on its left: the end
  // mitres from (5, 0) to (4.7, 0.3). A window at 2.5 stays where it is on the line.
  auto& w = wall({0, 0, 5, 0});
  wall({5, 0, 5, 4});
  opening(w, op::window_type, 2.5, 1.0, 1.0, 1.0);
  const auto bodies = model(w);
  ASSERT_EQ(bodies.size(), 1u);
  const m3::body& b = bodies[0];
  expect_outward_normals(b);
  // A trapezoid of sides 5 and 4.7: 4.85 * 0.3 * 3 = 4.365, less 0.3 for the window, gives 4.065.
  EXPECT_NEAR(volume_of(b), (5 + 4.7) / 2 * 0.3 * 3 - 1.0 * 1.0 * 0.3, 1e-9);
  // Drops the heights, so upper and lower vertices fall together into one plan point.
  std::set<std::pair<double, double>> plan;
  for (const m3::vertex& v : b.vertices) plan.insert({v.x, v.y});
  EXPECT_TRUE(plan.count({4.7, 0.3}));
  // The corner a square-cut end would have, which the mitre must remove.
  EXPECT_FALSE(plan.count({5, 0.3}));
  // The window's jambs stay square to the line, at 2.0 and 3.0 on both sides, unaffected by the
  // slanted end.
  EXPECT_TRUE(plan.count({2.0, 0}));
  EXPECT_TRUE(plan.count({3.0, 0.3}));
  EXPECT_FLOAT_EQ(b.corners[3], 5.0f);
}

}  // namespace
