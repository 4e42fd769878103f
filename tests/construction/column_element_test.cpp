// The column: its record fields and measures, the fill and pen slots, its gables through the
// host and its copies.
#include <gmock/gmock.h>

#include "elements/element_support.h"
#include "framework/construction/column.h"
#include "framework/elements/plan.h"
#include "framework/library/attribute.h"
#include "library/attribute_fixture.h"

namespace {

using namespace Archi_frame;
using element_support::signed_attribute;
namespace co = host::column;
namespace eh = host::element_header;

class column_element_test : public attribute_test::attribute_fixture {
 protected:
  // A stored column at (2, 3) on base level 1.5, with one gable.
  const hostsim::stored_element& seed_column() {
    host::element_record r;
    r.set<co::origin_x>(2.0);
    r.set<co::origin_y>(3.0);
    r.set<co::base_level>(1.5);
    r.set<co::angle>(0.25);
    r.set<co::core_width>(0.4);
    r.set<co::core_depth>(0.3);
    r.set<co::height>(2.75);
    hostsim::memo_parts memo;
    // The 88 bytes are loaded back as one gable record, which is the count the tests below expect.
    memo[host::element_memo::gables::offset] = std::vector<unsigned char>(88, 5);
    return seed(co::type, r, std::move(memo));
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(column_element_test, the_origin_carries_the_base_level_and_the_position_does_not) {
  Archi_column column(seed_column().record, &plan_, nullptr);
  EXPECT_EQ(column.origin(), Archi_point(2, 3, 1.5));
  // Starting from (9, 9, 9) shows that all three coordinates are written. Unlike a beam, a column
  // sets z to 0 here; its base level of 1.5 appears only in origin().
  Archi_point position(9, 9, 9);
  ASSERT_TRUE(column.get_position(position));
  EXPECT_EQ(position, Archi_point(2, 3, 0));
  EXPECT_EQ(column.angle(), 0.25);
  double length = 0, width = 0, height = 0;
  // The length is the core's width, 0.4, and the width is the core's depth, 0.3. The two values
  // differ so that a swap would be noticed.
  ASSERT_TRUE(column.get_length(length));
  ASSERT_TRUE(column.get_width(width));
  ASSERT_TRUE(column.get_height(height));
  EXPECT_EQ(length, 0.4);
  EXPECT_EQ(width, 0.3);
  EXPECT_EQ(height, 2.75);
  // Of these 19 characters the first 15 are kept, and byte 199 of the record must be the zero that
  // ends them.
  column.set_id_string("1234567890abcdefXYZ");
  EXPECT_EQ(column.get_id_string(), "1234567890abcde");
  EXPECT_EQ(column.record().data()[199], 0);
}

TEST_F(column_element_test, fills_by_selector_and_composites_in_both_fill_fields) {
  while (tables().count(5) < 4) tables().add_composite("composite", {{0.1, false}});
  Archi_column column(seed_column().record, &plan_, nullptr);
  column.set_fill_1(signed_attribute(4, 2));
  column.set_composite_2(signed_attribute(5, 4, -1));
  EXPECT_EQ(column.get_fill_index(0), 2);
  // Selector 0 reads the core's fill. The other values tried, including the arbitrary 77, read the
  // veneer's, where composite 4 is stored as -4.
  for (uint32_t selector : {1u, 2u, 77u}) EXPECT_EQ(column.get_fill_index(selector), -4);
  // Resolving the stored -4 turns the sign into the attribute's type: the result is a composite,
  // type 5, with the positive index 4. The attribute tables must hold at least four composites for
  // this lookup.
  Archi_attribute* veneer = column.get_fill(1);
  ASSERT_NE(veneer, nullptr);
  EXPECT_EQ(veneer->type(), 5u);
  EXPECT_EQ(veneer->index(), 4);
  Archi_attribute* core = column.get_fill(0);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->type(), 4u);

  const signed_attribute composite4(5, 4, -1);
  EXPECT_TRUE(column.uses_composite(composite4));
  // Fill 4 and composite 4 share a number but not a sign, so the veneer's -4 does not count as a
  // use of fill 4.
  EXPECT_FALSE(column.uses_fill(signed_attribute(4, 4)));
  // The replacement is given no old value, so the core's plain fill 2 is overwritten too.
  column.replace_composite(composite4);
  EXPECT_EQ(column.record().get<co::core_fill>(), -4);
  EXPECT_EQ(column.record().get<co::veneer_fill>(), -4);
}

TEST_F(column_element_test, a_pen_in_any_of_six_fields_is_used_and_replaced_in_all) {
  Archi_column column(seed_column().record, &plan_, nullptr);
  // The pen goes into the sixth field alone, so uses_pen has to look that far to find it.
  column.set_pen_6(signed_attribute(1, 9));
  EXPECT_TRUE(column.uses_pen(signed_attribute(1, 9))) << "the 3D contour pen alone";
  column.replace_pen(signed_attribute(1, 7));
  // This is a reference to the column's own record, so the checks after the line type and material
  // setters see the new values.
  const auto& r = column.record();
  for (int16_t pen :
       {r.get<co::core_pen>(), r.get<co::core_fill_pen>(), r.get<co::core_background_pen>(),
        r.get<co::veneer_pen>(), r.get<co::veneer_background_pen>(), r.get<co::contour_pen>()})
    EXPECT_EQ(pen, 7);
  column.set_line_type(signed_attribute(3, 2));
  column.set_material(signed_attribute(6, 5));
  EXPECT_EQ(r.get<co::contour_line_type>(), 2);
  EXPECT_EQ(r.get<co::material>(), 5);
  EXPECT_TRUE(column.uses_line_type(signed_attribute(3, 2)));
  EXPECT_TRUE(column.uses_material(signed_attribute(6, 5)));
}

TEST_F(column_element_test, gables_load_from_the_host_and_a_copy_starts_without_them) {
  const hostsim::stored_element& stored = seed_column();
  Archi_column column(stored.record, &plan_, nullptr);
  ASSERT_TRUE(column.memo_load());
  ASSERT_EQ(column.gables().size(), 1u);
  // The copy is made after the column has loaded its gable, which shows that the copy takes over
  // the record but not the gables.
  Archi_column copy(column);
  EXPECT_FALSE(copy.loaded());
  EXPECT_TRUE(copy.gables().empty());
  EXPECT_EQ(copy.origin(), column.origin());
  ASSERT_TRUE(copy.memo_load()) << "the copy reads them on demand";
  EXPECT_EQ(copy.gables().size(), 1u);

  // A store writes the record back; a reload takes the host's record and leaves the gables.
  column.set_pen_1(signed_attribute(1, 4));
  // The pen reaches the host's store through this call; the setter alone changes the column's own
  // record.
  ASSERT_TRUE(column.store(nullptr, nullptr));
  EXPECT_EQ(store().find(stored.guid())->record.get<co::core_pen>(), 4);
  // A height of 3.5 in the host against the column's 2.75 shows which record is in use after the
  // reload.
  store().find(stored.guid())->record.set<co::height>(3.5);
  ASSERT_TRUE(column.reload());
  double height = 0;
  column.get_height(height);
  EXPECT_EQ(height, 3.5);
  EXPECT_EQ(column.gables().size(), 1u);
}

TEST_F(column_element_test, a_new_column_takes_the_tools_defaults_and_is_created) {
  Archi_column column;
  EXPECT_EQ(column.get_index(), 0);
  EXPECT_EQ(column.get_type(), co::type);
  double height = 0;
  column.get_height(height);
  EXPECT_EQ(height, 3.0) << "the host's default";
  EXPECT_EQ(column.record().get<co::veneer_fill>(), 6);
  // The column has no index yet, so the load succeeds without a stored element to read from.
  EXPECT_TRUE(column.memo_load()) << "a new column needs no gables";
  ASSERT_TRUE(column.create(&plan_));
  EXPECT_GT(column.get_index(), 0);
  // The creator returns a bare pointer that the caller owns, so it is wrapped at once. It is given
  // the stored record, which is why the element made from it has the index the column received on
  // creation.
  std::unique_ptr<Archi_element> made(
      Archi_column::creator(store().find(column.get_guid())->record, &plan_, nullptr));
  ASSERT_NE(dynamic_cast<Archi_column*>(made.get()), nullptr);
  EXPECT_EQ(made->get_index(), column.get_index());
}

}  // namespace
