// The simulated drawing services: what a drawing must leave as it found it.
#include <gtest/gtest.h>

#include "host/lib/windows.h"
#include "hostsim/system/gdi.h"

namespace gdi = hostsim::gdi;

namespace {

// These tests draw through the Windows-style calls on a context from gdi::open_dc, then read the
// simulation's own account of it: find_dc for what is selected, problems for the faults noted so
// far, live_brushes for what was never deleted. That account is shared by the whole process, so
// the fixture resets it on both sides of each test, and labels can be expected to start at brush1
// and dc1. A context has to be closed before its problems are judged, because closing is what
// reports a pen or brush left selected.
class section_header_gdi : public ::testing::Test {
 protected:
  void SetUp() override { gdi::reset(); }
  void TearDown() override { gdi::reset(); }
};

TEST_F(section_header_gdi, a_sound_drawing_leaves_no_problem) {
  HDC dc = gdi::open_dc();
  HBRUSH brush = CreateSolidBrush(0x00112233);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(host::null_pen));
  EXPECT_EQ(gdi::find_dc(dc)->brush, brush);
  // Both old objects go back before the brush is deleted and the context closed; either step done
  // earlier would add a problem.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  EXPECT_EQ(DeleteObject(brush), 1);
  gdi::close_dc(dc);
  EXPECT_TRUE(gdi::problems().empty());
  EXPECT_EQ(gdi::live_brushes(), 0u);
}

TEST_F(section_header_gdi, faults_of_a_drawing_are_problems) {
  HDC dc = gdi::open_dc();
  HBRUSH brush = CreateSolidBrush(0x00112233);
  SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(host::null_pen));
  DeleteObject(brush);                             // still selected
  DeleteObject(GetStockObject(host::gray_brush));  // a stock object
  DeleteObject(brush);                             // twice
  gdi::close_dc(dc);                               // pen and brush not restored
  // Four faulty calls give five problems, in the order of the calls: closing the context reports
  // the pen and the brush separately. The third message shows that the first deletion took effect
  // although the brush was selected.
  ASSERT_EQ(gdi::problems().size(), 5u);
  EXPECT_EQ(gdi::problems()[0], "deleting brush1 while it is selected in dc1");
  EXPECT_EQ(gdi::problems()[1], "deleting the stock object stock2");
  EXPECT_EQ(gdi::problems()[2], "deleting brush1, which is no live object");
  EXPECT_EQ(gdi::problems()[3], "a drawing left the pen stock8 selected in dc1 instead of stock7");
  EXPECT_EQ(gdi::problems()[4],
            "a drawing left the brush brush1 selected in dc1 instead of stock0");
}

// Each stock object takes the place of its kind in the device context and hands back the one
// it replaced: the white, black and null brushes and pens, the system and GUI fonts.
TEST_F(section_header_gdi, a_stock_object_replaces_the_one_of_its_kind) {
  struct row {
    int32_t number;
    // A pointer to member lets a row name the one field its stock object must land in.
    HGDIOBJ gdi::device_context::*slot;
    const char* replaced;
  };
  const row rows[] = {
      {0, &gdi::device_context::brush, "stock0"},  {4, &gdi::device_context::brush, "stock0"},
      {5, &gdi::device_context::brush, "stock0"},  {6, &gdi::device_context::pen, "stock7"},
      {7, &gdi::device_context::pen, "stock7"},    {8, &gdi::device_context::pen, "stock7"},
      {13, &gdi::device_context::font, "stock13"}, {17, &gdi::device_context::font, "stock13"},
  };
  for (const row& k : rows) {
    SCOPED_TRACE(k.number);
    HDC dc = gdi::open_dc();
    const gdi::device_context before = *gdi::find_dc(dc);
    HGDIOBJ stock = GetStockObject(k.number);
    HGDIOBJ previous = SelectObject(dc, stock);
    EXPECT_EQ(gdi::label(previous), k.replaced);
    // Only the row's own slot is changed in the copy, so the three checks also prove the other two
    // kept their values. For number 6 the pen becomes that object while brush and font stay as
    // before.
    gdi::device_context expected = before;
    expected.*k.slot = stock;
    EXPECT_EQ(gdi::find_dc(dc)->pen, expected.pen);
    EXPECT_EQ(gdi::find_dc(dc)->brush, expected.brush);
    EXPECT_EQ(gdi::find_dc(dc)->font, expected.font);
    SelectObject(dc, previous);
    gdi::close_dc(dc);
    EXPECT_TRUE(gdi::problems().empty());
  }
}

TEST_F(section_header_gdi, text_is_measured_by_one_rule) {
  HDC dc = gdi::open_dc();
  char text[] = "Seven c";
  host::win_rect_record r;
  r.set<host::win_rect::left>(10);
  r.set<host::win_rect::top>(4);
  // The measuring call returns the height alone, not the bottom edge: with top at 4, bottom
  // becomes 4 plus that height.
  EXPECT_EQ(DrawTextExA(dc, text, 7, r.data(), host::dt_calcrect, nullptr), gdi::line_height);
  EXPECT_EQ(r.get<host::win_rect::right>(), 10 + 7 * gdi::char_width);
  EXPECT_EQ(r.get<host::win_rect::bottom>(), 4 + gdi::line_height);
  // Without measuring, the rectangle stays.
  r.set<host::win_rect::right>(300);
  // A length of -1 means the text runs to its terminating null.
  DrawTextExA(dc, text, -1, r.data(), 0, nullptr);
  EXPECT_EQ(r.get<host::win_rect::right>(), 300);
  gdi::close_dc(dc);
  EXPECT_TRUE(gdi::problems().empty());
}

}  // namespace
