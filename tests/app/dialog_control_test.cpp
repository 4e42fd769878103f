// The control family over the simulated dialog manager: geometry, counts, the static text and
// the dialog's item map.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/app/dialog_control.h"
#include "framework/app/list_box.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

using strings = std::vector<std::string>;

// The order left, top, right, bottom is shared by the expected vectors below, so one comparison
// covers the whole box.
std::vector<int16_t> edges(const dg::item_state& i) { return {i.left, i.top, i.right, i.bottom}; }

// ---- Geometry: the static text at (10, 10) - (110, 30) ----

struct rect_case {
  // Only labels the case in the test output, through PrintTo.
  const char* name;
  Archi_rect box;
  // The read itself is left out here because the test puts it in front of this list; an empty list
  // therefore means that the box was read and nothing was changed.
  strings calls;  // after the read of the current box
  std::vector<int16_t> after;
};

// GoogleTest finds this overload by argument lookup and prints the case's name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const rect_case& c, std::ostream* out) { *out << c.name; }

// The item starts 100 wide and 20 high. For the box (0, 0) - (20, 20) the move is 0 - 10 = -10
// both ways and the growth is 20 - 100 = -80 and 20 - 20 = 0. In the fractional box the right edge
// follows from the truncated left edge and width, -2 + 100 = 98, and is not 97.75 cut to 97. In
// the last case 110.95 - 10.9 = 100.05 gives width 100 again, so no change is left to ask for.
const rect_case rect_cases[] = {
    {"the box just read", {{10, 10, 0}, {110, 30, 0}}, {}, {10, 10, 110, 30}},
    {"a move alone",
     {{15, 8, 0}, {115, 28, 0}},
     {"DGBeginMoveGrowItems 1", "DGMoveItem 1 1 5 -2", "DGEndMoveGrowItems 1"},
     {15, 8, 115, 28}},
    {"a resize alone",
     {{10, 10, 0}, {60, 50, 0}},
     {"DGBeginMoveGrowItems 1", "DGGrowItem 1 1 -50 20", "DGEndMoveGrowItems 1"},
     {10, 10, 60, 50}},
    {"a move and a resize",
     {{0, 0, 0}, {20, 20, 0}},
     {"DGBeginMoveGrowItems 1", "DGMoveGrowItem 1 1 -10 -10 -80 0", "DGEndMoveGrowItems 1"},
     {0, 0, 20, 20}},
    // Truncated toward zero: left -2 (not -3), width 100 of 100.25, height 20 of 20.75.
    {"a fractional box",
     {{-2.5, 10.5, 0}, {97.75, 31.25, 0}},
     {"DGBeginMoveGrowItems 1", "DGMoveItem 1 1 -12 0", "DGEndMoveGrowItems 1"},
     {-2, 10, 98, 30}},
    {"a fractional box that only rounds",
     {{10.9, 10.9, 0}, {110.95, 30.95, 0}},
     {},
     {10, 10, 110, 30}},
};

class dialog_control_rect : public control_test, public ::testing::WithParamInterface<rect_case> {};

// The current box is read once, and the differences decide between DGMoveItem, DGGrowItem and
// DGMoveGrowItem. When no difference is left, not even the Begin and End pair is sent.
TEST_P(dialog_control_rect, set_rect_moves_and_resizes_in_one_bracket) {
  const rect_case& c = GetParam();
  Archi_static_text label(1, text_item);
  label.set_rect(c.box);
  strings expected{"DGGetItemRect 1 1"};
  expected.insert(expected.end(), c.calls.begin(), c.calls.end());
  EXPECT_EQ(calls_since_mark(), expected);
  // The call texts show what was asked for; this shows that the simulated item really ended up
  // there.
  EXPECT_EQ(edges(item(text_item)), c.after);
  EXPECT_TRUE(dg::errors().empty());
}

INSTANTIATE_TEST_SUITE_P(dialog_control, dialog_control_rect, ::testing::ValuesIn(rect_cases));

using dialog_control_test = control_test;

// One read comes from get_rect and the other from set_rect, which measures the item again before
// comparing. Corners that did not survive the round trip exactly would add a bracket to the log.
TEST_F(dialog_control_test, get_rect_then_set_rect_makes_no_change) {
  Archi_static_text label(1, text_item);
  const Archi_rect box = label.get_rect();
  EXPECT_EQ(box.min_corner(), Archi_point(10, 10, 0));
  EXPECT_EQ(box.max_corner(), Archi_point(110, 30, 0));
  label.set_rect(box);
  EXPECT_EQ(calls_since_mark(), (strings{"DGGetItemRect 1 1", "DGGetItemRect 1 1"}));
}

// Truncation goes toward zero on both sides: -3.5 becomes -3, 2.9 becomes 2, 10.99 becomes 10 and
// -0.5 becomes 0. The box goes from (10, 10, 110, 30) to (7, 12, 107, 32) and then, 10 wider, to
// (7, 12, 117, 32).
TEST_F(dialog_control_test, move_by_and_grow_by_truncate_and_bracket) {
  Archi_static_text label(1, text_item);
  label.move_by(Archi_point(-3.5, 2.9, 0));
  label.grow_by(Archi_point(10.99, -0.5, 0));
  EXPECT_EQ(calls_since_mark(),
            (strings{"DGBeginMoveGrowItems 1", "DGMoveItem 1 1 -3 2", "DGEndMoveGrowItems 1",
                     "DGBeginMoveGrowItems 1", "DGGrowItem 1 1 10 0", "DGEndMoveGrowItems 1"}));
  EXPECT_EQ(edges(item(text_item)), (std::vector<int16_t>{7, 12, 117, 32}));
}

TEST_F(dialog_control_test, state_calls_name_the_dialog_and_the_item) {
  Archi_static_text label(1, text_item);
  label.hide();
  EXPECT_FALSE(item(text_item).visible);
  label.show();
  EXPECT_TRUE(item(text_item).visible);
  label.disable();
  // is_enabled asks the host and keeps no flag of its own, which is why DGIsItemEnabled appears
  // twice in the expected calls.
  EXPECT_FALSE(label.is_enabled());
  label.enable();
  EXPECT_TRUE(label.is_enabled());
  // Compared before the control of dialog 9 is used, so the list holds the calls for dialog 1
  // alone.
  EXPECT_EQ(calls_since_mark(),
            (strings{"DGHideItem 1 1", "DGShowItem 1 1", "DGDisableItem 1 1", "DGIsItemEnabled 1 1",
                     "DGEnableItem 1 1", "DGIsItemEnabled 1 1"}));
  // A control of another dialog reaches nothing here, and measures the empty box.
  Archi_static_text elsewhere(9, text_item);
  elsewhere.hide();
  EXPECT_TRUE(item(text_item).visible);
  EXPECT_EQ(elsewhere.get_rect().min_corner(), Archi_point(0, 0, 0));
  EXPECT_EQ(elsewhere.get_rect().max_corner(), Archi_point(0, 0, 0));
}

// ---- Counts and the static text ----

TEST_F(dialog_control_test, counts_follow_the_text_control_rules) {
  // A fresh control counts one row and one column. The arguments of set_counts are rows, then
  // columns, and -1 leaves that count as it was.
  Archi_static_text text(1, text_item);
  EXPECT_EQ(text.column_count(), 1);
  EXPECT_EQ(text.row_count(), 1);
  text.set_counts(-1, 3);
  EXPECT_EQ(text.row_count(), 1);
  EXPECT_EQ(text.column_count(), 3);
  text.set_counts(5, -1);
  EXPECT_EQ(text.row_count(), 5);
  EXPECT_EQ(text.column_count(), 3);
  text.delete_item(2);
  EXPECT_EQ(text.row_count(), 4);
  // The position 9 lies beyond the 4 rows, yet the count still grows by one.
  text.insert_item(9);
  EXPECT_EQ(text.row_count(), 5);
  // Item 0 does not name a single row: the count falls from 5 straight to 1, not to 4.
  text.delete_item(0);
  EXPECT_EQ(text.row_count(), 1);
  // A copy keeps both counts.
  Archi_static_text copy = text;
  EXPECT_EQ(copy.column_count(), 3);
  EXPECT_EQ(copy.get_item(), text_item);
  // The counts are the control's own: no host call.
  EXPECT_TRUE(calls_since_mark().empty());
}

TEST_F(dialog_control_test, static_text_selects_nothing_and_appends_its_kind_of_item) {
  Archi_static_text text(1, text_item);
  EXPECT_FALSE(text.is_selected(1));
  EXPECT_EQ(text.selected_item(1), -1);
  // create answers the number of the appended item but does not take it over, so the control still
  // refers to text_item afterwards.
  const int16_t made = text.create();
  EXPECT_EQ(made, tab_item + 1);
  EXPECT_EQ(text.get_item(), text_item);
  EXPECT_EQ(calls_since_mark(), (strings{"DGAppendDialogItem 1 13 0 0 0 0 0 0"}));
  EXPECT_EQ(item(made).type, 13);
}

TEST_F(dialog_control_test, static_text_sets_and_reads_the_item_text) {
  Archi_static_text text(1, text_item);
  text.set_text("Width", 1, 1);
  // Starts with other text to show that get_text replaces the string and does not append to it.
  std::string read = "old";
  text.get_text(read, 1, 1);
  EXPECT_EQ(read, "Width");
  // The buffer holds 255 characters and the terminator.
  text.set_text(std::string(300, 'x'), 1, 1);
  text.get_text(read, 1, 1);
  EXPECT_EQ(read, std::string(255, 'x'));
  text.set_icon(7, 1, 1);
  int16_t icon = 0;
  text.get_icon(icon, 1, 1);
  EXPECT_EQ(icon, 7);
}

// A text control whose check refuses everything: nothing reaches the host, the out text stays.
class refusing_text : public Archi_static_text {
 public:
  using Archi_static_text::Archi_static_text;
  // The text and icon operations consult this check before they call the host, so overriding it
  // alone is enough to block them.
  bool check_item(int16_t, int16_t) const override { return false; }
};

TEST_F(dialog_control_test, text_operations_skip_what_the_check_refuses) {
  refusing_text text(1, text_item);
  text.set_text("New", 1, 1);
  text.set_icon(3, 1, 1);
  std::string read = "kept";
  text.get_text(read, 1, 1);
  // Unlike the text, which keeps its old value, the icon is cleared on refusal: 5 goes in and 0
  // comes out.
  int16_t icon = 5;
  text.get_icon(icon, 1, 1);
  EXPECT_EQ(read, "kept");
  EXPECT_EQ(icon, 0);
  EXPECT_TRUE(calls_since_mark().empty());
  EXPECT_EQ(item(text_item).text, "Label");
}

// ---- The dialog's item map ----

TEST_F(dialog_control_test, add_item_registers_replaces_and_creates_only_when_asked) {
  // The map is keyed by item number and holds the address of the control passed in, as the
  // comparisons with &first and &second show. Two controls for the same item therefore compete for
  // one entry, and the later one wins.
  Archi_static_text first(1, text_item);
  Archi_static_text second(1, text_item);
  Archi_static_text made(1, 40);
  dialog_.add_item(first, false);
  EXPECT_EQ(dialog_.find_item(text_item), &first);
  dialog_.add_item(second, false);
  EXPECT_EQ(dialog_.find_item(text_item), &second);
  EXPECT_TRUE(calls_since_mark().empty());
  // The entry is made under the control's own number, 40, while the append call goes out because
  // the flag is true.
  dialog_.add_item(made, true);
  EXPECT_EQ(dialog_.find_item(40), &made);
  EXPECT_EQ(calls_since_mark(), (strings{"DGAppendDialogItem 1 13 0 0 0 0 0 0"}));
  EXPECT_EQ(dialog_.find_item(41), nullptr);
  // Being an item number of the fixture is not enough: tree_item was not added to the map, so
  // nothing is found.
  EXPECT_EQ(dialog_.find_item(tree_item), nullptr);
}

}  // namespace
