// Notices and alerts over the simulated dialog manager: what reaches the host's alert box.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/app/notify.h"
#include "framework/base/trim.h"
#include "hostsim/dialogs/dg.h"

using namespace Archi_frame;
using ::testing::ElementsAre;

namespace {

// Exercises blank trimming, and the notice classes down to the DGAlert call they make on the
// simulated dialog manager. A test scripts a button press where it needs one, calls the notice,
// then compares the answer with what the simulator kept: the raw calls, and a transcript of the
// alerts as shown. That record is shared by the whole process, so the fixture resets it before and
// after a test, and teardown first requires that the simulator noted no errors.
class notify_test : public ::testing::Test {
 protected:
  void SetUp() override { hostsim::dg::reset(); }
  void TearDown() override {
    EXPECT_THAT(hostsim::dg::errors(), ::testing::IsEmpty());
    hostsim::dg::reset();
  }
  static const std::vector<std::string>& calls() { return hostsim::dg::calls(); }
};

// The flag decides only whether a line feed counts as blank; spaces, tabs, carriage returns and
// null characters go either way.
TEST(trim, removes_blanks_and_line_feeds_only_when_asked) {
  EXPECT_EQ(trim("\t  abc \r", false), "abc");
  EXPECT_EQ(trim("abc\n", false), "abc\n");
  EXPECT_EQ(trim("abc\n", true), "abc");
  // The length 6 is needed because a plain literal would end at its leading null. Both nulls and
  // the first space go, while the space between a and b stays.
  EXPECT_EQ(trim(std::string("\0 a b\0", 6), false), "a b");
  EXPECT_EQ(trim(" \t\r ", false), "");
  EXPECT_EQ(trim("", true), "");
  EXPECT_EQ(trim_left("  a  ", false), "a  ");
  EXPECT_EQ(trim_right("  a  ", false), "  a");
  // With the flag off the line feed stops the trimming at once, so the space behind it survives
  // too.
  EXPECT_EQ(trim_left("\n a", false), "\n a");
}

struct kind_case {
  const char* label;
  // A factory rather than a finished notice, so the object is built inside the test body, after
  // SetUp has reset the simulator.
  std::function<std::unique_ptr<Archi_notify>()> make;
  int16_t kind;
  const char* shown;  // as the dialog manager's transcript names the kind
};
void PrintTo(const kind_case& c, std::ostream* out) { *out << c.label; }

class notice_kinds : public notify_test, public ::testing::WithParamInterface<kind_case> {};

TEST_P(notice_kinds, show_puts_up_the_text_with_one_ok_button_under_the_title) {
  auto notice = GetParam().make();
  EXPECT_EQ(notice->kind(), GetParam().kind);
  EXPECT_EQ(notice->name(), "Notify");
  EXPECT_EQ(notice->show("1 Accessory Object has been Upgraded."), 1);
  // The record reads kind, title, text, null, then the three buttons; show() fills only the first
  // button.
  EXPECT_THAT(calls(), ElementsAre("DGAlert " + std::to_string(GetParam().kind) +
                                   " \"Coverings\" \"1 Accessory Object has been Upgraded.\" null "
                                   "\"OK\" null null"));
  EXPECT_THAT(hostsim::dg::transcript(),
              ElementsAre(std::string("alert ") + GetParam().shown +
                          " \"Coverings\": \"1 Accessory Object has been Upgraded.\" [OK] -> 1"));
}

// The last case hands -2 to Archi_notify directly and is transcribed as a warning just like
// Archi_warning, so the shown word follows the number and not the class.
INSTANTIATE_TEST_SUITE_P(
    kinds, notice_kinds,
    ::testing::Values(
        kind_case{"information", [] { return std::make_unique<Archi_message>("Coverings"); }, -3,
                  "information"},
        kind_case{"warning", [] { return std::make_unique<Archi_warning>("Coverings"); }, -2,
                  "warning"},
        kind_case{"error", [] { return std::make_unique<Archi_error>("Coverings"); }, -1, "error"},
        kind_case{"general", [] { return std::make_unique<Archi_notify>(-2, "Coverings"); }, -2,
                  "warning"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(notify_test, the_three_notices_answer_false) {
  Archi_message m("t");
  Archi_warning w("t");
  Archi_error e("t");
  EXPECT_FALSE(m.answer(1));
  EXPECT_FALSE(w.answer(0));
  EXPECT_FALSE(e.answer(-1));
}

struct buttons_case {
  const char* label;
  const char* b1;
  const char* b2;
  const char* b3;
  std::string passed;  // the buttons as DGAlert received them
};
void PrintTo(const buttons_case& c, std::ostream* out) { *out << c.label; }

class alert_buttons : public notify_test, public ::testing::WithParamInterface<buttons_case> {};

// The notice is an Archi_error with a title of its own, yet the call carries -2 and "Editing...":
// show_alert uses its arguments, not the object's kind and title.
TEST_P(alert_buttons, blank_buttons_are_left_out_and_the_rest_pass_untrimmed) {
  const auto& c = GetParam();
  Archi_error notice("ignored title");
  EXPECT_EQ(notice.show_alert(-2, "Editing...", "The layer is locked.", c.b1, c.b2, c.b3), 1);
  EXPECT_THAT(calls(),
              ElementsAre("DGAlert -2 \"Editing...\" \"The layer is locked.\" null " + c.passed));
}

INSTANTIATE_TEST_SUITE_P(
    cases, alert_buttons,
    ::testing::Values(buttons_case{"three", "Choose Layer", "Cancel", "Unlock Layer",
                                   "\"Choose Layer\" \"Cancel\" \"Unlock Layer\""},
                      buttons_case{"ok_empty_two_spaces", "OK", "", "  ", "\"OK\" null null"},
                      buttons_case{"tabs_and_return_are_blank", " \t\r", "Cancel", "",
                                   "null \"Cancel\" null"},
                      buttons_case{"line_feed_is_shown", "\n", "", "", "\"\n\" null null"},
                      buttons_case{"padding_is_kept", " OK ", "", "", "\" OK \" null null"},
                      buttons_case{"none", "", "", "", "null null null"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(notify_test, show_alert_answers_the_button_pressed) {
  Archi_warning notice("t");
  // Scripting by label picks the button whatever its position; here it is the third of three, so
  // the answer is 3.
  hostsim::dg::script_alert("Unlock Layer");
  EXPECT_EQ(notice.show_alert(-2, "Editing...", "m", "Choose Layer", "Cancel", "Unlock Layer"), 3);
  // A left-out button does not count: the third text is the host's second button.
  hostsim::dg::script_alert(2);
  EXPECT_EQ(notice.show_alert(-2, "Editing...", "m", "Choose Layer", " ", "Show Layer"), 2);
  EXPECT_EQ(hostsim::dg::transcript().back(),
            "alert warning \"Editing...\": \"m\" [Choose Layer] [Show Layer] -> 2");
}

// The kind -2 and the title come from the notice itself. The first call has no scripted press and
// is answered with OK; the scripted Cancel turns the second answer false.
TEST_F(notify_test, confirm_asks_ok_or_cancel_and_is_true_only_for_ok) {
  Archi_warning notice("Upgrade");
  EXPECT_TRUE(notice.confirm("Go on?"));
  hostsim::dg::script_alert("Cancel");
  EXPECT_FALSE(notice.confirm("Go on?"));
  EXPECT_THAT(calls(),
              ElementsAre("DGAlert -2 \"Upgrade\" \"Go on?\" null \"OK\" \"Cancel\" null",
                          "DGAlert -2 \"Upgrade\" \"Go on?\" null \"OK\" \"Cancel\" null"));
}

}  // namespace
