/*
 * Opens a modeless dialog in the simulated manager and checks how Archi_dialog measures, places
 * and changes itself and its items. The fixture's SetUp installs the host table first and then
 * opens the dialog, and TearDown undoes this in reverse. Results are compared both as coordinates
 * and as the texts of the host calls, which contain the id the dialog was given. A table covers
 * fitting the frame onto a monitor.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/app/dialog_items.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

// An open modeless dialog to measure.
class geometry_test : public dialog_test {
 protected:
  void SetUp() override {
    dialog_test::SetUp();
    // A failure here keeps the test body from running, since the tests need an open dialog.
    ASSERT_TRUE(d_.open_modeless(true));
    id_ = std::to_string(d_.get_dialog_id());
  }
  void TearDown() override {
    // Closing must come before the base TearDown, which takes the host table away and resets the
    // manager.
    d_.close_modeless();
    dialog_test::TearDown();
  }
  // Looks the item up in the manager at each call. The dialog must be open and the item must
  // exist, because neither pointer is checked.
  const dg::item_state& item(int16_t id) { return *dg::find(d_.get_dialog_id())->item(id); }
  // Leaves out z and returns left, top, right, bottom.
  static std::vector<double> corners(const Archi_rect& r) {
    return {r.min_corner().x(), r.min_corner().y(), r.max_corner().x(), r.max_corner().y()};
  }

  log_dialog d_{"geometry", nullptr};
  std::string id_;
};

// The far corner is the last pixel inside, not the one after it: 10 + 100 - 1 = 109 and 20 + 50 -
// 1 = 69. The frame follows the same rule after its borders are added.
TEST_F(geometry_test, get_rect_spans_the_last_row_and_column) {
  d_.set_position(10, 20, 0, 0);
  d_.set_size(100, 50, 0);
  Archi_rect r;
  d_.get_rect(r, false, false);
  EXPECT_EQ(corners(r), (std::vector<double>{10, 20, 109, 69}));
  // The frame: the simulated border around the client area.
  d_.get_rect_kind1(r, false, false);
  EXPECT_EQ(corners(r), (std::vector<double>{10 - dg::frame_border_x, 20 - dg::frame_border_top,
                                             10 + 100 + dg::frame_border_x - 1,
                                             20 + 50 + dg::frame_border_bottom - 1}));
  // The flags choose the host's kinds.
  const std::size_t before = dg::calls().size();
  d_.get_rect(r, true, true);
  d_.get_rect_kind1(r, true, true);
  const std::vector<std::string> kinds(dg::calls().begin() + before, dg::calls().end());
  EXPECT_EQ(kinds, (std::vector<std::string>{
                       "DGGetDialogSize " + id_ + " 2", "DGGetDialogPosition " + id_ + " 0 1",
                       "DGGetDialogSize " + id_ + " 3", "DGGetDialogPosition " + id_ + " 1 1"}));
}

// An item's box, unlike the dialog's, ends at position plus size without the minus one: at (5, 6)
// with size 50 by 20 it reaches (55, 26). set_item_bounds takes left, top, width and height, so 1,
// 2, 3, 4 reads back as the edges 1, 2, 4, 6.
TEST_F(geometry_test, items_are_placed_and_sized_by_their_own_box) {
  const int16_t it = d_.append_item(dialog_item::static_text, 0, 0, 5, 6, 40, 30);
  // 0 is the answer for an item that could not be appended, so item numbers start above it.
  ASSERT_NE(it, 0);
  int16_t w = 0, h = 0;
  d_.get_item_size(it, w, h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);

  // Growing to its own size asks for no change.
  d_.set_item_size(it, 40, 30);
  EXPECT_EQ(calls_of("DGGrowItem"),
            std::vector<std::string>{"DGGrowItem " + id_ + " " + std::to_string(it) + " 0 0"});
  d_.set_item_size(it, 50, 20);
  EXPECT_EQ(corners(d_.get_item_rect(it)), (std::vector<double>{5, 6, 55, 26}));
  d_.set_item_position(it, 15, 16);
  EXPECT_EQ(corners(d_.get_item_rect(it)), (std::vector<double>{15, 16, 65, 36}));
  d_.set_item_bounds(it, 1, 2, 3, 4);
  int16_t l = 0, t = 0, r = 0, b = 0;
  d_.get_item_bounds(it, l, t, r, b);
  EXPECT_EQ((std::vector<int16_t>{l, t, r, b}), (std::vector<int16_t>{1, 2, 4, 6}));
  // False opens the bracket and true closes it. In between, the box (1, 2, 4, 6) moves to (0, 0,
  // 3, 4) and grows to (0, 0, 13, 14).
  d_.move_grow_items(false);
  d_.move_item(it, -1, -2);
  d_.grow_item(it, 10, 10);
  d_.move_grow_items(true);
  EXPECT_EQ(corners(d_.get_item_rect(it)), (std::vector<double>{0, 0, 13, 14}));
  EXPECT_TRUE(dg::errors().empty());
}

TEST_F(geometry_test, item_state_text_and_values) {
  const int16_t it = d_.append_item(dialog_item::static_text, 0, 0, 0, 0, 10, 10);
  // An appended item stays hidden until it is shown.
  EXPECT_FALSE(d_.is_item_visible(it));
  d_.show_item(it);
  EXPECT_TRUE(d_.is_item_visible(it));
  EXPECT_FALSE(d_.is_item_visible(99));  // the host answers -1 for a missing item
  d_.disable_item(it);
  EXPECT_EQ(d_.is_item_enabled(it), 0);

  EXPECT_EQ(d_.get_item_text(it), "");
  const std::string long_text(700, 'x');
  d_.set_item_text(it, long_text);
  EXPECT_EQ(d_.get_item_text(it), long_text);
  EXPECT_EQ(d_.get_item_text(99), "");

  d_.set_range_long(it, -5, 5);
  // The value is held within the range set before it, so 9 becomes 5.
  d_.set_value_long(it, 9);
  EXPECT_EQ(d_.get_value_long(it), 5);
  d_.set_title("Title");
  EXPECT_EQ(d_.get_title(), "Title");
  // Only 1023 characters of a title come back, while the 700 of the item text above return
  // complete.
  d_.set_title(std::string(2000, 't'));
  EXPECT_EQ(d_.get_title(), std::string(1023, 't'));
  d_.set_item_font(it, 3);
  EXPECT_EQ(item(it).font, 3);
}

// The limit is top + height + 70 against 1080. 600 + 500 + 70 = 1170 is too low, and moving puts
// the top at 1080 - 70 - 500 = 510. A height of 1011 needs 1081 and is refused even at the top,
// while 1010 needs exactly 1080 and is accepted at top 0.
struct fit_case {
  const char* label;
  int16_t top;     // of the frame
  int16_t height;  // of the frame
  bool move;
  // False means that the frame does not fit and was left where it was; a frame that had to be
  // moved answers true.
  bool answer;
  int16_t top_after;
};
void PrintTo(const fit_case& c, std::ostream* out) { *out << c.label; }

// A monitor 1080 high: the frame plus 70 must stay above its bottom.
const fit_case fit_cases[] = {
    {"fits_without_moving", 100, 500, true, true, 100},
    {"taller_than_the_monitor_whatever_move_says", 0, 1011, true, false, 0},
    {"too_low_and_not_moved", 600, 500, false, false, 600},
    {"too_low_and_moved_up", 600, 500, true, true, 510},
    {"touching_the_bottom_is_too_low", 510, 500, false, false, 510},
    {"exactly_as_tall_as_the_monitor_moves_to_the_top", 5, 1010, true, true, 0},
};

class fit_test : public geometry_test, public ::testing::WithParamInterface<fit_case> {};

TEST_P(fit_test, fit_to_monitor) {
  const fit_case& c = GetParam();
  dg::set_monitor(0, 0, 1920, 1080);
  // The third argument, 1, selects the frame, so the table's numbers include the border. Only the
  // vertical position may change, which the check of x against 30 confirms.
  d_.set_position(30, c.top, 1, 0);
  d_.set_size(400, c.height, 1);
  EXPECT_EQ(d_.fit_to_monitor(c.move), c.answer);
  int16_t x = 0, y = 0;
  d_.get_position(x, y, 1, 0);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, c.top_after);
}

INSTANTIATE_TEST_SUITE_P(table, fit_test, ::testing::ValuesIn(fit_cases));

// The rectangle sent to the host ends at the last pixel, -900 + 300 - 1 = -601 and 40 + 200 - 1 =
// 239. The monitor's size is the plain difference of its edges, 0 - (-1280) = 1280, which also
// holds for a monitor left of the origin.
TEST_F(geometry_test, monitor_size_asks_for_the_monitor_of_the_dialogs_frame) {
  dg::set_monitor(-1280, 0, 0, 1024);
  d_.set_position(-900, 40, 1, 0);
  d_.set_size(300, 200, 1);
  int16_t w = 0, h = 0;
  d_.monitor_size(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  EXPECT_EQ(calls_of("DGGetMonitorRectFromRect"),
            std::vector<std::string>{"DGGetMonitorRectFromRect -900 40 -601 239"});
}

}  // namespace
