// The simulated host's 3D models: the component answers and their ends, the models it makes of
// slabs and roofs (outline with holes, thickness, materials, shared edges), and making a model
// again only after its element changed.
#include <gmock/gmock.h>

#include <cmath>

#include "framework/app/application.h"
#include "framework/construction/roof.h"
#include "framework/elements/model_3d.h"
#include "framework/geometry/polygon.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"
#include "host/slab_roof_records.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/project/stories.h"
#include "hostsim/elements/walls.h"
#include "host/wall_records.h"
#include "kit/element_fixture.h"
#include "kit/model3d_shapes.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace m3 = hostsim::model3d;
namespace c3 = host::component_3d;
namespace eh = host::element_header;
namespace pl = host::plate;

// Checks the host's 3D models mainly as the add-on reads them: a test seeds an element,
// Archi_3d_description loads it by index and type, and the faces, edges and corners are compared
// with numbers worked out by hand. faces_of picks faces by material, which is why the records give
// top, bottom and sides different ones. The last test calls the component query directly through
// component(), where a body has to be queried before its parts. Generation counts show whether a
// load reused the model or made it again.
class model3d_test : public element_fixture {
 protected:
  void TearDown() override {
    // The add-on's project is closed before the base fixture takes the host down.
    the_application().close_project();
    element_fixture::TearDown();
  }
  static hostsim::memo_parts square_with_a_hole() {
    // The outline runs counterclockwise and the hole clockwise. The hole is 3 x 3, from 3 to 6 on
    // both axes.
    return to_parts(outline_arrays()
                        .contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}})
                        .contour({{3, 3}, {3, 6}, {6, 6}, {6, 3}}));
  }
  static host::element_record plate_record() {
    host::element_record r;
    r.set<pl::material_1>(4);
    r.set<pl::material_2>(5);
    r.set<pl::material_3>(6);
    return r;
  }
  static int32_t component(uint32_t kind, int32_t index, host::component_3d_record& r) {
    // The record serves for question and answer alike, so what an earlier call left in it is
    // cleared first.
    r.clear();
    r.set<c3::kind>(kind);
    r.set<c3::index>(index);
    return host_model3d_get_component(r.data());
  }
};

std::vector<const Archi_3d_polygon*> faces_of(const Archi_3d_body& b, uint16_t material) {
  // The pointers belong to the body, so the description it came from must outlive the list.
  std::vector<const Archi_3d_polygon*> out;
  for (const auto& p : b.polygons())
    if (p->material_value() == material) out.push_back(p.get());
  return out;
}

TEST_F(model3d_test, a_slab_is_its_outline_with_holes_extruded_under_its_story_level) {
  hostsim::stories::current().stories = {{0, 0.0, "Ground Floor"}, {1, 3.0, "First Floor"}};
  host::element_record r = plate_record();
  r.set<eh::story>(1);
  // The slab hangs down from its story: the top is at 3.0 and the bottom at 3.0 - 0.25 = 2.75.
  r.set<host::slab::height>(0.25);
  const auto& slab = seed(host::slab::type, r, square_with_a_hole());
  Archi_3d_description d;
  ASSERT_TRUE(d.load(slab.index(), host::slab::type));
  ASSERT_EQ(d.bodies().size(), 1u);
  const Archi_3d_body& b = d.bodies()[0];
  // Two caps, four outer sides and four sides of the hole make 10 faces. The 8 plan corners give
  // 16 vertices, and 8 edges above, 8 below and 8 upright make 24.
  EXPECT_EQ(b.polygons().size(), 10u);
  EXPECT_EQ(b.edges().size(), 24u);
  EXPECT_EQ(b.vertices().size(), 16u);
  for (const auto& e : b.edges()) EXPECT_EQ(e->polygons().size(), 2u) << "a closed body";
  EXPECT_EQ(b.corner_1(), Archi_point(0, 0, 2.75));
  EXPECT_EQ(b.corner_2(), Archi_point(10, 10, 3));

  const auto top = faces_of(b, 4), bottom = faces_of(b, 5), sides = faces_of(b, 6);
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(sides.size(), 8u);
  EXPECT_EQ(top[0]->normal(), Archi_point(0, 0, 1));
  EXPECT_EQ(bottom[0]->normal(), Archi_point(0, 0, -1));
  for (const auto& e : top[0]->edge_ptrs()) EXPECT_EQ(e.get_origin_point().z(), 3.0);
  for (const auto& e : bottom[0]->edge_ptrs()) EXPECT_EQ(e.get_origin_point().z(), 2.75);
  Archi_polygon plan;
  ASSERT_TRUE(top[0]->plan_contours(plan));
  // The hole's corners are not part of this count; they belong to the separate hole.
  EXPECT_EQ(plan.vertex_count(), 4);
  EXPECT_EQ(plan.hole_count(), 1);
  // Side normals point away from the solid: out of the outline, into the hole.
  int outward = 0;
  for (const auto* s : sides) {
    // The first and third edges of a four-sided face start at opposite corners, so the mean of the
    // two is its centre.
    const Archi_point mid =
        (s->edge_ptrs()[0].get_origin_point() + s->edge_ptrs()[2].get_origin_point()) / 2;
    // Half a unit is small against the hole's width of 3. From the hole's side at x = 3 the step
    // leads to x = 3.5, which is inside the hole and so outside the solid.
    const Archi_point ahead = mid + s->normal() * 0.5;
    const bool inside_outline = ahead.x() > 0 && ahead.x() < 10 && ahead.y() > 0 && ahead.y() < 10;
    const bool in_hole = ahead.x() > 3 && ahead.x() < 6 && ahead.y() > 3 && ahead.y() < 6;
    outward += !inside_outline || in_hole;
  }
  EXPECT_EQ(outward, 8);
}

TEST_F(model3d_test, a_roof_slopes_from_its_pivot_line_as_the_roof_element_finds_its_heights) {
  host::element_record r = plate_record();
  namespace rf = host::roof;
  // The pivot line runs from (0, 0) to (10, 0), as the fields left out are 0. The top starts at
  // 3.0 + 0.5 = 3.5 on that line.
  r.set<rf::pivot_level>(3.0);
  r.set<rf::pivot_height>(0.5);
  // 45 degrees, so the height changes by 1 for each unit of y and the normal's two parts are
  // equal.
  r.set<rf::pitch>(std::atan(1.0));
  r.set<rf::end_x>(10.0);
  const auto& roof =
      seed(rf::type, r, to_parts(outline_arrays().contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));
  Archi_3d_description d;
  ASSERT_TRUE(d.load(roof.index(), rf::type));
  ASSERT_EQ(d.bodies().size(), 1u);
  const Archi_3d_body& b = d.bodies()[0];
  EXPECT_EQ(b.polygons().size(), 6u);
  const auto top = faces_of(b, 4);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]->normal(), Archi_point(0, std::sqrt(0.5), std::sqrt(0.5)));
  for (const auto& e : top[0]->edge_ptrs()) {
    const Archi_point p = e.get_origin_point();
    EXPECT_NEAR(p.z(), 3.5 - p.y(), 1e-9);
  }
  // The add-on's roof finds the same heights, for either side and pitch sign.
  for (auto [side, pitch] : {std::pair{0, 0.5}, {1, 0.5}, {0, -0.5}, {1, -0.5}}) {
    SCOPED_TRACE(side);
    SCOPED_TRACE(pitch);
    // The outline stays the same while side and pitch sign change, so the four rows cover slopes
    // in both directions.
    r.set<rf::side>(uint8_t(side));
    r.set<rf::pitch>(pitch);
    const auto& turned =
        seed(rf::type, r, to_parts(outline_arrays().contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));
    Archi_3d_description model;
    ASSERT_TRUE(model.load(turned.index(), rf::type));
    // Built from the same stored record as the model, so the add-on's height formula and the
    // host's geometry are compared on equal input.
    const Archi_roof roof(turned.record.full(), nullptr, nullptr);
    for (const auto& e : faces_of(model.bodies()[0], 4)[0]->edge_ptrs())
      EXPECT_NEAR(e.get_origin_point().z(), roof.height_at(e.get_origin_point()), 1e-9);
  }
  // The height over the pivot line is the thickness: the bottom runs through the pivot level.
  for (const auto& e : faces_of(b, 5)[0]->edge_ptrs()) {
    const Archi_point p = e.get_origin_point();
    EXPECT_NEAR(p.z(), 3.0 - p.y(), 1e-9);
  }
}

TEST_F(model3d_test, a_model_is_made_again_only_after_its_element_changed) {
  host::element_record r = plate_record();
  r.set<host::slab::height>(0.3);
  const auto& slab = seed(host::slab::type, r, square_with_a_hole());
  const host::guid g = slab.guid();
  const int32_t index = slab.index();
  for (int i = 0; i < 2; ++i) {
    // A new description for each pass, so a reused model must come from the host and not from the
    // object that loaded it.
    Archi_3d_description d;
    ASSERT_TRUE(d.load(index, host::slab::type));
  }
  EXPECT_EQ(m3::generations(g), 1u);

  // A full copy of the stored record keeps the other fields as they are, so the material is the
  // one difference.
  host::element_record changed = store().find(g)->record.full();
  changed.set<pl::material_1>(9);
  ASSERT_EQ(host_element_change(changed.data(), nullptr, nullptr, 0, false), host::no_error);
  Archi_3d_description d;
  ASSERT_TRUE(d.load(index, host::slab::type));
  EXPECT_EQ(m3::generations(g), 2u);
  // The new count alone would not show that the new content arrived; the face of material 9 does.
  EXPECT_EQ(faces_of(d.bodies()[0], 9).size(), 1u);
  Archi_3d_description again;
  ASSERT_TRUE(again.load(index, host::slab::type));
  EXPECT_EQ(m3::generations(g), 2u);
}

// The store keeps a record without its trailing zeros, and a write can leave some: a model is
// made again for a changed byte wherever it lies, and never for a zero that was already there.
TEST_F(model3d_test, a_model_compares_all_of_its_record_however_it_is_kept) {
  const auto& slab = seed(host::slab::type, plate_record(), square_with_a_hole());
  const host::guid g = slab.guid();
  const int32_t index = slab.index();
  using last_word = host::field<uint32_t, host::element_record::size - 4>;
  // The counts are totals. Writing 0 over the zero already there leaves 1, the 7 makes it 2, the
  // same 7 again changes nothing, and going back to 0 gives 3, because the model then held was
  // made with the 7.
  const struct {
    uint32_t written;
    uint64_t generations;
  } steps[] = {{0, 1}, {7, 2}, {7, 2}, {0, 3}, {0, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.written);
    // Written straight into the stored record without host_element_change, so nothing announces
    // the change and just the comparison at the next load can find it.
    store().find(g)->record.set<last_word>(step.written);
    Archi_3d_description d;
    ASSERT_TRUE(d.load(index, host::slab::type));
    EXPECT_EQ(m3::generations(g), step.generations);
  }
}

// A wall from (0, 0) to (10, 0), 0.3 thick on the left of its line, 3 high over the story at
// 1.0 and a base offset of 0.5, with one opening 1.2 wide centred at 5 along it.
struct opening_case {
  const char* label;
  uint32_t type;
  double sill;
  std::size_t faces, reveals;
};

TEST_F(model3d_test, a_wall_model_carries_its_openings) {
  namespace wl = host::wall;
  namespace op = host::opening;
  hostsim::stories::current().stories = {{0, 0.0, "Ground Floor"}, {1, 1.0, "First Floor"}};
  // Both rows have 10 faces for different reasons. The window leaves the box's 6 faces whole and
  // adds 4 reveals. The door cuts the bottom in two, making 7, and adds 3.
  const opening_case cases[] = {
      {"a_window_is_a_hole_with_four_reveals", op::window_type, 0.9, 10, 4},
      {"a_door_is_a_notch_with_three_reveals", op::door_type, 0, 10, 3},
  };
  for (const opening_case& c : cases) {
    SCOPED_TRACE(c.label);
    host::element_record w;
    w.set<eh::story>(1);
    w.set<wl::base_level>(0.5);
    w.set<wl::end_x>(10.0);
    w.set<wl::height>(3.0);
    w.set<wl::thickness>(0.3);
    w.set<wl::material_1>(11);
    w.set<wl::material_2>(12);
    w.set<wl::material_3>(13);
    auto& wall = store().add(
        [&] {
          w.set<eh::type>(wl::type);
          return w;
        }(),
        {});
    // The wall is announced before the opening is added, and the opening then names it by its
    // guid.
    hostsim::wall_stored(store(), wall);
    host::element_record o;
    o.set<eh::type>(c.type);
    o.set<op::owner>(wall.guid());
    o.set<op::location>(5.0);
    o.set<op::width>(1.2);
    o.set<op::sill>(c.sill);
    o.set<op::height>(1.5);
    const auto& opening = store().add(o, {});
    // Copies, because the elements are changed through the host below and looked up again by guid.
    const host::guid wall_guid = wall.guid(), opening_guid = opening.guid();

    Archi_3d_description d;
    ASSERT_TRUE(d.load(wall.index(), wl::type));
    ASSERT_EQ(d.bodies().size(), 1u);
    const Archi_3d_body& b = d.bodies()[0];
    EXPECT_EQ(b.polygons().size(), c.faces);
    for (const auto& e : b.edges()) EXPECT_EQ(e->polygons().size(), 2u) << "a closed body";
    // Material 1 on the side at -d (the line itself), material 2 on the side at t - d.
    const auto m1 = faces_of(b, 11), m2 = faces_of(b, 12), m3 = faces_of(b, 13);
    ASSERT_EQ(m1.size(), 1u);
    ASSERT_EQ(m2.size(), 1u);
    // What is not one of the two long sides has material 3: ends, top, bottom and reveals.
    EXPECT_EQ(m3.size(), c.faces - 2);
    for (const auto& e : m1[0]->edge_ptrs()) EXPECT_NEAR(e.get_origin_point().y(), 0, 1e-12);
    for (const auto& e : m2[0]->edge_ptrs()) EXPECT_NEAR(e.get_origin_point().y(), 0.3, 1e-12);
    EXPECT_EQ(m1[0]->normal(), Archi_point(0, -1, 0));
    EXPECT_EQ(m2[0]->normal(), Archi_point(0, 1, 0));
    std::size_t reveals = 0;
    for (const auto* f : m3) {
      bool inside = true;
      for (const auto& e : f->edge_ptrs()) {
        const Archi_point p = e.get_origin_point();
        // The opening covers x from 4.4 to 5.6, and its z starts from the wall's base at 1.0 + 0.5
        // = 1.5, so the window runs from 2.4 to 3.9. Ends, top and the door's split bottom reach
        // outside these limits and do not count as reveals.
        inside = inside && p.x() > 4.39 && p.x() < 5.61 && p.z() > 1.5 + c.sill - 1e-9 &&
                 p.z() < 3.0 + c.sill + 1e-9;
      }
      reveals += inside;
    }
    EXPECT_EQ(reveals, c.reveals);

    // Read again only after the wall or its opening changed.
    EXPECT_EQ(m3::generations(wall_guid), 1u);
    for (const host::guid& changed : {opening_guid, wall_guid}) {
      Archi_3d_description same;
      // Brings the model up to date first, so the count taken next can rise just because of the
      // change that follows.
      ASSERT_TRUE(same.load(wall.index(), wl::type));
      const uint64_t before = m3::generations(wall_guid);
      host::element_record r = store().find(changed)->record.full();
      // Raising the number by one makes sure the record really differs from the one the model was
      // made with.
      r.set<host::field<int16_t, 120>>(int16_t(r.get<host::field<int16_t, 120>>() + 1));
      ASSERT_EQ(host_element_change(r.data(), nullptr, nullptr, 0, false), host::no_error);
      Archi_3d_description again;
      ASSERT_TRUE(again.load(wall.index(), wl::type));
      EXPECT_EQ(m3::generations(wall_guid), before + 1);
    }
  }
}

TEST_F(model3d_test, answers_past_the_ends_and_refusals) {
  host::component_3d_record r;
  EXPECT_EQ(component(c3::polygon, 1, r), host::err_deleted) << "no body queried yet";
  const auto& e = seed(6);
  // Gives the element two ready-made bodies of different size, a box and a five-sided prism, so
  // that an answer from the wrong body would show.
  m3::seed(e.guid(), {box(0, 0, 0, 1, 1, 1), prism(5)});
  host::info_3d_record info;
  ASSERT_EQ(host_element_get_3d_info(6, e.index(), info.data()), host::no_error);
  // The bodies' numbers are read from the answer and not assumed to start at 1; they follow one
  // another.
  const int32_t first = info.get<host::info_3d::first_body>();
  EXPECT_EQ(info.get<host::info_3d::last_body>(), first + 1);

  // Counted within the body queried last: the prism has 7 faces, the box 6.
  ASSERT_EQ(component(c3::body, first + 1, r), host::no_error);
  EXPECT_EQ(r.get<c3::polygon_count>(), 7);
  EXPECT_EQ(component(c3::polygon, 7, r), host::no_error);
  ASSERT_EQ(component(c3::body, first, r), host::no_error);
  EXPECT_EQ(r.get<c3::polygon_count>(), 6);
  // Polygon 7 exists in the prism queried earlier but not in the box, so the query for the box
  // must have replaced the prism as the current body.
  EXPECT_EQ(component(c3::polygon, 7, r), host::err_deleted);
  const struct {
    uint32_t kind;
    // One past the box's 6 faces, 24 references (6 faces of 4 edges), 12 edges, 8 vertices, 6
    // vectors and 1 material. The last row asks for edge 0, below the first number.
    int32_t past;
  } ends[] = {{c3::polygon, 7}, {c3::reference, 25}, {c3::edge, 13},        {c3::vertex, 9},
              {c3::vector, 7},  {c3::material, 2},   {c3::body, first + 2}, {c3::edge, 0}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.kind);
    EXPECT_EQ(component(end.kind, end.past, r), host::err_deleted);
  }
  // The loop asked for a body past the end, so the box is queried again before its last edge is.
  ASSERT_EQ(component(c3::body, first, r), host::no_error);
  EXPECT_EQ(component(c3::edge, 12, r), host::no_error);
  // An unknown kind is a bad parameter, unlike a known kind with a number past the end, which
  // counts as deleted.
  EXPECT_EQ(component(8, 1, r), host::err_bad_parameter);
  EXPECT_EQ(host_element_get_3d_info(6, 99, info.data()), host::err_deleted);
  EXPECT_EQ(host_element_get_3d_info(6, e.index(), nullptr), host::err_bad_parameter);

  // Faults by name reach both operations.
  for (const char* op : {"element_get_3d_info", "model3d_get_component"}) {
    SCOPED_TRACE(op);
    // Armed for one call in each pass. The load must fail, and the empty list of unfired faults
    // shows that it really reached the named operation.
    host().inject({op, std::nullopt, 1, host::err_generic});
    Archi_3d_description d;
    EXPECT_FALSE(d.load(e.index(), 6));
    EXPECT_TRUE(host().unfired_faults().empty());
  }
}

}  // namespace
