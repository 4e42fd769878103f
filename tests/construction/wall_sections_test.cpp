// Outlines cut from a wall's 3D model in the simulated host: the section with a window's hole,
// merged into held outlines, through the centre line; the perimeter of a temporary copy and the
// centre plane of a temporary wall, which never stay in the project; fault sweeps over both.
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "construction/wall_fixture.h"
#include "framework/base/exception.h"
#include "framework/library/project.h"
#include "host/forwarders.h"
#include "hostsim/project/attributes.h"
#include "hostsim/core/host.h"
#include "hostsim/model3d/model3d.h"
#include "kit/fault_sweep.h"
#include "kit/model3d_shapes.h"

namespace {

using namespace Archi_frame;
using namespace wall_test;
namespace m3 = hostsim::model3d;
namespace eh = host::element_header;
namespace op = host::opening;

using points = std::vector<Archi_point>;

points outer_of(const Archi_polygon& p) {
  points out;
  for (int32_t i = 0; i < p.vertex_count(); ++i) out.push_back(p.get_vertex(i));
  return out;
}

const points wall_section = {{0, 0}, {10, 0}, {10, 3}, {0, 3}};
const points window_hole = {{4.4, 0.9}, {5.6, 0.9}, {5.6, 2.4}, {4.4, 2.4}};

Archi_polygon rectangle(double x0, double y0, double x1, double y1) {
  Archi_polygon p;
  for (const Archi_point& v : points{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) p.add_vertex(v);
  return p;
}

// A wall record from (0, 0) to (10, 0), 3 high, with the location code and thickness.
host::element_record straight_wall(int32_t code, double thickness, double offset = 0,
                                   int16_t structure = 1) {
  host::element_record r = wall_record({0, 0, 10, 0});
  r.set<wl::ref_line_location>(code);
  r.set<wl::thickness>(thickness);
  r.set<wl::end_thickness>(thickness);
  r.set<wl::offset>(offset);
  r.set<wl::structure>(structure);
  r.set<wl::material_1>(1);
  r.set<wl::material_2>(1);
  r.set<wl::material_3>(1);
  r.set<eh::layer>(1);
  return r;
}

// A window 1.2 wide and 1.5 high at 5 along the wall, its sill 0.9 above the wall's base.
void add_window(hostsim::element_store& store, const host::guid& wall) {
  host::element_record r;
  r.set<eh::type>(op::window_type);
  r.set<eh::layer>(1);
  r.set<op::owner>(wall);
  r.set<op::location>(5);
  r.set<op::width>(1.2);
  r.set<op::height>(1.5);
  r.set<op::sill>(0.9);
  hostsim::wall_stored(store, store.add(r, {}));
}

// The live elements of a type.
int32_t live(hostsim::element_store& store, uint32_t type) {
  int32_t n = 0;
  for (int32_t i = 1; i <= store.count(type); ++i)
    if (store.find(type, i)) ++n;
  return n;
}

// ---- Spies on the host: the temporary wall as the host stored it, and a model of the test's
// own for every wall created while one is set.
std::optional<host::element_record> g_stored;
std::optional<std::vector<m3::body>> g_model_of_new_walls;
host::fn::element_change_several g_real_change = nullptr;
host::fn::element_create g_real_create = nullptr;

int32_t spy_change(host::module_token token, host::handle headers, int32_t count,
                   const void* source, const void* memo, const void* mask) {
  const int32_t answer = g_real_change(token, headers, count, source, memo, mask);
  for (int32_t i = 0; answer == host::no_error && i < count; ++i) {
    const host::element_header_record h(*headers + i * eh::size);
    if (h.get<eh::type>() != wl::type) continue;
    if (auto* e = hostsim::Host::current()->elements().find(h.get<eh::guid>()))
      g_stored = e->record.full();
  }
  return answer;
}

int32_t spy_create(host::module_token token, void* record, const void* memo) {
  const int32_t answer = g_real_create(token, record, memo);
  const host::element_record r(record);
  if (answer == host::no_error && g_model_of_new_walls && r.get<eh::type>() == wl::type)
    m3::seed(r.get<eh::guid>(), *g_model_of_new_walls);
  return answer;
}

class wall_sections_test : public wall_fixture {
 protected:
  void SetUp() override {
    wall_fixture::SetUp();
    g_stored.reset();
    g_model_of_new_walls.reset();
  }
  // The stored wall as the factory builds it, in the plan.
  std::unique_ptr<Archi_wall> wall(const host::element_record& r, bool window = false) {
    hostsim::stored_element& e = seed_wall(r);
    if (window) add_window(store(), e.guid());
    return wrap(*store().find(e.guid()));
  }
  void spy_on_the_temporary_wall() {
    g_real_change = host_stub<host::fn::element_change_several>(host::slot::element_change_several);
    redirect(host::slot::element_change_several, reinterpret_cast<void*>(&spy_change));
    g_real_create = host_stub<host::fn::element_create>(host::slot::element_create);
    redirect(host::slot::element_create, reinterpret_cast<void*>(&spy_create));
  }
};

// ---------------------------------------------------------------- sections

TEST_F(wall_sections_test, the_outline_is_the_section_with_the_windows_hole) {
  auto w = wall(straight_wall(1, 0.3), true);
  Archi_poly_collection out(rectangle(50, 50, 60, 60));
  ASSERT_TRUE(w->get_outline(out));
  ASSERT_EQ(out.count(), 1);
  EXPECT_THAT(outer_of(*out[0]), ::testing::UnorderedElementsAreArray(wall_section));
  ASSERT_EQ(out[0]->hole_count(), 1);
  EXPECT_THAT(outer_of(out[0]->get_hole(1)), ::testing::UnorderedElementsAreArray(window_hole));
}

TEST_F(wall_sections_test, the_cut_outline_merges_into_held_outlines) {
  auto w = wall(straight_wall(1, 0.3), true);
  Archi_poly_collection out(rectangle(20, 0, 21, 1));
  ASSERT_TRUE(w->cut_outline(out));
  ASSERT_EQ(out.count(), 2);
  EXPECT_EQ(outer_of(*out[0]), outer_of(rectangle(20, 0, 21, 1)));
  EXPECT_THAT(outer_of(*out[1]), ::testing::UnorderedElementsAreArray(wall_section));
  ASSERT_EQ(out[1]->hole_count(), 1);
  EXPECT_THAT(outer_of(out[1]->get_hole(1)), ::testing::UnorderedElementsAreArray(window_hole));
}

TEST_F(wall_sections_test, the_centre_section_cuts_through_the_centre_line) {
  struct centre_case {
    const char* label;
    host::element_record record;
    bool core;
    bool found;
  };
  const centre_case cases[] = {
      // The reference line lies on the wall's face: the centre line comes from the outline.
      {"plain_fill_code_0", straight_wall(0, 0.3), false, true},
      // The middle of the composite's core: 0.1 in, 0.5 thick, in a wall 0.65 thick.
      {"core_of_a_composite", straight_wall(0, 0.65, 0, -1), true, true},
      {"core_of_a_missing_composite", straight_wall(0, 0.65, 0, -99), true, false},
  };
  for (const centre_case& c : cases) {
    SCOPED_TRACE(c.label);
    auto w = wall(c.record);
    Archi_poly_collection out;
    ASSERT_EQ(w->centre_section(out, c.core), c.found);
    if (!c.found) continue;
    ASSERT_EQ(out.count(), 1);
    EXPECT_THAT(outer_of(*out[0]), ::testing::UnorderedElementsAreArray(wall_section));
  }
}

TEST_F(wall_sections_test, a_trapezoid_wall_gives_its_section) {
  host::element_record r = straight_wall(1, 0.3);
  r.set<wl::kind>(wl::trapezoid);
  r.set<wl::end_thickness>(0.1);
  auto w = wall(r, true);
  ASSERT_NE(dynamic_cast<Archi_trapezoid_wall*>(w.get()), nullptr);
  Archi_poly_collection out;
  ASSERT_TRUE(w->get_outline(out));
  ASSERT_EQ(out.count(), 1);
  EXPECT_THAT(outer_of(*out[0]), ::testing::UnorderedElementsAreArray(wall_section));
  EXPECT_EQ(out[0]->hole_count(), 1);
}

TEST_F(wall_sections_test, a_wall_without_a_model_has_no_outline) {
  host::element_record r = straight_wall(1, 0.3);
  r.set<wl::height>(0);  // the host makes no body of a wall without height
  auto w = wall(r);
  Archi_poly_collection out(rectangle(50, 50, 60, 60));
  EXPECT_FALSE(w->get_outline(out));
  EXPECT_EQ(out.count(), 1) << "left as it was";
}

// ---------------------------------------------------------------- perimeter

TEST_F(wall_sections_test, the_perimeter_comes_from_a_temporary_copy_that_goes_again) {
  auto w = wall(straight_wall(1, 0.3), true);
  const host::element_record before = store().find(w->get_guid())->record.full();
  Archi_polygon p(rectangle(50, 50, 60, 60));
  ASSERT_TRUE(w->perimeter(p));
  // The copy carries a copy of the window: its hole.
  EXPECT_THAT(outer_of(p), ::testing::UnorderedElementsAreArray(wall_section));
  EXPECT_EQ(p.hole_count(), 1);
  EXPECT_EQ(live(store(), wl::type), 1) << "no new element remains";
  EXPECT_EQ(live(store(), op::window_type), 1);
  EXPECT_EQ(store().find(w->get_guid())->record.full(), before) << "the source is unchanged";
}

TEST_F(wall_sections_test, a_copy_that_cannot_be_made_gives_no_perimeter) {
  auto w = wall(straight_wall(1, 0.3));
  host().inject({"element_create", std::nullopt, 1, host::err_generic});
  Archi_polygon p;
  EXPECT_FALSE(w->perimeter(p));
  EXPECT_EQ(live(store(), wl::type), 1);
  host().inject({"element_create", std::nullopt, 1, host::err_generic});
  EXPECT_EQ(w->centre_plan(false, false).count(), 0);
  EXPECT_EQ(live(store(), wl::type), 1);
}

// ---------------------------------------------------------------- centre plane

struct centre_plan_case {
  const char* label;
  host::element_record source;
  bool core;
  double thickness, offset;
  int16_t m1, m2, m3;
};

TEST_F(wall_sections_test, the_temporary_wall_of_the_centre_plane) {
  // The default project's first fill is 1, its materials 1 and 2.
  const centre_plan_case cases[] = {
      {"centre_on_the_reference_line", straight_wall(1, 0.3), false, 0.001, 0, 1, 2, 2},
      // Code 0, offset 0: the centre 0.15 along the side normal.
      {"centre_on_the_side_normal", straight_wall(0, 0.3), false, 0.15, 0, 2, 1, 2},
      // Code 2, offset 0.1: the centre 0.05 along the side normal.
      {"centre_on_the_side_normal_code_2", straight_wall(2, 0.3, 0.1), false, 0.15, 0.1, 2, 1, 2},
      // Code 0, offset 0.5: the centre 0.35 against the side normal.
      {"centre_opposite_the_side_normal", straight_wall(0, 0.3, 0.5), false, 0.15, 0.35, 1, 2, 2},
      // Code 3, core of the composite: -0.325 + 0.1 + 0.25 = 0.025 along the side normal.
      {"core_along_the_side_normal_code_3", straight_wall(3, 0.65, 0.2, -1), true, 0.05, 0.2, 2, 1,
       2},
      // Code 1, core in a wall 0.9 thick: -0.45 + 0.35 = -0.1, against the side normal.
      {"core_opposite_the_side_normal_code_1", straight_wall(1, 0.9, 0.2, -1), true, 0.2, 0.2, 1, 2,
       2},
  };
  spy_on_the_temporary_wall();
  for (const centre_plan_case& c : cases) {
    SCOPED_TRACE(c.label);
    g_stored.reset();
    auto w = wall(c.source, true);
    const host::element_record before = store().find(w->get_guid())->record.full();
    const Archi_poly_collection plan = w->centre_plan(c.core, false);
    ASSERT_TRUE(g_stored);
    const host::element_record& t = *g_stored;
    EXPECT_NE(t.get<eh::guid>(), w->get_guid());
    EXPECT_NEAR(t.get<wl::thickness>(), c.thickness, 1e-9);
    EXPECT_NEAR(t.get<wl::end_thickness>(), c.thickness, 1e-9);
    EXPECT_NEAR(t.get<wl::offset>(), c.offset, 1e-9);
    EXPECT_EQ(t.get<wl::structure>(), 1);
    EXPECT_EQ(t.get<wl::material_1>(), c.m1);
    EXPECT_EQ(t.get<wl::material_2>(), c.m2);
    EXPECT_EQ(t.get<wl::material_3>(), c.m3);
    EXPECT_EQ(t.get<eh::layer>(), 1);
    EXPECT_EQ(t.get<wl::begin_x>(), 0);
    EXPECT_EQ(t.get<wl::end_x>(), 10);
    // The face of material 1 laid flat: the wall's length by its height.
    ASSERT_EQ(plan.count(), 1);
    EXPECT_THAT(outer_of(*plan[0]), ::testing::UnorderedElementsAreArray(wall_section));
    EXPECT_EQ(live(store(), wl::type), 1 + int32_t(&c - cases)) << "the temporary wall is gone";
    EXPECT_EQ(store().find(w->get_guid())->record.full(), before);
  }
}

TEST_F(wall_sections_test, the_centre_plane_gathers_faces_in_body_order) {
  // Three faces of material 1 side by side in the plane y = 0, met as A, C, B: C shares no edge
  // with A when it is met and is left out; B joins A. A second body has no face of material 1.
  m3::mesh_builder b;
  std::vector<int32_t> lo, hi;
  for (int i = 0; i <= 3; ++i) {
    lo.push_back(b.add_vertex(i, 0, 0));
    hi.push_back(b.add_vertex(i, 0, 1));
  }
  auto face = [&](int i) {
    b.add_face(
        {{lo[std::size_t(i)], lo[std::size_t(i) + 1], hi[std::size_t(i) + 1], hi[std::size_t(i)]}},
        {0, -1, 0}, 1);
  };
  face(0);
  face(2);
  face(1);
  g_model_of_new_walls = std::vector<m3::body>{b.take(), testkit::box(0, 1, 0, 1, 2, 1, 2)};
  spy_on_the_temporary_wall();
  auto w = wall(straight_wall(1, 0.3));
  const Archi_poly_collection plan = w->centre_plan(false, true);
  ASSERT_EQ(plan.count(), 1) << "one polygon per body that has a face of material 1";
  EXPECT_THAT(outer_of(*plan[0]),
              ::testing::UnorderedElementsAre(Archi_point(0, 0), Archi_point(2, 0),
                                              Archi_point(2, 1), Archi_point(0, 1)));
  EXPECT_EQ(live(store(), wl::type), 1);
}

TEST_F(wall_sections_test, the_centre_plane_throws_without_its_attributes) {
  struct throw_case {
    const char* label;
    std::function<void(hostsim::attribute_tables&)> strip;
    host::element_record source;
    std::string details;  // empty: the missing composite
  };
  const throw_case cases[] = {
      {"one_material_only", [](hostsim::attribute_tables& a) { a.remove(6, 2); },
       straight_wall(1, 0.3),
       "This process requires HostCAD to contain at least two material attributes.  Error "
       "reported by Archi_wall::centre_plan."},
      {"no_fill",
       [](hostsim::attribute_tables& a) {
         for (int32_t i = a.count(4); i >= 1; --i) a.remove(4, i);
       },
       straight_wall(1, 0.3),
       "This process requires HostCAD to contain at least one fill attribute.  Error reported "
       "by Archi_wall::centre_plan."},
      {"a_missing_composite", [](hostsim::attribute_tables&) {}, straight_wall(1, 0.3, 0, -99), ""},
  };
  for (const throw_case& c : cases) {
    SCOPED_TRACE(c.label);
    the_application().close_project();
    c.strip(host().attributes());
    const int32_t walls = live(store(), wl::type);
    auto w = wall(c.source);
    try {
      w->centre_plan(true, false);
      ADD_FAILURE() << "no exception";
    } catch (const Archi_missing_attribute& e) {
      EXPECT_TRUE(c.details.empty()) << e.details();
      EXPECT_THAT(e.details(), ::testing::HasSubstr("Archi_wall::centre_vector"));
    } catch (const Archi_exception& e) {
      EXPECT_EQ(e.details(), c.details);
      EXPECT_EQ(e.summary(), "");
    }
    EXPECT_EQ(live(store(), wl::type), walls + 1) << "only the source is new";
  }
}

// ---------------------------------------------------------------- fault sweeps

// Both operations on a wall with a window; each answers false, an empty collection or its
// exception, and no temporary wall stays.
// The project's context raises the host's out-of-memory exception when it cannot be made, as
// the callback guard expects; the wall code is swept once it stands.
bool project_made() {
  try {
    Archi_project& project = the_application().get_project();
    project.get_plan();
    project.get_specification();
    return true;
  } catch (...) {
    the_application().close_project();
    return false;
  }
}

void sections_session(hostsim::Host& h) {
  if (!project_made()) return;
  hostsim::element_store& store = h.elements();
  hostsim::stored_element& e = store.add(straight_wall(1, 0.3), {});
  hostsim::wall_stored(store, e);
  add_window(store, e.guid());
  const host::guid source = e.guid();
  host_undo_open(u"Sweep");
  {
    Archi_plan plan(nullptr, 0, true);
    std::unique_ptr<Archi_wall> w(
        static_cast<Archi_wall*>(Archi_wall::creator(store.find(source)->record, &plan, nullptr)));
    if (w) {
      Archi_polygon p;
      w->perimeter(p);
      EXPECT_EQ(live(store, wl::type), 1) << "after the perimeter";
      try {
        w->centre_plan(false, false);
      } catch (const Archi_exception&) {
        // The texts of a project without its attributes, as a failed read makes it look.
      }
      EXPECT_EQ(live(store, wl::type), 1) << "after the centre plane";
    }
  }
  the_application().close_project();
  host_undo_close();
}

TEST(wall_sections_fault_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(sections_session, 600), 40u);
}

TEST(wall_sections_fault_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(sections_session, 600), 4u);
}

}  // namespace
