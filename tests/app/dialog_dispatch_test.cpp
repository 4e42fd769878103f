/*
 * Checks how a message code becomes a handler call and an answer, and how messages find the page
 * they are meant for. A table drives Archi_dialog::dispatch directly, with one dialog that logs
 * its handlers and one that keeps the defaults. The page tests go through a scripted modal run or
 * through Archi_dialog::callback, where the dialog id selects the owner or an embedded page.
 * Dialogs of one test write into the same log, so its order shows who was called first. That log
 * has to outlive the dialogs, whose destructors write to it too.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

// ---- The dispatch table ----

struct dispatch_case {
  int16_t code;
  int16_t item;
  // Its meaning depends on the code: some handlers get it unchanged, codes 9 and 14 turn it into a
  // flag, and code 12 splits it into two 16-bit halves.
  int64_t data;
  std::vector<std::string> calls;  // of a dialog whose handlers answer 7 and true
  int16_t answer;                  // of that dialog
  int16_t default_answer;          // of a dialog with the default handlers
};

void PrintTo(const dispatch_case& c, std::ostream* out) {
  *out << "code " << c.code << " item " << c.item << " data " << c.data;
}

// For codes 9 and 14 only the value 1 counts as true; 2 and 3 arrive as false. For code 12,
// 0x30002 gives the low half 2 and the high half 3, and the bits above the lower 32 are dropped,
// so 0x7777'0003'FFFF gives 65535 and 3. Code 11 answers the handler's bool as 1 or 0. Several
// codes call a handler and still answer 0, because that handler returns nothing. Rows with an
// empty list reach no handler, which includes negative codes.
const dispatch_case dispatch_cases[] = {
    {0, 5, 9, {"d.on_message_0()"}, 7, 0},
    {1, 5, 9, {"d.on_init(9)", "d.create_items(9)"}, 0, 0},
    {2, 5, 9, {}, 0, 0},
    {3, 5, 9, {"d.on_close(5)"}, 0, 0},
    {4, 5, 9, {"d.on_click(5,9)"}, 7, 0},
    {4, -1, 0, {"d.on_click(-1,0)"}, 7, 2},
    {5, 5, 9, {"d.on_message_5(5,9)"}, 0, 0},
    {6, 5, 9, {"d.on_message_6(5,9)"}, 0, 0},
    {7, 5, 9, {"d.on_message_7(5)"}, 0, 0},
    {8, 5, 9, {"d.on_message_8(5,9)"}, 7, 0},
    {9, 5, 1, {"d.on_message_9(5,true)"}, 0, 0},
    {9, 5, 0, {"d.on_message_9(5,false)"}, 0, 0},
    {9, 5, 2, {"d.on_message_9(5,false)"}, 0, 0},
    {10, 5, 9, {"d.on_message_10(5,9)"}, 7, 0},
    {11, 5, 9, {"d.on_message_11(9)"}, 1, 0},
    {12, 5, 0x30002, {"d.on_message_12(2,3)"}, 0, 0},
    {12, 5, 0x7777'0003'FFFF, {"d.on_message_12(65535,3)"}, 0, 0},
    {13, 5, 9, {}, 0, 0},
    {14, 5, 1, {"d.on_message_14(true)"}, 0, 0},
    {14, 5, 3, {"d.on_message_14(false)"}, 0, 0},
    {15, 5, 9, {"d.on_message_15(9)"}, 0, 0},
    {16, 5, 9, {"d.on_message_16(5,9)"}, 0, 0},
    {17, 5, 9, {"d.on_message_17(5,9)"}, 7, 0},
    {18, 5, 9, {}, 0, 0},
    {19, 5, 9, {}, 0, 0},
    {20, 5, 9, {}, 0, 0},
    {21, 5, 9, {"d.on_message_21(5,9)"}, 7, 0},
    {22, 5, 9, {}, 0, 0},
    {23, 5, 9, {}, 0, 0},
    {24, 5, 9, {}, 0, 0},
    {25, 5, 9, {}, 0, 0},
    {26, 5, 9, {}, 0, 0},
    {27, 5, 9, {"d.on_message_27(5,9)"}, 0, 0},
    {28, 5, 9, {}, 0, 0},
    {16382, 5, 9, {}, 0, 0},
    {16383, 5, 9, {"d.on_message_16383(5,9)"}, 7, 0},
    {16384, 5, 9, {}, 0, 0},
    {32767, 5, 9, {}, 0, 0},
    {-1, 5, 9, {}, 0, 0},
    {-32768, 5, 9, {}, 0, 0},
};

class dispatch_test : public dialog_test, public ::testing::WithParamInterface<dispatch_case> {};

TEST_P(dispatch_test, code_reaches_its_handler_and_answers_by_the_table) {
  const dispatch_case& c = GetParam();
  // The 4 matches the id given to d below, so the message is addressed to that dialog.
  const Archi_dialog_message message(c.code, 4, c.item, 0, c.data);

  std::vector<std::string> log;
  log_dialog d("d", &log);
  d.set_dialog_id(4);
  // A new handler or a changed answer in dispatch needs its row in the table; the answer and the
  // log are compared separately, as a handler may run without affecting the answer.
  EXPECT_EQ(Archi_dialog::dispatch(d, message), c.answer);
  EXPECT_EQ(log, c.calls);
  // Only the close message takes the dialog's id.
  EXPECT_EQ(d.get_dialog_id(), c.code == 3 ? 0 : 4);
  d.set_dialog_id(0);

  // Overrides nothing but the name, so the answers come from the base class handlers. By default a
  // click answers 0, except for item -1, which answers 2.
  struct defaults : Archi_dialog {
    std::string name() const override { return "defaults"; }
  } plain;
  EXPECT_EQ(Archi_dialog::dispatch(plain, message), c.default_answer);
}

INSTANTIATE_TEST_SUITE_P(table, dispatch_test, ::testing::ValuesIn(dispatch_cases));

// ---- Embedded pages ----

using page_test = dialog_test;

constexpr int16_t owner_resource = 300;
constexpr int16_t tab_control = 1;
constexpr int16_t close_button = 2;

// The rows are in the order of the item constants above: first the tab control, then the button.
// Reordering them would send the page messages to the wrong item.
void define_owner() {
  dg::define_resource(owner_resource,
                      {"Owner",
                       400,
                       300,
                       {{20, 0, 0, 10, 10, 380, 250, ""}, {1, 1, 0, 320, 270, 70, 20, "Close"}}});
}

// Initialisation runs in two rounds, on_init for the owner and its pages and then create_items in
// the same order, while closing visits the pages first and the owner last. A page with the index
// none takes part in these rounds but gets no dialog id.
TEST_F(page_test, pages_are_initialised_between_the_owner_and_closed_before_it) {
  define_owner();
  std::vector<std::string> log;
  log_dialog owner("owner", &log, owner_resource);
  // A click answered with 0 leaves the dialog running, so the second page message can still be
  // played after the first. The pages get the same answer below.
  owner.answer = 0;
  auto* first = new test_page("first", &log, tab_control, 0);
  auto* second = new test_page("second", &log, tab_control, 1);
  auto* unplaced = new test_page("unplaced", &log, tab_control, Archi_dialog::none);
  owner.add_tab_page(first);
  owner.add_tab_page(second);
  owner.add_tab_page(unplaced);
  first->answer = 0;
  second->answer = 0;

  int16_t owner_id = 0;
  // The first step keeps the owner's id while the dialog is open, because it is 0 again after the
  // run. In page_message the second argument is the page index, followed by code, item and data:
  // index 1 with code 4 becomes second.on_click(3,0).
  dg::script_modal({dg::call([&](const dg::dialog_state& d) { owner_id = d.id; }),
                    dg::page_message(tab_control, 1, 4, 3, 0),  // a click on the second page
                    dg::page_message(tab_control, 0, 6, 8, 1)},
                   "Owner");
  // With the script used up, the run ends through the close box, seen in the log as
  // owner.on_click(-1,0).
  owner.run_modal();

  const int16_t first_id = first->get_dialog_id();
  const int16_t second_id = second->get_dialog_id();
  EXPECT_NE(first_id, Archi_dialog::none);
  EXPECT_NE(second_id, Archi_dialog::none);
  EXPECT_NE(first_id, second_id);
  EXPECT_NE(first_id, owner_id);
  // Each page had its id when its own initialisation ran.
  EXPECT_EQ(first->id_at_init, first_id);
  EXPECT_EQ(second->id_at_init, second_id);
  EXPECT_EQ(unplaced->get_dialog_id(), Archi_dialog::none);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "owner.on_init(0)", "first.on_init(0)", "second.on_init(0)",
                     "unplaced.on_init(0)", "owner.create_items(0)", "first.create_items(0)",
                     "second.create_items(0)", "unplaced.create_items(0)", "second.on_click(3,0)",
                     "first.on_message_6(8,1)", "owner.on_click(-1,0)", "first.on_close(0)",
                     "second.on_close(0)", "unplaced.on_close(0)", "owner.on_close(0)"}));
  // Only the owner forgets its id.
  EXPECT_EQ(owner.get_dialog_id(), 0);
  EXPECT_EQ(first->get_dialog_id(), first_id);

  log.clear();
  // The pages were made with new, and this call destroys them in the order they were added; the
  // owner's destructor would not do so.
  owner.delete_tab_pages();
  EXPECT_TRUE(owner.tab_pages().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"first.destroyed()", "second.destroyed()",
                                           "unplaced.destroyed()"}));
}

TEST_F(page_test, a_page_without_its_id_hears_none_of_its_messages) {
  std::vector<std::string> log;
  log_dialog owner("owner", &log);
  test_page page("page", &log, tab_control, 0);
  owner.add_tab_page(&page);
  // The cast to the base comes first so that the number holds the address of the Archi_dialog
  // part, since callback receives nothing but this number to find the object.
  const auto user = reinterpret_cast<DGUserData>(static_cast<Archi_dialog*>(&owner));
  owner.set_dialog_id(5);
  EXPECT_EQ(owner.find_tab_page(Archi_dialog::none), &page);
  // The id 6 belongs neither to the owner, which has 5, nor yet to the page, so the answer is 0.
  // Once the page has the id 6, the same message reaches it and returns the 7 of its handler.
  EXPECT_EQ(Archi_dialog::callback(4, 6, 1, user, 0), 0);
  page.set_dialog_id(6);
  EXPECT_EQ(Archi_dialog::callback(4, 6, 1, user, 0), 7);
  EXPECT_EQ(log, std::vector<std::string>{"page.on_click(1,0)"});
  // An embedded dialog takes no messages for other ids.
  log.clear();
  const auto page_user = reinterpret_cast<DGUserData>(static_cast<Archi_dialog*>(&page));
  EXPECT_EQ(Archi_dialog::callback(4, 5, 1, page_user, 0), 0);
  EXPECT_TRUE(log.empty());
  owner.set_dialog_id(0);
  page.set_dialog_id(0);
}

// A null pointer and a dialog that is not embedded are ignored without an error, and an embedded
// page accepts no pages of its own, so the nesting is one level deep.
TEST_F(page_test, only_embedded_pages_join_only_an_owner_that_is_not_embedded) {
  log_dialog owner("owner", nullptr);
  log_dialog not_embedded("plain", nullptr);
  test_page page("page", nullptr, tab_control, 0);
  test_page other("other", nullptr, tab_control, 1);
  owner.add_tab_page(nullptr);
  owner.add_tab_page(&not_embedded);
  owner.add_tab_page(&page);
  EXPECT_EQ(owner.tab_pages(), std::vector<Archi_dialog*>{&page});
  page.add_tab_page(&other);
  EXPECT_TRUE(page.tab_pages().empty());
  EXPECT_EQ(page.find_tab_page(Archi_dialog::none), nullptr);
  EXPECT_EQ(owner.find_tab_page(99), nullptr);
  // An embedded dialog starts with its resource id.
  log_dialog embedded("embedded", nullptr, 77, true);
  // The id is there from construction, before a host dialog is open; the test puts it back to 0
  // before the object goes.
  EXPECT_EQ(embedded.get_dialog_id(), 77);
  EXPECT_TRUE(embedded.is_embedded());
  embedded.set_dialog_id(0);
  page.set_dialog_id(0);
  other.set_dialog_id(0);
}

// The owner's list holds plain pointers without ownership. The inner scope ends the owner's life
// first, so the log can be checked before the page writes its own line.
TEST_F(page_test, destroying_the_owner_deletes_no_page) {
  std::vector<std::string> log;
  auto* page = new test_page("page", &log, tab_control, 0);
  {
    log_dialog owner("owner", &log);
    owner.add_tab_page(page);
  }
  EXPECT_EQ(log, std::vector<std::string>{"owner.destroyed()"});
  delete page;
}

}  // namespace
