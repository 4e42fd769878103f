// Collapsible sections: folding over the simulated dialog manager, and the two header styles
// drawn into the simulated device context.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "dialog_fixture.h"
#include "host/lib/resources.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;
namespace gdi = hostsim::gdi;

namespace {

using strings = std::vector<std::string>;
using box = std::vector<int16_t>;

// Items 1 and 2 lie in the section below, 3 and 4 in the header's own section, 5 is the header
// and 6 lies above it.
constexpr int16_t section_resource = 320;
// Items below this number belong to the sections that a toggle hides or moves; a higher number,
// such as 6, stays where it is.
constexpr int16_t header = 5;

class section_header_test : public dialog_test {
 protected:
  void SetUp() override {
    dialog_test::SetUp();
    // Each row gives left, top, width and height after the first three values: item 1 at 10, 300
    // with size 100 by 20 has the box 10, 300, 110, 320. Numbers fall as items go down the dialog,
    // so a header's section is found by counting down from it.
    dg::define_resource(section_resource, {"Sections",
                                           300,
                                           400,
                                           {{13, 0, 0, 10, 300, 100, 20, "lower 1"},
                                            {13, 0, 0, 10, 270, 100, 20, "lower 2"},
                                            {13, 0, 0, 10, 100, 100, 20, "own 1"},
                                            {13, 0, 0, 10, 70, 100, 20, "own 2"},
                                            {13, 0, 0, 0, 40, 280, 28, "header"},
                                            {13, 0, 0, 10, 10, 100, 20, "above"}}});
    ASSERT_TRUE(dialog_.open_modeless(true));
  }
  void TearDown() override {
    dialog_.close_modeless();
    dialog_test::TearDown();
  }
  // Holds right and bottom edges rather than sizes, so a moved item changes in two or four values
  // and a grown one only in its far edges.
  std::map<int16_t, box> boxes() const {
    std::map<int16_t, box> out;
    for (const auto& i : dg::find(dialog_.get_dialog_id())->items)
      out[i.id] = {i.left, i.top, i.right, i.bottom};
    return out;
  }
  // Position 0 is item 1, so the header, item 5, is at position 4.
  std::vector<bool> visible() const {
    std::vector<bool> out;
    for (const auto& i : dg::find(dialog_.get_dialog_id())->items) out.push_back(i.visible);
    return out;
  }
  int16_t height() const { return dg::find(dialog_.get_dialog_id())->height; }

  log_dialog dialog_{"sections", nullptr, section_resource};
};

// The section size 3 counts the header itself, so items 4 and 3 are hidden. Items 1 to 4 all move
// up by 60, hidden ones included, which lets the unfolding restore them by the opposite move. The
// result is the signed distance: -60 on folding, 60 on unfolding.
TEST_F(section_header_test, fold_then_unfold_puts_every_item_back) {
  const auto before = boxes();
  EXPECT_EQ(dialog_.toggle_section(header, 60, 3, false), -60);
  auto folded = boxes();
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, false, false, true, true}));
  // Item 1 goes from top 300 to 240 and item 4 from 70 to 10, while the header keeps its top and
  // shrinks from 28 to 16 high.
  EXPECT_EQ(folded[1], (box{10, 240, 110, 260}));
  EXPECT_EQ(folded[4], (box{10, 10, 110, 30}));
  EXPECT_EQ(folded[header], (box{0, 40, 280, 56}));
  EXPECT_EQ(folded[6], before.at(6));
  EXPECT_EQ(height(), 400 - 60);

  EXPECT_EQ(dialog_.toggle_section(header, 60, 3, false), 60);
  EXPECT_EQ(boxes(), before);
  EXPECT_EQ(visible(), std::vector<bool>(6, true));
  EXPECT_EQ(height(), 400);
  // One redraw for each of the two toggles.
  EXPECT_EQ(calls_of("DGRedrawItem").size(), 2u);
  EXPECT_TRUE(dg::errors().empty());
}

// With size 1 the section is the header alone, so there is nothing to hide, but items 1 to 4 still
// move up.
TEST_F(section_header_test, a_section_of_size_one_hides_nothing_but_still_moves_and_shrinks) {
  const auto before = boxes();
  EXPECT_EQ(dialog_.toggle_section(header, 25, 1, false), -25);
  EXPECT_EQ(visible(), std::vector<bool>(6, true));
  EXPECT_EQ(boxes()[3], (box{10, 75, 110, 95}));
  EXPECT_EQ(height(), 375);
  // Still open (item 4 is visible): a second toggle folds again.
  EXPECT_EQ(dialog_.toggle_section(header, 25, 1, false), -25);
  // Two folds of 25 add up: item 1 goes from top 300 to 275 and then to 250.
  EXPECT_EQ(boxes()[1], (box{10, 250, 110, 270}));
  EXPECT_NE(boxes(), before);
}

// The last argument leaves the header's height and the dialog's height as they are. Items 1 to 4
// still move, so item 2 goes from top 270 to 210 and returns on the second toggle.
TEST_F(section_header_test, keep_size_moves_the_items_only) {
  const auto before = boxes();
  EXPECT_EQ(dialog_.toggle_section(header, 60, 3, true), -60);
  EXPECT_EQ(boxes()[header], before.at(header));
  EXPECT_EQ(boxes()[2], (box{10, 210, 110, 230}));
  EXPECT_EQ(height(), 400);
  EXPECT_TRUE(calls_of("DGSetDialogSize").empty());
  EXPECT_TRUE(calls_of("DGGrowItem").empty());
  EXPECT_EQ(dialog_.toggle_section(header, 60, 3, true), 60);
  EXPECT_EQ(boxes(), before);
}

// Counting 7 items down from header 3 would run past item 1 to 0 and the negative numbers. Only
// items 2 and 1 exist there, and both end up hidden.
TEST_F(section_header_test, no_item_below_one_is_addressed) {
  // The section is larger than the header's number.
  EXPECT_EQ(dialog_.toggle_section(3, 10, 8, true), -10);
  for (const auto& call : dg::calls()) {
    std::istringstream words(call);
    std::string name;
    // The item starts at 1, so a logged call without an item number passes the check.
    int dialog = 0, item = 1;
    words >> name >> dialog >> item;
    if (name == "DGHideItem" || name == "DGMoveItem" || name == "DGShowItem" ||
        name == "DGIsItemVisible") {
      EXPECT_GE(item, 1) << call;
    }
  }
  EXPECT_EQ(visible(), (std::vector<bool>{false, false, true, true, true, true}));
}

// ---- Drawing ----

class section_header_drawing : public dialog_test {
 protected:
  void SetUp() override {
    dialog_test::SetUp();
    dc_ = gdi::open_dc();
    // The item's rectangle is 200 wide and 24 high but does not start at 0, 0. The expected
    // drawings do, so they show that coordinates are relative to the item.
    record_ = gdi::drawing_record(dc_, 5, 40, 205, 64);
  }
  // The drawing's calls; the device context goes and must be as the drawing found it.
  strings finish() {
    // The context is closed before the checks, so objects left selected in it can be reported as
    // problems. The message after a check is evaluated only when it fails, so front() is not
    // called on an empty list.
    gdi::close_dc(dc_);
    EXPECT_TRUE(gdi::problems().empty()) << gdi::problems().front();
    EXPECT_EQ(gdi::live_brushes(), 0u);
    return gdi::calls();
  }

  log_dialog dialog_{"drawing", nullptr};
  HDC dc_ = nullptr;
  host::user_item_draw_record record_;
};

// The white caption is drawn one pixel right and down, at 73, 1, and the grey one over it at 72,
// 0, which leaves a white edge. The search for icon 7 finds nothing, so the arrow follows
// directly. The former brush is selected back before brush1 is deleted, because GDI must not
// delete a selected brush.
TEST_F(section_header_drawing, a_disabled_header_paints_its_caption_white_then_grey) {
  dialog_.draw_section_header(record_.data(), true, true, true, "Walls", 7, false);
  EXPECT_EQ(finish(),
            (strings{"GetStockObject 8", "SelectObject dc1 stock8", "CreateSolidBrush 0x00E3E7E9",
                     "SelectObject dc1 brush1", "RoundRect dc1 0 0 200 24 24 24",
                     "SetBkColor dc1 0x00E3E7E9", "SelectObject dc1 font16",
                     "DrawTextExA dc1 \"Walls\" 5 72 0 300 14 0x00000400", "GetStockObject 0",
                     "GrayStringA dc1 stock0 null \"Walls\" 5 73 1 30 13", "GetStockObject 2",
                     "GrayStringA dc1 stock2 null \"Walls\" 5 72 0 30 13", "RSSearchResource 14 7",
                     "GetStockObject 2", "SelectObject dc1 stock2", "Polygon dc1 16,4 25,4 21,9",
                     "SelectObject dc1 stock7", "SelectObject dc1 stock0", "DeleteObject brush1"}));
  EXPECT_EQ(calls_of("DGFontTypeToFont"), strings{"DGFontTypeToFont 16"});
}

TEST_F(section_header_drawing, an_enabled_header_draws_its_icon_and_no_arrow_when_asked) {
  const unsigned char icon_bytes[4] = {1, 2, 3, 4};
  // One entry with number 7, the number passed to the drawing, so the search that failed for the
  // disabled header succeeds here.
  const host::resource_entry entries[] = {{host::resource_type_group_icon, 7, icon_bytes, 4}};
  const host::resource_module module{"icons", entries, 1};
  ASSERT_EQ(RSRegisterModule(&module), 1);
  dialog_.draw_section_header(record_.data(), false, true, false, "Roofs", 7, true);
  // The module and its entries are locals of this test, so it is unregistered before they go out
  // of scope.
  RSUnregisterModule(&module);
  EXPECT_EQ(finish(),
            (strings{"GetStockObject 8", "SelectObject dc1 stock8", "CreateSolidBrush 0x00F4F5F6",
                     "SelectObject dc1 brush1", "RoundRect dc1 0 0 200 24 24 24",
                     "SetBkColor dc1 0x00F4F5F6", "SelectObject dc1 font16",
                     "DrawTextExA dc1 \"Roofs\" 5 72 0 300 14 0x00000000", "RSSearchResource 14 7",
                     "FindResourceA module1 #7 #14", "LoadImageA module1 #7 1 0 0 32768",
                     "DrawIconEx dc1 38 2 icon7 22 20 0 brush1 3", "GetStockObject 4",
                     "SelectObject dc1 stock4", "SelectObject dc1 stock7",
                     "SelectObject dc1 stock0", "DeleteObject brush1"}));
}

// The rounded shape is 18 high, and the rectangle from 9 to 18 covers its lower half, squaring the
// bottom corners. The arrow's tip at 23, 7 lies to the right of its other two corners.
TEST_F(section_header_drawing, a_closed_tab_squares_its_lower_half_and_points_right) {
  dialog_.draw_section_tab(record_.data(), false, false, false, "Slabs");
  // Takes 0x10 from each colour channel: 0xD4D0C8 becomes 0xC4C0B8. No channel is below 0x10, so
  // nothing is borrowed from its neighbour.
  const COLORREF shaded = gdi::system_colour - 0x101010;
  EXPECT_EQ(shaded, 0x00C4C0B8u);
  EXPECT_EQ(finish(),
            (strings{"GetStockObject 8", "SelectObject dc1 stock8", "GetSysColor 20",
                     "CreateSolidBrush 0x00C4C0B8", "SelectObject dc1 brush1",
                     "RoundRect dc1 0 0 200 18 18 18", "Rectangle dc1 0 9 200 18",
                     "SetBkColor dc1 0x00C4C0B8", "SelectObject dc1 font0",
                     "DrawTextExA dc1 \"Slabs\" 5 30 0 150 14 0x00000000", "GetStockObject 4",
                     "SelectObject dc1 stock4", "Polygon dc1 18,2 23,7 18,12",
                     "SelectObject dc1 stock7", "SelectObject dc1 stock0", "DeleteObject brush1"}));
}

// The grey caption lies at 30, 0, just where the enabled tab draws its own, with the white one at
// 31, 1. An open tab has no squaring rectangle, and its arrow points down.
TEST_F(section_header_drawing, a_disabled_tab_paints_its_caption_where_the_enabled_one_is) {
  dialog_.draw_section_tab(record_.data(), true, true, true, "Slabs");
  EXPECT_EQ(finish(),
            (strings{"GetStockObject 8", "SelectObject dc1 stock8", "GetSysColor 20",
                     "CreateSolidBrush 0x00C4C0B8", "SelectObject dc1 brush1",
                     "RoundRect dc1 0 0 200 18 18 18", "SetBkColor dc1 0x00C4C0B8",
                     "SelectObject dc1 font0", "DrawTextExA dc1 \"Slabs\" 5 30 0 150 14 0x00000400",
                     "GetStockObject 0", "GrayStringA dc1 stock0 null \"Slabs\" 5 31 1 30 13",
                     "GetStockObject 2", "GrayStringA dc1 stock2 null \"Slabs\" 5 30 0 30 13",
                     "GetStockObject 2", "SelectObject dc1 stock2", "Polygon dc1 16,4 26,4 21,9",
                     "SelectObject dc1 stock7", "SelectObject dc1 stock0", "DeleteObject brush1"}));
}

TEST_F(section_header_drawing, a_long_caption_is_drawn_as_its_first_255_characters) {
  std::string caption(300, 'c');
  // Index 254 is the 255th character, the last one kept, so a cut one character too early would
  // lose the "e" and fail the search.
  caption[254] = 'e';
  dialog_.draw_section_header(record_.data(), true, false, true, caption, 0, false);
  // The log puts the length after the quoted text, so this matches both the cut text and the count
  // passed with it.
  const std::string first = "\"" + caption.substr(0, 255) + "\" 255 ";
  int drawn = 0;
  for (const auto& call : finish())
    if (call.rfind("DrawTextExA", 0) == 0 || call.rfind("GrayStringA", 0) == 0) {
      EXPECT_NE(call.find(first), std::string::npos) << call;
      ++drawn;
    }
  // A disabled caption takes one DrawTextExA and two GrayStringA calls. The count also keeps the
  // loop from passing when no call matches.
  EXPECT_EQ(drawn, 3);
}

}  // namespace
