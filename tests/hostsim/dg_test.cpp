// The simulated dialog manager, driven through its own calls with a plain callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/lib/dg.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/faults.h"
#include "kit/hostsim_fixture.h"

namespace dg = hostsim::dg;

namespace {

// What the callback heard, and what it answers.
struct listener {
  // One line per message in order of arrival, written as code, dialog, item and data separated by
  // spaces.
  std::vector<std::string> heard;
  int16_t click_answer = 0;      // for every item except -1
  int16_t close_box_answer = 0;  // for item -1
  bool throw_on_click = false;
  std::function<void(int16_t dialog)> on_init;
};
// The user value is the listener's address, so a listener has to outlive every dialog opened with
// it. The message is recorded before anything else happens, which means a click that throws is
// still in the list.
int16_t callback(int16_t code, int16_t dialog, int16_t item, DGUserData user, DGMessageData data) {
  listener& l = *reinterpret_cast<listener*>(user);
  l.heard.push_back(std::to_string(code) + " " + std::to_string(dialog) + " " +
                    std::to_string(item) + " " + std::to_string(data));
  // Code 1 is the init message. The hook runs inside it, so a title set there is in place before a
  // script is matched to the dialog.
  if (code == 1 && l.on_init) l.on_init(dialog);
  // Of the messages heard, code 4, an item click, is the one whose answer the tests choose; the
  // others get 0.
  if (code != 4) return 0;
  if (l.throw_on_click) throw std::runtime_error("click");
  return item == -1 ? l.close_box_answer : l.click_answer;
}

DGUserData user(listener& l) { return reinterpret_cast<DGUserData>(&l); }

class dg_test : public ::testing::Test {
 protected:
  // Armed faults are kept apart from the dialog state, so both need their own reset, before a test
  // and after it.
  void SetUp() override {
    dg::reset();
    hostsim::faults::reset();
  }
  void TearDown() override {
    dg::reset();
    hostsim::faults::reset();
  }
};

TEST_F(dg_test, modal_run_sends_init_the_script_and_close_then_frees_the_dialog) {
  listener l;
  l.click_answer = 0;
  int16_t id_seen = 0;
  l.on_init = [&](int16_t id) {
    id_seen = id;
    DGSetDialogTitle(id, "Run");
  };
  // No step ends the run, because click_answer is 0. Once the script is used up, the manager sends
  // a click on the close box, item -1. The data 0x30002 is heard as 196610, which is 3 * 65536 +
  // 2.
  dg::script_modal(
      {dg::click(4), dg::message(12, 3, 0x30002),
       dg::call([&](const dg::dialog_state& d) { EXPECT_EQ(d.id, id_seen); }), dg::message(4, 6)},
      "Run");
  // The close box answer 9 ends the run. It comes back as the result of DGModalDialog, as the item
  // of the closing message (code 3) and as closed_by in the kept record.
  l.close_box_answer = 9;
  const int16_t answer = DGModalDialog(0, callback, user(l));
  const std::string id = std::to_string(id_seen);
  EXPECT_EQ(l.heard, (std::vector<std::string>{"1 " + id + " 0 0", "4 " + id + " 4 0",
                                               "12 " + id + " 3 196610", "4 " + id + " 6 0",
                                               "4 " + id + " -1 0", "3 " + id + " 9 0"}));
  EXPECT_EQ(answer, 9);
  EXPECT_EQ(DGIsDialogOpen(id_seen), 0);
  EXPECT_TRUE(dg::open_dialogs().empty());
  // The dialog itself is gone by now, but a record of its last state stays in closed() for tests
  // to read.
  ASSERT_EQ(dg::closed().size(), 1u);
  EXPECT_EQ(dg::closed()[0].closed_by, 9);
  EXPECT_EQ(dg::pending_scripts(), 0u);
}

TEST_F(dg_test, a_click_answer_ends_the_run_and_later_steps_are_reported) {
  listener l;
  // A nonzero answer to a click ends the run with that value. The click on item 3 is therefore
  // never sent, and the unused step is reported as an error.
  l.click_answer = 2;
  dg::script_modal({dg::click(2), dg::click(3)});
  EXPECT_EQ(DGModalDialog(0, callback, user(l)), 2);
  EXPECT_EQ(l.heard.size(), 3u);  // init, the click, close
  EXPECT_EQ(dg::errors().size(), 1u);
}

TEST_F(dg_test, an_unanswered_close_box_is_closed_by_the_host) {
  listener l;
  EXPECT_EQ(DGModalDialog(0, callback, user(l)), 0);
  // Init, the close box click that got 0, and the close message. Without an answer to the close
  // box the run would have no end, so the host closes the dialog and the result is 0.
  EXPECT_EQ(l.heard.size(), 3u);
  const auto& t = dg::transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), "dialog 1 closed by the host"), t.end());
}

TEST_F(dg_test, scripts_wait_for_the_dialog_with_their_title) {
  listener l;
  // The title does not match the script's, so this dialog runs without steps, ends through its
  // close box and leaves the script waiting.
  l.on_init = [](int16_t id) { DGSetDialogTitle(id, "First"); };
  dg::script_modal({dg::click(7)}, "Second");
  DGModalDialog(0, callback, user(l));
  EXPECT_EQ(dg::pending_scripts(), 1u);
  l.on_init = [](int16_t id) { DGSetDialogTitle(id, "Second"); };
  l.heard.clear();
  DGModalDialog(0, callback, user(l));
  // Index 1 is the message right after init. The dialog number is 2 because ids count on from one
  // dialog to the next until a reset.
  EXPECT_EQ(l.heard.at(1), "4 2 7 0");
  EXPECT_EQ(dg::pending_scripts(), 0u);
}

TEST_F(dg_test, clicks_by_text_and_resource_dialogs) {
  dg::define_resource(
      200,
      {"Choose", 300, 100, {{1, 1, 0, 10, 10, 60, 20, "OK"}, {1, 1, 0, 80, 10, 60, 20, "Cancel"}}});
  listener l;
  l.click_answer = 1;
  // No item carries the text "Missing", so that step is reported and skipped and the run goes on.
  // "Cancel" is the second item of the resource, so its click arrives for item 2.
  dg::script_modal({dg::click("Missing"), dg::click("Cancel")});
  EXPECT_EQ(DGModalDialog(200, callback, user(l)), 1);
  EXPECT_EQ(l.heard.at(1), "4 1 2 0");
  ASSERT_EQ(dg::errors().size(), 1u);
  EXPECT_NE(dg::errors()[0].find("Missing"), std::string::npos);
  // A resource that does not exist opens nothing.
  EXPECT_EQ(DGModalDialog(201, callback, user(l)), 0);
  EXPECT_EQ(DGModelessInit(201, callback, user(l), 1), 0);
}

TEST_F(dg_test, abort_ends_the_run_after_the_current_message) {
  listener l;
  // The abort comes during init, so neither the scripted click nor the close box click is sent,
  // and the result is 0.
  l.on_init = [](int16_t id) { DGAbortModalDialog(id); };
  dg::script_modal({dg::click(1)});
  EXPECT_EQ(DGModalDialog(0, callback, user(l)), 0);
  EXPECT_EQ(l.heard.size(), 2u);  // init and close
}

TEST_F(dg_test, a_throwing_callback_leaves_no_dialog_behind) {
  listener l;
  l.throw_on_click = true;
  // The exception passes out through DGModalDialog to its caller. The dialog must still be
  // removed, since it holds the address of a listener that dies with the test.
  EXPECT_THROW(DGModalDialog(0, callback, user(l)), std::runtime_error);
  EXPECT_TRUE(dg::open_dialogs().empty());
}

TEST_F(dg_test, modeless_and_palette_dialogs_open_show_and_close) {
  listener l;
  // The last argument is 0, so the dialog opens hidden, yet it still gets its init message.
  const int16_t m = DGModelessInit(0, callback, user(l), 0);
  ASSERT_NE(m, 0);
  EXPECT_EQ(DGIsModelessDialogVisible(m), 0);
  DGShowModelessDialog(m, 0);
  EXPECT_EQ(DGIsModelessDialogVisible(m), 1);
  // Delivers a message straight to the dialog's callback and hands back the callback's answer,
  // here the default click_answer of 0.
  EXPECT_EQ(dg::send(m, 4, 3), 0);
  DGSetModelessDialogStatus(m, 2);
  EXPECT_EQ(DGGetModelessDialogStatus(m), 2);
  const DGPaletteId palette{};
  const int16_t p = DGCreateDockablePalette(0, callback, user(l), &palette);
  ASSERT_NE(p, 0);
  EXPECT_NE(p, m);
  // The palette call takes no visibility argument, and a palette starts out hidden.
  EXPECT_EQ(DGIsModelessDialogVisible(p), 0);
  DGBeginProcessEvents(p);
  EXPECT_TRUE(dg::find(p)->processing_events);
  DGModelessClose(m);
  DGModelessClose(p);
  // Closing a dialog a second time does nothing: the list below holds just one close message for
  // the palette. A modeless close message has 0 as its item, where a modal one carries the run's
  // result.
  DGModelessClose(p);
  const std::string ms = std::to_string(m), ps = std::to_string(p);
  EXPECT_EQ(l.heard,
            (std::vector<std::string>{"1 " + ms + " 0 0", "4 " + ms + " 3 0", "1 " + ps + " 0 0",
                                      "3 " + ms + " 0 0", "3 " + ps + " 0 0"}));
  EXPECT_TRUE(dg::open_dialogs().empty());
  EXPECT_EQ(DGGetModelessDialogStatus(m), 0) << "a closed dialog has no status";
  // A fault armed under a call's name makes that call fail; DGModelessInit then answers 0, as it
  // does for a resource that does not exist.
  hostsim::faults::arm({"DGModelessInit", std::nullopt, 0, 0});
  EXPECT_EQ(DGModelessInit(0, callback, user(l), 1), 0);
}

TEST_F(dg_test, tab_pages_have_ids_of_their_own_and_close_with_their_owner) {
  dg::define_resource(300, {"Tabs", 400, 300, {{20, 0, 0, 10, 10, 380, 250, ""}}});
  listener l;
  const int16_t owner = DGModelessInit(300, callback, user(l), 1);
  // Tab positions count from 0, while item numbers count from 1. Asking again for the same
  // position gives the same page id, so callers can look a page up whenever they need it.
  const int16_t first = DGTabControlGetTabPageId(owner, 1, 0);
  const int16_t second = DGTabControlGetTabPageId(owner, 1, 1);
  EXPECT_NE(first, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(DGTabControlGetTabPageId(owner, 1, 0), first);
  EXPECT_EQ(DGTabControlGetTabPageId(owner, 2, 0), 0);  // no such tab control
  // A page's messages come through its owner's callback.
  dg::send(second, 4, 5);
  EXPECT_EQ(l.heard.back(), "4 " + std::to_string(second) + " 5 0");
  // A page is a dialog in its own right and takes items of its own.
  EXPECT_NE(DGAppendDialogItem(first, 13, 0, 0, 0, 0, 10, 10), 0);
  DGModelessClose(owner);
  EXPECT_EQ(dg::find(first), nullptr);
}

TEST_F(dg_test, alerts_answer_the_scripted_button) {
  // With no answer scripted, an alert returns button 1.
  EXPECT_EQ(DGAlert(-1, "T", "Large", nullptr, "OK", nullptr, nullptr), 1);
  dg::script_alert(3);
  EXPECT_EQ(DGAlert(-2, "Editing...", "Layer", nullptr, "Choose Layer", "Cancel", "Show Layer"), 3);
  // An answer can also be given by button text; "Cancel" is the second button of this alert, so
  // the result is 2.
  dg::script_alert(std::string("Cancel"));
  EXPECT_EQ(DGAlert(-2, "Editing...", "Layer", nullptr, "Choose Layer", "Cancel", "Show Layer"), 2);
  dg::script_alert(std::string("Nope"));
  EXPECT_EQ(DGAlert(-3, "T", "L", "small", "OK", nullptr, nullptr), 1);
  // The alert below has one button, so answer 2 fits nothing. As with the unknown text before it,
  // the result falls back to 1 and an error is recorded, which makes two.
  dg::script_alert(2);
  EXPECT_EQ(DGAlert(-3, "T", "L", nullptr, "OK", nullptr, nullptr), 1);
  EXPECT_EQ(dg::errors().size(), 2u);
  EXPECT_EQ(dg::transcript()[0], "alert error \"T\": \"Large\" [OK] -> 1");
  EXPECT_EQ(dg::transcript()[3], "alert information \"T\": \"L\" / \"small\" [OK] -> 1");
}

TEST_F(dg_test, text_lengths_count_the_terminator_and_copies_are_bounded) {
  listener l;
  const int16_t d = DGModelessInit(0, callback, user(l), 1);
  const int16_t it = DGAppendDialogItem(d, 13, 0, 0, 0, 0, 10, 10);
  DGSetItemText(d, it, "abcdef");
  EXPECT_EQ(DGGetItemText(d, it, nullptr, 0), 7);
  // Filled with 'x' so that the comparison below shows the terminator is really written: the room
  // of 4 holds "abc" and the zero, and the answer counts all 4.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(DGGetItemText(d, it, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "abc");
  // A missing item answers 0 and an empty text answers 1, its terminator alone, so callers can
  // tell the two apart.
  EXPECT_EQ(DGGetItemText(d, 99, nullptr, 0), 0);
  DGSetItemText(d, it, "");
  EXPECT_EQ(DGGetItemText(d, it, nullptr, 0), 1);
  EXPECT_EQ(DGGetDialogTitle(d, buffer, sizeof buffer), 1);
  EXPECT_EQ(DGGetDialogTitle(77, buffer, sizeof buffer), 0);
}

TEST_F(dg_test, client_and_frame_sizes_and_positions_by_kind) {
  listener l;
  const int16_t d = DGModelessInit(0, callback, user(l), 1);
  int16_t w = 0, h = 0, x = 0, y = 0;
  DGGetDialogSize(d, 0, &w, &h);
  EXPECT_EQ((std::vector<int16_t>{w, h}),
            (std::vector<int16_t>{dg::empty_dialog_width, dg::empty_dialog_height}));
  // Kind 1 sets the size of the frame and kind 0 reads the client area, so the client size is the
  // frame's less the borders: twice the side border in width, top plus bottom in height.
  DGSetDialogSize(d, 1, 300, 200, 1, true);
  DGGetDialogSize(d, 0, &w, &h);
  EXPECT_EQ((std::vector<int16_t>{w, h}),
            (std::vector<int16_t>{
                static_cast<int16_t>(300 - 2 * dg::frame_border_x),
                static_cast<int16_t>(200 - dg::frame_border_top - dg::frame_border_bottom)}));
  DGGetDialogSize(d, 3, &w, &h);
  EXPECT_EQ((std::vector<int16_t>{w, h}), (std::vector<int16_t>{300, 200}));
  DGSetDialogMinSize(d, 0, 400, 10);
  DGGetDialogSize(d, 2, &w, &h);
  EXPECT_EQ(w, 400);
  // Each dimension is held to its own minimum: the width of 50 is raised to 400, while the height
  // of 50 is above the minimum of 10 and stays.
  DGSetDialogSize(d, 0, 50, 50, 1, true);
  DGGetDialogSize(d, 0, &w, &h);
  EXPECT_EQ((std::vector<int16_t>{w, h}), (std::vector<int16_t>{400, 50}));

  // Places the client area at 50, 60; the frame's corner lies further left and up by the border
  // widths.
  DGSetDialogPosition(d, 0, 0, 50, 60);
  DGGetDialogPosition(d, 1, 1, &x, &y);
  EXPECT_EQ((std::vector<int16_t>{x, y}),
            (std::vector<int16_t>{static_cast<int16_t>(50 - dg::frame_border_x),
                                  static_cast<int16_t>(60 - dg::frame_border_top)}));
  // The two numbers are distances, not a new place: 50 + 5 and 60 - 5 both give 55.
  DGMoveDialog(d, 5, -5);
  DGGetDialogPosition(d, 0, 0, &x, &y);
  EXPECT_EQ((std::vector<int16_t>{x, y}), (std::vector<int16_t>{55, 55}));
}

TEST_F(dg_test, items_keep_their_state) {
  listener l;
  const int16_t d = DGModelessInit(0, callback, user(l), 1);
  const int16_t a = DGAppendDialogItem(d, 3, 0, 1, 0, 0, 10, 10);
  const int16_t b = DGAppendDialogItem(d, 3, 0, 1, 0, 20, 10, 10);
  EXPECT_EQ((std::vector<int16_t>{a, b}), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(DGIsItemVisible(d, a), 0);
  // A missing item answers -1, because 0 already means a hidden one.
  EXPECT_EQ(DGIsItemVisible(d, 9), -1);
  EXPECT_EQ(DGIsItemEnabled(d, a), 1);
  // Group 1 has no checked button yet, which is answered with 0; item numbers start at 1, so the
  // two cannot be confused.
  EXPECT_EQ(DGGetCheckedRadio(d, 1), 0);
  DGSelectRadio(d, b);
  EXPECT_EQ(DGGetCheckedRadio(d, 1), b);
  DGSelectRadio(d, a);
  EXPECT_EQ(DGGetCheckedRadio(d, 1), a);
  DGSetItemMinDouble(d, a, 0.5);
  // 0.25 is below the minimum set just before, so the stored value is raised to 0.5.
  DGSetItemValDouble(d, a, 0.25);
  EXPECT_EQ(DGGetItemValDouble(d, a), 0.5);
  // The image value is the place of a picture's handle: read at the call, its size kept.
  HostHandle picture = BMAllocateHandle(16, 2, 0);
  HostPtr place = BMAllocatePtr(sizeof picture, 0, 0);
  std::memcpy(place, &picture, sizeof picture);
  DGSetItemImage(d, a, reinterpret_cast<DGImage>(place));
  EXPECT_EQ(DGGetItemImage(d, a), reinterpret_cast<DGImage>(place));
  EXPECT_EQ(dg::find(d)->item(a)->image_bytes, 16u);
  // Killing the pointer block does not free the handle whose value was copied into it, so the
  // picture is released separately.
  BMKillPtr(&place);
  BMKillHandle(&picture);
  DGEndMoveGrowItems(d);
  EXPECT_EQ(dg::errors().size(), 1u);  // an end without a begin
  hostsim::faults::arm({"DGAppendDialogItem", std::nullopt, 0, 0});
  EXPECT_EQ(DGAppendDialogItem(d, 3, 0, 1, 0, 0, 10, 10), 0);
}

TEST_F(dg_test, reset_forgets_everything_and_ids_start_again) {
  listener l;
  DGModelessInit(0, callback, user(l), 1);
  dg::script_modal({dg::click(1)});
  dg::script_alert(2);
  dg::reset();
  EXPECT_TRUE(dg::open_dialogs().empty());
  EXPECT_TRUE(dg::transcript().empty());
  EXPECT_TRUE(dg::calls().empty());
  EXPECT_EQ(dg::pending_scripts(), 0u);
  EXPECT_EQ(DGModelessInit(0, callback, user(l), 1), 1);
  // The alert has two buttons, so the answer 2 scripted before the reset would show here if it had
  // survived.
  EXPECT_EQ(DGAlert(-1, "T", "L", nullptr, "A", "B", nullptr), 1);
}

}  // namespace

// ---- With a simulated host ----

namespace {

class dg_host_test : public testkit::bare_host_fixture {};

TEST_F(dg_host_test, dialogs_and_alerts_reach_the_hosts_transcript_in_utf8) {
  listener l;
  l.click_answer = 1;
  l.on_init = [](int16_t id) {
    // The byte E9 is an accented e in the single-byte Western code page. The host's transcript
    // must show it as the UTF-8 pair C3 A9.
    DGSetDialogTitle(id, "Caf\xE9");
    // The inner call runs first and returns the new item's number, which the text is then set on.
    DGSetItemText(id, DGAppendDialogItem(id, 1, 1, 0, 0, 0, 10, 10), "OK");
  };
  dg::script_modal({dg::click("OK")});
  DGModalDialog(0, callback, user(l));
  DGAlert(-2, "Editing...", "Layer", nullptr, "OK", nullptr, nullptr);

  std::vector<std::string> seen;
  for (const auto& e : host().transcript())
    if (e.kind == "dialog" || e.kind == "alert") seen.push_back(e.kind + ": " + e.text);
  // The opening line already shows the title and the item that on_init made, so it is written
  // after the init message. The dialog is listed with its items again on closing, and a scripted
  // click works on an item even though it is hidden.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"dialog: dialog 1 opened (modal): \"Caf\xC3\xA9\" 320x200",
                                      "dialog:   item 1 type 1/1 at 0,0 size 10x10 hidden: \"OK\"",
                                      "dialog: dialog 1 click 1 \"OK\" -> 1",
                                      "dialog: dialog 1 closed (modal): \"Caf\xC3\xA9\" 320x200",
                                      "dialog:   item 1 type 1/1 at 0,0 size 10x10 hidden: \"OK\"",
                                      "alert: alert warning \"Editing...\": \"Layer\" [OK] -> 1"}));
  // Every line of the manager's own transcript has reached the host's, with none doubled.
  EXPECT_EQ(dg::transcript().size(), seen.size());
}

TEST(dg_host_lifecycle, a_new_host_starts_with_a_fresh_dialog_manager) {
  // There is no fixture here, so the test clears the state itself, then leaves an open dialog and
  // a scripted alert for the new host to wipe.
  dg::reset();
  listener l;
  DGModelessInit(0, callback, user(l), 1);
  dg::script_alert(2);
  {
    hostsim::Host h;
    EXPECT_TRUE(dg::open_dialogs().empty());
    EXPECT_TRUE(dg::transcript().empty());
    // Id 1 again shows that the numbering restarted with the host. This dialog is left open on
    // purpose: destroying the host at the end of the block has to remove it.
    EXPECT_EQ(DGModelessInit(0, callback, user(l), 1), 1);
  }
  EXPECT_TRUE(dg::open_dialogs().empty());
}

}  // namespace
