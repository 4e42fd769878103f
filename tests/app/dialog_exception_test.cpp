/*
 * Runs Archi_exception_dlg in the simulated dialog manager with scripted clicks and checks its
 * layout, texts, folding and answer. The script has to be set before run_modal, which plays it
 * while the dialog is open. Steps made by snapshot copy the title, size and button text into seen_
 * at that moment, and the tests compare the copies after the run. What remains after closing is
 * read from the manager's list of closed dialogs, its errors and its transcript.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dialog_fixture.h"
#include "framework/app/exception_dlg.h"

namespace dg = hostsim::dg;

namespace {

// Compared whole with the text of the fourth item, so spacing counts, including the two spaces
// after the first sentence.
const char* const fixed_message =
    "An internal error has occurred in the current tool.  Please record this error including "
    "information shown by the details button, and forward this fault to Veltrane Ltd.";

struct seen {
  std::string title;
  int16_t width = 0, height = 0;
  std::string details_button;
};

// Item 3 is the details button. If it is missing, the text becomes a question mark, which matches
// neither button label and makes the comparison fail instead of reading through a null pointer.
seen look(const dg::dialog_state& d) {
  const dg::item_state* button = d.item(3);
  return {d.title, d.width, d.height, button ? button->text : "?"};
}

class exception_dialog_test : public dialog_test {
 protected:
  std::vector<seen> seen_;
  // The returned step runs later, inside run_modal, and appends one entry when played, so seen_[i]
  // belongs to the i-th snapshot of the script. It captures this and must not outlive the test.
  dg::step snapshot() {
    return dg::call([this](const dg::dialog_state& d) { seen_.push_back(look(d)); });
  }
};

// The details box spans 71 to 210 while the folded dialog is only 70 high. It is thus hidden by
// the dialog's height alone and still counts as visible.
TEST_F(exception_dialog_test, opens_folded_with_its_five_items_at_their_places) {
  Archi_exception_dlg dlg("Attempt to use invalid array index.");
  std::vector<dg::item_state> items;
  // The items are copied in the first step, because the state passed to it belongs to the open
  // dialog.
  dg::script_modal({dg::call([&](const dg::dialog_state& d) { items = d.items; }), snapshot()});
  dlg.run_modal();

  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].title, "Veltrane Coverings - Internal Error");
  EXPECT_EQ(seen_[0].width, 500);
  EXPECT_EQ(seen_[0].height, 70);
  EXPECT_EQ(seen_[0].details_button, "Details >>");
  EXPECT_FALSE(dlg.details_shown());

  struct expected_item {
    int16_t type, subtype, left, top, right, bottom;
    std::string text;
  };
  const expected_item expected[] = {
      {16, 0, 17, 10, 49, 42, ""},
      {1, 1, 420, 10, 490, 30, "Close"},
      {1, 1, 420, 40, 490, 60, "Details >>"},
      {13, 0, 64, 10, 406, 60, fixed_message},
      {12, 10, 0, 71, 500, 210, "Attempt to use invalid array index."},
  };
  ASSERT_EQ(items.size(), 5u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& got = items[i];
    const auto& want = expected[i];
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.subtype, want.subtype);
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ((std::vector<int16_t>{got.left, got.top, got.right, got.bottom}),
              (std::vector<int16_t>{want.left, want.top, want.right, want.bottom}));
    EXPECT_EQ(got.text, want.text);
    EXPECT_TRUE(got.visible);
  }
  EXPECT_EQ(items[0].image_id, 0);
  // The id is 0, so the call is counted as well to show that the image was really set.
  EXPECT_EQ(calls_of("DGSetItemImageId").size(), 1u);
  // The name was read while the add-on's resources were active.
  EXPECT_EQ(dialog_probe::s.depth_at_read, std::vector<int>{2});
}

// Each click on the button switches between the heights 70 and 210 and swaps the arrows in its
// label; the width stays 500. The clicks find the button by its current label, so they must
// alternate. After three of them the details are open, and closing does not fold them again.
TEST_F(exception_dialog_test, details_button_toggles_and_close_ends_at_once) {
  Archi_exception_dlg dlg("details");
  dg::script_modal({dg::click("Details >>"), snapshot(), dg::click("Details <<"), snapshot(),
                    dg::click("Details >>"), snapshot(), dg::click("Close"),
                    dg::click("Details <<")});
  const int16_t answer = dlg.run_modal();

  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].height, 210);
  EXPECT_EQ(seen_[0].details_button, "Details <<");
  EXPECT_EQ(seen_[1].height, 70);
  EXPECT_EQ(seen_[1].details_button, "Details >>");
  EXPECT_EQ(seen_[2].height, 210);
  EXPECT_EQ(seen_[2].width, 500);
  // "Close" answered its own item id; the click after it was never played.
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(dg::closed().back().closed_by, 2);
  EXPECT_EQ(dg::closed().back().height, 210);
  // One scripted click is still left when the dialog ends, and that is the one error expected
  // here.
  EXPECT_EQ(dg::errors().size(), 1u);
  EXPECT_TRUE(dlg.details_shown());
  EXPECT_EQ(dlg.get_dialog_id(), 0);
}

TEST_F(exception_dialog_test, the_transcript_shows_the_dialog_and_its_texts) {
  Archi_exception_dlg dlg("Error rasied by class Archi_path::get_corner");
  dg::script_modal({dg::click("Close")});
  dlg.run_modal();
  const auto& t = dg::transcript();
  // Looks for the part anywhere in a line, so the test does not depend on the rest of the
  // transcript's layout.
  auto has = [&](const std::string& part) {
    return std::any_of(t.begin(), t.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  EXPECT_TRUE(has("\"Veltrane Coverings - Internal Error\" 500x70"));
  EXPECT_TRUE(has(std::string("\"") + fixed_message + "\""));
  EXPECT_TRUE(has("\"Error rasied by class Archi_path::get_corner\""));
  EXPECT_TRUE(has("click 2 \"Close\" -> 2"));
}

TEST_F(exception_dialog_test, empty_details_and_an_unreadable_name) {
  // Set before the dialog is built, so that no read of the name can succeed. The title then
  // consists of its fixed part alone, without a leading separator.
  dialog_probe::s.name_readable = false;
  Archi_exception_dlg dlg;
  EXPECT_EQ(dlg.name(), "Exception Dialog");
  // Starts as a question mark so that an empty result proves that the step ran and read an empty
  // text.
  std::string details_text = "?";
  dg::script_modal(
      {dg::call([&](const dg::dialog_state& d) { details_text = d.item(5)->text; }), snapshot()});
  dlg.run_modal();
  EXPECT_EQ(details_text, "");
  // The product name is not set in a unit test either.
  EXPECT_EQ(seen_.at(0).title, "Internal Error");
}

TEST_F(exception_dialog_test, other_items_and_the_close_box_answer_the_defaults) {
  Archi_exception_dlg dlg("x");
  // Items 1 and 4 are the icon and the message. Clicking them neither ends the run nor unfolds the
  // details, as the snapshot after them shows. The script then runs out and the close box ends the
  // dialog.
  dg::script_modal({dg::click(1), dg::click(4), snapshot()});
  // The default answer to the close box is 2, which is the "Close" button's id here.
  EXPECT_EQ(dlg.run_modal(), 2);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].height, 70);
  EXPECT_TRUE(dg::errors().empty());
}

}  // namespace
