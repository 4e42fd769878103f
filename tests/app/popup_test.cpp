// The pop-up control over the simulated dialog manager's pop-up item.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/app/popup.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

using strings = std::vector<std::string>;

// A pop-up with the entries "Oak", "" and "Pine".
class popup_test : public control_test {
 protected:
  // Builds the entries through the host's own calls rather than through popup_, so the tests do
  // not depend on the class they check.
  void SetUp() override {
    control_test::SetUp();
    const char* texts[] = {"Oak", "", "Pine"};
    for (int16_t row = 1; row <= 3; ++row) {
      // Inserting at -1 appends, so the new entry already has the number row when its text is set.
      DGPopUpInsertItem(1, popup_item, -1);
      DGPopUpSetItemText(1, popup_item, row, texts[row - 1]);
    }
    // Drops the calls made by this setup, so that the lists compared in the tests hold only what
    // the pop-up itself called.
    calls_since_mark();
  }
  const dg::popup_state& host_popup() const { return item(popup_item).popup; }

  Archi_popup popup_{1, popup_item};
};

TEST_F(popup_test, entry_texts_and_icons_round_trip) {
  // Starts as "x" so that reading the blank second entry must really overwrite the string.
  std::string read = "x";
  popup_.get_text(read, 1, 1);
  EXPECT_EQ(read, "Oak");
  popup_.get_text(read, 2, 1);
  EXPECT_EQ(read, "");
  popup_.set_text("Elm", 3, 1);
  popup_.get_text(read, 3, 1);
  EXPECT_EQ(read, "Elm");
  popup_.set_icon(21, 2, 1);
  int16_t icon = 0;
  // The column 9 has no effect: the host call carries only dialog, item and row.
  popup_.get_icon(icon, 2, 9);
  EXPECT_EQ(icon, 21);
  EXPECT_EQ(host_popup().entries[1].icon, 21);
  EXPECT_EQ(calls_since_mark(),
            (strings{"DGPopUpGetItemText 1 4 1 ptr 254", "DGPopUpGetItemText 1 4 2 ptr 254",
                     "DGPopUpSetItemText 1 4 3 \"Elm\"", "DGPopUpGetItemText 1 4 3 ptr 254",
                     "DGPopUpSetItemIconId 1 4 2 21", "DGPopUpGetItemIconId 1 4 2"}));
}

// Nothing is cached: each question about the selection reads the item value again, and the
// argument 7 of selected_item() does not alter the answer 3.
TEST_F(popup_test, the_selection_is_the_item_value) {
  EXPECT_EQ(popup_.selected_item(1), 1);
  popup_.select_item(3);
  EXPECT_EQ(item(popup_item).value_long, 3);
  EXPECT_EQ(popup_.selected_item(7), 3);
  EXPECT_TRUE(popup_.is_selected(3));
  EXPECT_FALSE(popup_.is_selected(1));
  EXPECT_EQ(calls_since_mark(),
            (strings{"DGGetItemValLong 1 4", "DGSetItemValLong 1 4 3", "DGGetItemValLong 1 4",
                     "DGGetItemValLong 1 4", "DGGetItemValLong 1 4"}));
  // The host keeps the value on an entry.
  popup_.select_item(9);
  EXPECT_EQ(popup_.selected_item(1), 3);
}

TEST_F(popup_test, rows_are_bounded_by_the_host) {
  // The pop-up's own check accepts every row: the host ignores the rows it does not have.
  popup_.set_text("Ash", 4, 1);
  popup_.set_icon(5, 0, 1);
  std::string read = "x";
  popup_.get_text(read, 4, 1);
  EXPECT_EQ(read, "");
  EXPECT_EQ(calls_since_mark(),
            (strings{"DGPopUpSetItemText 1 4 4 \"Ash\"", "DGPopUpSetItemIconId 1 4 0 5",
                     "DGPopUpGetItemText 1 4 4 ptr 254"}));
  ASSERT_EQ(host_popup().entries.size(), 3u);
  EXPECT_EQ(host_popup().entries[2].text, "Pine");
}

// A pop-up whose check bounds rows by the host's count.
class bounded_popup : public Archi_popup {
 public:
  using Archi_popup::Archi_popup;
  // Asks the host for the count on each check, so a changed number of entries is noticed; the
  // column plays no part.
  bool check_item(int16_t row, int16_t) const override {
    return row >= 1 && row <= DGPopUpGetItemCount(dialog_id(), get_item());
  }
};

TEST_F(popup_test, texts_icons_and_selection_only_on_rows_the_check_accepts) {
  bounded_popup popup(1, popup_item);
  popup.set_text("Ash", 4, 1);
  popup.set_icon(5, 0, 1);
  popup.select_item(4);
  EXPECT_FALSE(popup.is_selected(5));
  std::string read = "x";
  popup.get_text(read, 0, 1);
  EXPECT_EQ(read, "");
  strings calls = calls_since_mark();
  // The count queries come from the check itself. Once they are removed, an empty list proves that
  // none of the refused operations reached the host. calls.front() is evaluated only when the
  // expectation fails, so it is not called on an empty list.
  calls.erase(std::remove(calls.begin(), calls.end(), "DGPopUpGetItemCount 1 4"), calls.end());
  EXPECT_TRUE(calls.empty()) << calls.front();
  popup.set_text("Ash", 3, 1);
  EXPECT_EQ(host_popup().entries[2].text, "Ash");
}

TEST_F(popup_test, create_makes_nothing) {
  EXPECT_EQ(popup_.create(), 0);
  EXPECT_TRUE(calls_since_mark().empty());
}

// ---- Bad answers ----

TEST_F(popup_test, a_text_length_beyond_the_limit_is_cut_at_the_limit) {
  popup_.set_text(std::string(300, 'w'), 1, 1);
  // The stored text has 300 characters but a read asks for at most 254. The answers 255, 300 and
  // INT32_MAX all claim more than that, and using them as the length would run past the text
  // buffer.
  for (int64_t length : {int64_t{255}, int64_t{300}, int64_t{INT32_MAX}}) {
    dg::override_answer("DGPopUpGetItemText", length);
    std::string read;
    popup_.get_text(read, 1, 1);
    EXPECT_EQ(read, std::string(254, 'w')) << length;
  }
  // Shorter than the text: the text ends there.
  dg::override_answer("DGPopUpGetItemText", 3);
  std::string read;
  popup_.get_text(read, 1, 1);
  EXPECT_EQ(read, "www");
}

TEST_F(popup_test, a_negative_text_length_gives_the_empty_text) {
  // Converted to an unsigned size, -2 would become a huge length; the text must come back empty
  // instead, replacing the "x".
  dg::override_answer("DGPopUpGetItemText", -2);
  std::string read = "x";
  popup_.get_text(read, 1, 1);
  EXPECT_EQ(read, "");
}

}  // namespace
