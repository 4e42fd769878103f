// Texts: the pattern's bodies through a text in the simulated host, the bounds as one table, the
// constructor from a text description and the text read back.
#include <gmock/gmock.h>

#include <cmath>

#include "drafting/drafting_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/text.h"

namespace {

using namespace Archi_frame;
namespace tx = host::text;
namespace em = host::element_memo;
namespace eh = host::element_header;

// Texts are either built in the add-on and created, or seeded in the host with their memo and
// wrapped by stored(). Tests then compare three places that can differ: the wrapper's record, the
// text it holds, and the record and memo in the host. get_text reads the memo when the text is not
// loaded, while held_text only shows what is held. A second name for the same fixture sets the
// tests of the common element behaviour apart as their own suite.
class text_element : public drafting_test::drafting_fixture {
 protected:
  // A text stored in the host with its text in the memo, wrapped as the factory would.
  Archi_text stored(const std::string& text) {
    host::element_record r = store().defaults(tx::type, 0);
    // The memo text ends in a zero byte, so "Old" is stored as four bytes; host_text cuts at that
    // byte when reading back.
    const std::string bytes = text + '\0';
    const hostsim::stored_element& e =
        seed(tx::type, r, {{em::text::offset, {bytes.begin(), bytes.end()}}});
    return Archi_text(e.record.full(), &plan(), nullptr);
  }
  std::string host_text(const Archi_element& e) {
    const std::string t = stored_part(e.get_guid(), em::text::offset);
    return t.substr(0, t.find('\0'));
  }
};
using element_pattern_text = text_element;

TEST_F(element_pattern_text, a_new_text_is_created_with_its_memo_and_its_header_in_both_copies) {
  Archi_text t;
  t.set_text("Hello");
  ASSERT_TRUE(t.create(&plan()));
  ASSERT_NE(t.get_index(), 0);
  // The index and GUID the host gave must show both in the record and through the getters.
  EXPECT_EQ(t.record().get<eh::index>(), t.get_index());
  EXPECT_EQ(t.record().get<eh::guid>(), t.get_guid());
  EXPECT_EQ(t.get_drawing(), &plan());
  EXPECT_EQ(host_text(t), "Hello");
  EXPECT_EQ(memo_of_last_write(), "ptr");
  EXPECT_EQ(store().find(t.get_guid())->record.get<eh::has_memo>(), 1);

  // Stored now: a store changes it in place.
  const int32_t index = t.get_index();
  t.set_text("Changed");
  ASSERT_TRUE(t.store(nullptr, nullptr));
  EXPECT_EQ(t.get_index(), index);
  // Still one text with the same index, so the store changed the element and did not add another.
  EXPECT_EQ(store().count(tx::type), 1);
  EXPECT_EQ(host_text(t), "Changed");
}

TEST_F(element_pattern_text, a_refused_write_leaves_the_copy_as_the_host_last_answered) {
  Archi_text t = stored("Old");
  // A copy taken before the attempt, so the index can be compared with the host's earlier answer.
  const host::element_record before = store().find(t.get_guid())->record.full();
  t.record().set<tx::angle>(1.0);
  host().inject({"element_change_several", std::nullopt, 1, host::err_bad_parameter});
  EXPECT_FALSE(t.store(nullptr, nullptr));
  EXPECT_EQ(t.record().get<tx::angle>(), 1.0) << "the host answered nothing";
  EXPECT_EQ(t.get_index(), before.get<eh::index>());
  // The refused angle stays in the wrapper only: 1.0 there, 0.0 in the host.
  EXPECT_EQ(store().find(t.get_guid())->record.get<tx::angle>(), 0.0);
}

TEST_F(element_pattern_text, store_falls_back_to_the_hosts_memo_and_else_writes_nothing) {
  Archi_text t = stored("Old");
  t.set_text("New");  // reads "Old" first, then holds "New"
  mark();
  // Set after set_text, which reads the old text first and might otherwise use up the failure.
  // When the text handle cannot be had, store reads the host's memo and writes with that, so it
  // answers true while the host still has "Old" and not "New".
  hostsim::memory::fail_allocation(1);  // the text handle of the fill
  ASSERT_TRUE(t.store(nullptr, nullptr));
  EXPECT_EQ(calls_of("element_get_memo"), 1);
  EXPECT_EQ(memo_of_last_write(), "ptr");
  EXPECT_EQ(host_text(t), "Old") << "written with the host's own memo";

  mark();
  // Now both sources of a memo fail, and store must refuse without a write call.
  hostsim::memory::fail_allocation(1);
  host().inject({"element_get_memo", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(t.store(nullptr, nullptr));
  EXPECT_EQ(writes(), 0);
  EXPECT_EQ(host_text(t), "Old");
}

TEST_F(element_pattern_text, reload_of_an_element_the_host_no_longer_has_changes_nothing) {
  Archi_text t = stored("Kept");
  // Loads the text while the host still has the element; after the removal it could not be read.
  ASSERT_NE(t.get_text(), nullptr);
  t.record().set<tx::pen>(9);
  store().remove(*store().find(t.get_guid()));
  EXPECT_FALSE(t.reload());
  // A failed reload must leave the edited pen, the loaded flag and the text as they were.
  EXPECT_EQ(t.record().get<tx::pen>(), 9);
  EXPECT_TRUE(t.loaded());
  EXPECT_EQ(t.held_text(), "Kept");
}

TEST_F(text_element, created_reloaded_and_read_again_it_keeps_its_text) {
  Archi_text t;
  t.set_text("Round trip");
  ASSERT_TRUE(t.create(&plan()));
  ASSERT_TRUE(t.loaded());
  ASSERT_TRUE(t.reload());
  EXPECT_FALSE(t.loaded()) << "reload clears the loaded flag";
  mark();
  ASSERT_NE(t.get_text(), nullptr);
  EXPECT_EQ(*t.get_text(), "Round trip");
  // The reload made get_text go back to the host, and one memo read is enough for both calls of
  // it.
  EXPECT_EQ(calls_of("element_get_memo"), 1) << "read again from the host";

  // A copy takes the text along but not the loaded flag.
  Archi_text copy(t);
  EXPECT_FALSE(copy.loaded());
  EXPECT_EQ(copy.held_text(), "Round trip");
}

TEST_F(text_element, the_description_constructor_maps_every_field) {
  host::text_description_record d;
  namespace td = host::text_description;
  // The description's values all differ, so two fields swapped in the mapping would show.
  d.set<td::font>(3);
  d.set<td::at_24>(11);
  d.set<td::anchor>(7);
  d.set<td::at_32>(13);
  d.set<td::anchor_x>(1.5);
  d.set<td::anchor_y>(-2.5);
  d.set<td::height>(4.0);
  d.set<td::width>(6.0);
  d.set<td::angle>(0.5);
  // A reference into the host's defaults, changed before the constructor reads them. The pen is to
  // come through as 5, while 9 and 0 are the opposite of what the constructor must set in the two
  // fields after it.
  host::element_record& defaults = store().defaults(tx::type, 0);
  defaults.set<tx::pen>(5);
  defaults.set<tx::at_216>(9);
  defaults.set<tx::at_220>(0);
  Archi_text t(d, "Described");
  const auto& r = t.record();
  EXPECT_EQ(r.get<tx::font>(), 3);
  EXPECT_EQ(r.get<tx::at_106>(), 11);
  EXPECT_EQ(r.get<tx::anchor>(), 7u);
  EXPECT_EQ(r.get<tx::at_116>(), 13u);
  EXPECT_EQ(r.get<tx::anchor_x>(), 1.5);
  EXPECT_EQ(r.get<tx::anchor_y>(), -2.5);
  EXPECT_EQ(r.get<tx::height>(), 4.0);
  // The height of 4.0 goes into two fields of the record.
  EXPECT_EQ(r.get<tx::at_120>(), 4.0);
  EXPECT_EQ(r.get<tx::width>(), 6.0);
  EXPECT_EQ(r.get<tx::angle>(), 0.5);
  EXPECT_EQ(r.get<tx::at_216>(), 0);
  EXPECT_EQ(r.get<tx::at_220>(), 1u);
  EXPECT_EQ(r.get<tx::pen>(), 5) << "the rest from the defaults";
  EXPECT_EQ(t.get_type(), tx::type);
  EXPECT_EQ(t.held_text(), "Described");
  // Index 0: the text is not in the host until it is created.
  EXPECT_EQ(t.get_index(), 0);
}

TEST_F(text_element, pen_and_font_fields) {
  Archi_text t;
  element_support::signed_attribute pen(1, 4), font(10, 6);
  t.set_pen(pen);
  t.set_font(font);
  EXPECT_EQ(t.record().get<tx::pen>(), 4);
  EXPECT_EQ(t.record().get<tx::font>(), 6);
  EXPECT_TRUE(t.uses_attribute(&pen));
  EXPECT_TRUE(t.uses_attribute(&font));
  element_support::signed_attribute other(1, 2);
  // The kind of the attribute, 1, picks the pen: index 4 becomes 2, and the text then no longer
  // uses pen 4.
  t.replace_attribute(&other);
  EXPECT_EQ(t.record().get<tx::pen>(), 2);
  EXPECT_FALSE(t.uses_pen(pen));
}

// The box hangs on its anchor and turns about it. For anchor 0 the unturned box runs from (0,-2)
// to (4,0); a quarter turn takes (x, y) to (-y, x), so its corners span (0,0) to (2,4). Codes 0
// and 8 are opposite corners, 4 is the centre, and the rows for 9 and 12 show that codes past 8
// count as the centre too.
struct bounds_row {
  const char* name;
  uint32_t anchor;
  double angle;
  double x, y;                        // anchor point
  double min_x, min_y, max_x, max_y;  // expected
};

// w 4, h 2 after scaling (scale 1000: millimetres are plan units).
const bounds_row bounds_rows[] = {
    {"top left", 0, 0.0, 0, 0, 0, -2, 4, 0},
    {"top left turned a quarter", 0, M_PI / 2, 0, 0, 0, 0, 2, 4},
    {"centre", 4, 0.0, 1, 1, -1, 0, 3, 2},
    {"centre turned", 4, M_PI / 2, 1, 1, 0, -1, 2, 3},
    {"centre at any angle", 4, 0.3, 0, 0, -(4 * std::cos(0.3) + 2 * std::sin(0.3)) / 2,
     -(4 * std::sin(0.3) + 2 * std::cos(0.3)) / 2, (4 * std::cos(0.3) + 2 * std::sin(0.3)) / 2,
     (4 * std::sin(0.3) + 2 * std::cos(0.3)) / 2},
    {"code 9 is the centre", 9, 0.0, 0, 0, -2, -1, 2, 1},
    {"code 12 turned is the centre", 12, M_PI / 2, 0, 0, -1, -2, 1, 2},
    {"a full turn is none", 0, 2 * M_PI, 0, 0, 0, -2, 4, 0},
    {"negative turns clockwise", 0, -M_PI / 2, 0, 0, -2, -4, 0, 0},
    {"bottom right", 8, 0.0, 5, 5, 1, 5, 5, 7},
};

TEST_F(text_element, bounds_by_anchor_angle_and_scale) {
  store().dbs().scale = 1000;
  for (const bounds_row& row : bounds_rows) {
    SCOPED_TRACE(row.name);
    // A new text for each row, so no field carries over from the row before.
    Archi_text t;
    t.record().set<tx::anchor>(row.anchor);
    t.record().set<tx::angle>(row.angle);
    t.record().set<tx::anchor_x>(row.x);
    t.record().set<tx::anchor_y>(row.y);
    t.record().set<tx::width>(4);
    t.record().set<tx::height>(2);
    Archi_rect b;
    ASSERT_TRUE(t.get_bounds(b));
    // The tolerance is needed because the cosine of M_PI / 2 is not exactly 0 in floating point.
    EXPECT_NEAR(b.min_corner().x(), row.min_x, 1e-12);
    EXPECT_NEAR(b.min_corner().y(), row.min_y, 1e-12);
    EXPECT_NEAR(b.max_corner().x(), row.max_x, 1e-12);
    EXPECT_NEAR(b.max_corner().y(), row.max_y, 1e-12);
  }
}

TEST_F(text_element, the_box_follows_the_plans_scale_at_every_call) {
  Archi_text t;
  t.record().set<tx::width>(5);
  t.record().set<tx::height>(3);
  // The size is multiplied by scale / 1000: 5 * 100 / 1000 = 0.5, and at 200 it is 1.0, with the
  // height 3 giving 0.6. The scale is asked for at each call, so the same text changes size
  // without a reload.
  EXPECT_DOUBLE_EQ(t.box_width(), 0.5) << "scale 100 at start";
  store().dbs().scale = 200;
  EXPECT_DOUBLE_EQ(t.box_width(), 1.0);
  EXPECT_DOUBLE_EQ(t.box_height(), 0.6);

  // A refused scale is 0: a box of size 0 at the anchor, still an answer.
  t.record().set<tx::anchor_x>(2);
  t.record().set<tx::anchor_y>(3);
  host().inject({"database_call", host::fourcc('GSCL'), 0, host::err_generic});
  Archi_rect b;
  EXPECT_TRUE(t.get_bounds(b));
  // Width and height are both multiplied by 0, so the two corners meet at the anchor (2,3).
  EXPECT_EQ(b.min_corner(), Archi_point(2, 3, 0));
  EXPECT_EQ(b.max_corner(), Archi_point(2, 3, 0));
}

}  // namespace
