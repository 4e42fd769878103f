// Section elements in a section window: the position and outline of the parent wall's cut by the
// plane of the window's cut line, the parent itself, and the database current before made
// current again on every path.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "construction/wall_fixture.h"
#include "drafting/view_fixture.h"
#include "framework/drafting/section_element.h"
#include "host/forwarders.h"
#include "hostsim/elements/walls.h"

namespace {

using namespace drafting_test;
namespace cp = host::cut_plane;
namespace se = host::section_element;
namespace eh = host::element_header;

using points = std::vector<Archi_point>;

// A wall from (0, 0) to (10, 0), 0.3 thick and 3 high; a section across it at x = 5.
const points across = {{5, -5, 0}, {5, 5, 0}};

// Each test works on one wall in the floor plan and opens a section window over it. view_ keeps
// the database that was current then, so a test can check that a query which switches databases
// switches back.
class section_element : public view_fixture {
 protected:
  void SetUp() override {
    view_fixture::SetUp();
    host::element_record w = wall_test::wall_record({0, 0, 10, 0});
    w.set<eh::layer>(1);
    hostsim::stored_element& stored = store().add(w, {});
    hostsim::wall_stored(store(), stored);
    // The GUID is kept by value; the tests find the wall again through it, and the section element
    // names its parent by it.
    wall_ = stored.guid();
  }
  // A section marker of the line, its window open, and a section element of the wall in it.
  std::unique_ptr<Archi_section_element> in_section(const points& line) {
    const host::element_record marker = make_marker(cp::type, line);
    host::element_record r;
    r.set<eh::type>(se::type);
    r.set<se::parent_type>(host::wall::type);
    r.set<se::parent_guid>(wall_);
    hostsim::stored_element& e = store().add(r, {});
    // The element is placed in the database of the marker's view, not in the floor plan, as a
    // section element is listed only while its own view is current.
    e.database = view_of(marker, cp::view::offset);
    open_view(marker);
    // Taken after the window is open, so this is the database that every query has to leave
    // current.
    view_ = dbs().current;
    return std::unique_ptr<Archi_section_element>(
        Archi_section_element::from_element(wrap(e.record.full()).release()));
  }
  void expect_view_current() { EXPECT_EQ(dbs().current, view_); }
  host::guid wall_;
  hostsim::database view_;
};

TEST_F(section_element, the_position_is_the_centre_of_the_walls_cut) {
  auto s = in_section(across);
  ASSERT_NE(s, nullptr);
  // The start values lie far from any result, so a coordinate left unwritten would be noticed.
  Archi_point at(99, 99, 99);
  ASSERT_TRUE(s->get_position(at));
  // Along the line the wall spans y 0 .. -0.3 or 0 .. 0.3; its height 0 .. 3.
  EXPECT_NEAR(std::abs(at.x()), 0.15, 1e-9);
  // Half of the height, (0 + 3) / 2. Likewise 0.15 is half of the thickness of 0.3, its sign
  // depending on the side of the axis on which the wall lies.
  EXPECT_NEAR(at.y(), 1.5, 1e-9);
  expect_view_current();
}

TEST_F(section_element, only_the_first_edge_of_the_cut_line_counts) {
  Archi_point base;
  // Each call of in_section makes a marker and opens a window of its own; the wall is the same, so
  // the positions can be compared.
  ASSERT_TRUE(in_section(across)->get_position(base));
  for (const points& line : {points{{5, -5, 0}, {5, 5, 0}, {20, 20, 0}},
                             points{{5, -5, 0}, {5, 5, 0}, {-3, 7, 0}, {1, 1, 0}}}) {
    Archi_point at;
    ASSERT_TRUE(in_section(line)->get_position(at));
    // Compared without a tolerance: further points of the line take no part in the calculation, so
    // the result is the same to the last bit.
    EXPECT_EQ(at, base);
  }
}

TEST_F(section_element, the_shift_measures_along_the_edge_from_the_plan_origin) {
  // The same plane walked the other way round: the x along the edge changes sign.
  Archi_point up, down;
  ASSERT_TRUE(in_section(across)->get_position(up));
  // Distances are measured along the edge's direction, so turning the edge round changes the sign
  // of x. The height is measured upward either way, and y stays.
  ASSERT_TRUE(in_section({{5, 5, 0}, {5, -5, 0}})->get_position(down));
  EXPECT_NEAR(down.x(), -up.x(), 1e-9);
  EXPECT_NEAR(down.y(), up.y(), 1e-9);
}

TEST_F(section_element, a_plane_beside_the_wall_gives_the_centre_of_its_bounds) {
  // The wall ends at x = 10, so a plane at x = 20 does not cut it. The position is still answered,
  // from the wall's bounds seen along the same edge direction.
  auto s = in_section({{20, -5, 0}, {20, 5, 0}});
  Archi_point at(99, 99, 99);
  ASSERT_TRUE(s->get_position(at));
  EXPECT_NEAR(std::abs(at.x()), 0.15, 1e-9);
  EXPECT_NEAR(at.y(), 1.5, 1e-9);
  expect_view_current();
}

TEST_F(section_element, the_outline_replaces_the_collections_polygons) {
  auto s = in_section(across);
  // This triangle lies far from the wall. Were it kept beside the new outline, the count would be
  // 2 and the box would reach out to 60.
  Archi_polygon far;
  for (const Archi_point& v : points{{50, 50}, {60, 50}, {60, 60}}) far.add_vertex(v);
  Archi_poly_collection out(far);
  ASSERT_TRUE(s->get_section_outline(out));
  ASSERT_EQ(out.count(), 1);
  const Archi_rect box = out.bounding_box();
  // The outline is the wall's cross-section, 0.3 wide by its thickness and 3 high. Only the
  // extents are compared, so the check does not depend on which side of the axis the wall lies.
  EXPECT_NEAR(box.max(0) - box.min(0), 0.3, 1e-9);
  EXPECT_NEAR(box.max(1) - box.min(1), 3.0, 1e-9);
  expect_view_current();
  // No cut: the collection stays.
  auto beside = in_section({{20, -5, 0}, {20, 5, 0}});
  Archi_poly_collection kept(far);
  // Here the wall is not cut. Unlike get_position, the outline has no fallback to the bounds: it
  // answers false and leaves the triangle, which begins at 50, in the collection.
  EXPECT_FALSE(beside->get_section_outline(kept));
  EXPECT_EQ(kept.count(), 1);
  EXPECT_EQ(kept.bounding_box().min(0), 50);
}

TEST_F(section_element, the_plan_window_answers_false_without_a_switch) {
  auto s = in_section(across);
  // The floor plan becomes current after the section element was made, so the element exists but
  // its own view is no longer the current one.
  ASSERT_TRUE(dbs().open_window(hostsim::database_kind::floor_plan, {}));
  // Opening windows may have left entries in this log; cleared, it shows only switches made by the
  // two queries.
  dbs().made_current.clear();
  Archi_point at(1, 2, 3);
  EXPECT_FALSE(s->get_position(at));
  EXPECT_EQ(at, Archi_point(1, 2, 3));
  Archi_poly_collection out;
  EXPECT_FALSE(s->get_section_outline(out));
  EXPECT_THAT(dbs().made_current, ::testing::IsEmpty());
}

TEST_F(section_element, no_parent_or_no_edge_answers_false_and_restores) {
  // The change is applied to the element once it is made. The rows about the line itself leave it
  // empty.
  struct row {
    const char* name;
    points line;
    std::function<void(Archi_section_element&)> change;
  };
  const row rows[] = {
      {"the parent is gone", across,
       [this](Archi_section_element&) { store().remove(*store().find(wall_)); }},
      {"the GUID names nothing", across,
       [](Archi_section_element& e) {
         e.record().set<se::parent_guid>(host::guid{{9, 9, 9}});
       }},
      {"a type without a creator", across,
       [](Archi_section_element& e) { e.record().set<se::parent_type>(27); }},
      {"a first edge without length", {{5, -5, 0}, {5, -5, 0}, {5, 5, 0}}, {}},
      {"a single point", {{5, -5, 0}}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = in_section(r.line);
    // Calling an empty std::function throws, so the rows without a change are passed over here.
    if (r.change) r.change(*s);
    Archi_point at(1, 2, 3);
    EXPECT_FALSE(s->get_position(at));
    // On failure the caller's point must keep its values, so nothing may be written to it before
    // the position is known.
    EXPECT_EQ(at, Archi_point(1, 2, 3));
    expect_view_current();
  }
}

TEST_F(section_element, the_parent_is_read_from_the_floor_plan) {
  auto s = in_section(across);
  std::unique_ptr<Archi_element> parent = s->get_parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->get_guid(), wall_);
  // Two switches: first to the floor plan, where the wall lives, then back to the section view.
  EXPECT_EQ(dbs().made_current.size(), 2u);
  EXPECT_EQ(dbs().made_current.front().kind, hostsim::database_kind::floor_plan);
  expect_view_current();
  // A refused read of the current database switches nothing.
  dbs().made_current.clear();
  // The fault is tied to the 'GDAT' request, the read of the current database. Without that answer
  // there would be nothing to return to, so get_parent gives up before it switches.
  host().inject({"database_call", 'GDAT', 1});
  EXPECT_EQ(s->get_parent(), nullptr);
  EXPECT_THAT(dbs().made_current, ::testing::IsEmpty());
  expect_view_current();
}

TEST_F(section_element, the_host_lists_section_elements_in_their_view_only) {
  auto s = in_section(across);
  auto listed = [] {
    host::handle guids = nullptr;
    EXPECT_EQ(host_element_list(se::type, &guids), host::no_error);
    // A GUID takes 16 bytes, so a handle of 16 bytes lists one element. A null handle counts as an
    // empty list.
    const std::size_t n = guids ? std::size_t(BMGetHandleSize(guids)) / 16 : 0;
    // The handle belongs to the caller and is released once its size has been read.
    if (guids) BMKillHandle(&guids);
    return n;
  };
  EXPECT_EQ(listed(), 1u);
  ASSERT_TRUE(dbs().open_window(hostsim::database_kind::floor_plan, {}));
  EXPECT_EQ(listed(), 0u);
  host::handle none = nullptr;
  // Type 0 is refused with an error, and the handle must stay null, so there is nothing to
  // release.
  EXPECT_NE(host_element_list(0, &none), host::no_error);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
