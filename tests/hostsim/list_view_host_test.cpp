// The simulated host's list views, text comparison, picture reads, StretchDIBits, picture
// conversion and user-control library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/forwarders.h"
#include "host/lib/charset.h"
#include "host/lib/dg_list_view.h"
#include "host/lib/uc.h"
#include "host/lib/windows.h"
#include "host/picture_records.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/system/gdi.h"
#include "hostsim/core/memory.h"
#include "hostsim/system/pictures.h"
#include "hostsim/core/resources.h"
#include "hostsim/dialogs/uc.h"
#include "kit/hostsim_fixture.h"

namespace dg = hostsim::dg;

namespace {

// A message handler that answers 0 to everything. The tests need an open dialog but no reaction to
// its events.
int16_t no_messages(int16_t, int16_t, int16_t, DGUserData, DGMessageData) { return 0; }

// A 24-bit DIB of 2 by 2 in a new handle: 14 + 40 + 2 rows of 8 bytes.
HostHandle bitmap() {
  // A row has 2 pixels of 3 bytes, and DIB rows are padded to a multiple of 4, so 6 bytes become
  // 8. The total is 14 + 40 + 16 = 70, with no spare byte at the end, which the bounds checks
  // below depend on.
  HostHandle h = BMAllocateHandle(70, 2, 0);
  auto* b = reinterpret_cast<unsigned char*>(*h);
  b[0] = 'B';
  b[1] = 'M';
  // The info header follows the 14-byte file header, so its fields are written relative to b + 14.
  host::write<host::bitmap_info::header_size>(b + 14, 40);
  host::write<host::bitmap_info::width>(b + 14, 2);
  host::write<host::bitmap_info::height>(b + 14, 2);
  host::write<host::bitmap_info::planes>(b + 14, 1);
  host::write<host::bitmap_info::bit_count>(b + 14, 24);
  return h;
}

}  // namespace

// Opens a modeless dialog with one list view and one popup for each test and closes it before the
// base fixture is torn down. The tests pass the item numbers on to the DG calls.
class list_view_host_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override {
    connect_forwarders();
    dialog_ = DGModelessInit(0, no_messages, 0, 1);
    list_ = DGAppendDialogItem(dialog_, dg::list_view_type, 0, 0, 0, 0, 10, 10);
    popup_ = DGAppendDialogItem(dialog_, dg::popup_type, 0, 0, 0, 0, 10, 10);
  }
  void TearDown() override {
    DGModelessClose(dialog_);
    bare_host_fixture::TearDown();
  }
  // Reads the rows straight from the simulated dialog and not through DGListViewGetItemText, so
  // the row order is checked independently of that call.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& r : dg::find(dialog_)->item(list_)->list_view.rows) out.push_back(r.text);
    return out;
  }
  int16_t dialog_ = 0, list_ = 0, popup_ = 0;
};

TEST(list_view_host, compare_texts_orders_bytes_and_folds_case_on_request) {
  struct row {
    const char* a;
    int32_t la;
    const char* b;
    int32_t lb;
    int32_t case_type;
    int32_t answer;
  };
  // A length of -1 means up to the terminator, while "abX" and "abY" with length 2 compare as "ab"
  // and are equal. Bytes count as unsigned: 0xE9 is 233 and sorts after 'z' at 122. Case type 1
  // folds case, and that includes accented letters such as 0xC9 and 0xE9.
  const std::vector<row> cases = {{"a", -1, "b", -1, 0, -1},
                                  {"b", -1, "a", -1, 0, 1},
                                  {"abc", -1, "abc", -1, 0, 0},
                                  {"ab", -1, "abc", -1, 0, -1},
                                  {"ABC", -1, "abc", -1, 1, 0},
                                  {"ABC", -1, "abc", -1, 0, -1},
                                  {"abX", 2, "abY", 2, 0, 0},
                                  {"\xe9", -1, "z", -1, 0, 1},
                                  {"\xc9t\xe9", -1, "\xe9T\xc9", -1, 1, 0},
                                  {"", -1, "", -1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CHCompareTexts(c.a, c.la, c.b, c.lb, c.case_type, 0), c.answer) << c.a << " " << c.b;
}

TEST_F(list_view_host_test, list_view_rows_insert_delete_select_and_read) {
  for (const char* t : {"one", "three"}) {
    // For the insert, -1 means after the last row. For the text set next, it means the last row,
    // which is the one just added.
    DGListViewInsertItem(dialog_, list_, -1);
    DGListViewSetItemText(dialog_, list_, -1, t);
  }
  // Rows count from 1. The new row takes position 2 and pushes "three" down to 3.
  DGListViewInsertItem(dialog_, list_, 2);
  DGListViewSetItemText(dialog_, list_, 2, "two");
  EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two", "three"}));
  // With a null buffer the call returns the size needed: three letters and the terminator.
  EXPECT_EQ(DGListViewGetItemText(dialog_, list_, 2, nullptr, 0), 4) << "with the terminator";
  char buffer[3] = {'x', 'x', 'x'};
  // A buffer of 3 bytes has room for two letters and the terminator, so "two" is cut to "tw" and
  // the answer is 3.
  EXPECT_EQ(DGListViewGetItemText(dialog_, list_, 2, buffer, 3), 3);
  EXPECT_STREQ(buffer, "tw");
  DGListViewSelectItem(dialog_, list_, 3);
  EXPECT_EQ(DGListViewGetSelected(dialog_, list_, 1), 3);
  // The last argument is the row where the search starts. The selected row is 3, so starting at 1
  // finds it and starting at 4 gives 0.
  EXPECT_EQ(DGListViewGetSelected(dialog_, list_, 4), 0);
  DGListViewDeleteItem(dialog_, list_, -1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two"}));
  // Item 0 stands for all rows, unlike -1 above, which deleted just the last one.
  DGListViewDeleteItem(dialog_, list_, 0);
  EXPECT_TRUE(texts().empty());

  DGPopUpInsertItem(dialog_, popup_, -1);
  DGPopUpSetItemText(dialog_, popup_, -1, "entry");
  EXPECT_EQ(DGPopUpGetItemText(dialog_, popup_, 1, nullptr, 0), 6) << "with the terminator";
  EXPECT_TRUE(dg::errors().empty());
}

TEST_F(list_view_host_test, pictures_are_read_at_the_call_within_live_blocks) {
  HostHandle picture = bitmap();
  // DGSetItemImage is given the address of a handle, not the handle itself. That address must lie
  // in host memory, so the handle is copied into a block allocated there.
  HostPtr place = BMAllocatePtr(sizeof picture, 0, 0);
  std::memcpy(place, &picture, sizeof picture);
  DGListViewInsertItem(dialog_, list_, -1);

  DGSetItemImage(dialog_, list_, reinterpret_cast<DGImage>(place));
  EXPECT_EQ(dg::find(dialog_)->item(list_)->image_bytes, 70u);
  // This call takes a pointer to the info header inside the block. Without the 14-byte file
  // header, 70 - 14 = 56 bytes are left.
  DGListViewSetItemImage(dialog_, list_, 1, 2, reinterpret_cast<DGImage>(*picture + 14));
  EXPECT_EQ(dg::find(dialog_)->item(list_)->list_view.rows[0].image_bytes, 56u);
  EXPECT_TRUE(dg::errors().empty());

  // The handle is the same valid one as before. What makes the call an error is that this copy of
  // it lies on the stack.
  HostHandle stack_place = picture;
  DGSetItemImage(dialog_, list_, reinterpret_cast<DGImage>(&stack_place));
  // Three rows of 8 bytes would end at 54 + 24 = 78, past the 70 bytes of the block.
  host::write<host::bitmap_info::height>(*picture + 14, 3);
  DGListViewSetItemImage(dialog_, list_, 1, 2, reinterpret_cast<DGImage>(*picture + 14));
  DGListViewSetItemImageId(dialog_, list_, 1, 3, 501);
  EXPECT_EQ(dg::errors().size(), 3u)
      << "a place outside host memory, rows past the block, no resource";

  // StretchDIBits reads the header and the rows within one live block.
  HDC dc = hostsim::gdi::open_dc();
  // Restores the true height, so that the first StretchDIBits call is valid and the second fails
  // just for asking for three rows.
  host::write<host::bitmap_info::height>(*picture + 14, 2);
  StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, *picture + 54, *picture + 14, 0, host::srccopy);
  EXPECT_TRUE(hostsim::gdi::problems().empty());
  StretchDIBits(dc, 0, 0, 2, 3, 0, 0, 2, 3, *picture + 54, *picture + 14, 0, host::srccopy);
  EXPECT_EQ(hostsim::gdi::problems().size(), 1u);
  hostsim::gdi::close_dc(dc);
  // The block holds a copy of the handle and does not own the picture, so both have to be
  // released.
  BMKillPtr(&place);
  BMKillHandle(&picture);
}

TEST_F(list_view_host_test, picture_conversion_makes_a_bitmap_in_the_addons_name) {
  // The source bytes come from picture_form, and converted, called with the same size and colour,
  // gives the bitmap expected for them.
  const std::string form = hostsim::pictures::picture_form(2, 1, 0xff8000);
  HostHandle source = BMAllocateHandle(int32_t(form.size()), 0, 0);
  std::memcpy(*source, form.data(), form.size());
  host::picture_record in, out;
  in.set<host::picture::format>(host::picture_format::gif);
  in.set<host::picture::data>(source);
  ASSERT_EQ(host_utility_call('CPIC', in.data(), out.data(), nullptr), 0);
  HostHandle made = out.get<host::picture::data>();
  EXPECT_EQ(std::string(*made, std::size_t(BMGetHandleSize(made))),
            hostsim::pictures::converted(2, 1, 0xff8000));
  // The converted picture arrives in a new handle, separate from the source, and the caller
  // disposes of it.
  BMKillHandle(&made);

  in.set<host::picture::format>(host::picture_format::none);
  EXPECT_NE(host_utility_call('CPIC', in.data(), out.data(), nullptr), 0) << "no format";
  in.set<host::picture::format>(host::picture_format::jpeg);
  // Overwrites the first 7 bytes of the source and leaves its size as it was, so the refusal comes
  // from the content.
  std::memcpy(*source, "garbage", 7);
  EXPECT_NE(host_utility_call('CPIC', in.data(), out.data(), nullptr), 0) << "not our form";
  // A preset answer replaces the conversion, so the call succeeds with these two bytes although
  // the source is still garbage.
  hostsim::pictures::answer_with(std::string("BM"));
  // The record still holds the handle disposed of above. Clearing it keeps that stale value from
  // being taken for a new answer.
  out.clear();
  ASSERT_EQ(host_utility_call('CPIC', in.data(), out.data(), nullptr), 0);
  made = out.get<host::picture::data>();
  EXPECT_EQ(BMGetHandleSize(made), 2);
  BMKillHandle(&made);
  BMKillHandle(&source);
  // Counts all four calls, the two refused ones included.
  EXPECT_EQ(hostsim::pictures::conversions(), 4);
}

TEST_F(list_view_host_test, user_control_library_keeps_data_per_item_and_refuses_other_entries) {
  int32_t data[2] = {1, 5};
  // The entries of ucFt are untyped, so each has to be cast to the signature that belongs to its
  // index before the call.
  reinterpret_cast<uc_set_user_data>(ucFt[uc_op_set_user_data])(dialog_, list_, data);
  // The library keeps the pointer and does not copy the data, so the array must stay alive while
  // it is attached to the item.
  EXPECT_EQ(hostsim::uc::user_data(dialog_, list_), data);
  // Reading hands the pointer back and detaches it from the item, so a second read would not find
  // it.
  EXPECT_EQ(reinterpret_cast<uc_get_user_data>(ucFt[uc_op_get_user_data])(dialog_, list_), data);
  EXPECT_EQ(hostsim::uc::user_data(dialog_, list_), nullptr) << "handed back";
  // An entry outside the supported ones can still be called without a crash. It reports one
  // problem to the host, which is collected here.
  reinterpret_cast<void (*)()>(ucFt[3])();
  EXPECT_EQ(host().take_problems().size(), 1u);
}
