// The pick dialog run modally in the simulated dialog manager over a set of five picks: what its
// initialisation builds, what each button does to the marks and to the run, and which messages
// it takes.
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/select_dialog.h"
#include "framework/construction/line.h"
#include "framework/elements/select.h"
#include "host/lib/dg.h"
#include "hostsim/dialogs/dg.h"
#include "kit/hostsim_fixture.h"

namespace {

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace dg = hostsim::dg;

// Runs the pick dialog over five line elements and checks the marks left on the picks, the result
// of the run and the item that closed it. The steps of a modal run must be scripted before run(),
// which plays them against the open dialog. List rows and picks correspond by position, rows
// counted from 1 and pick_at() from 0, so row 4 stands for pick_at(3). Derived dialogs count the
// calls or supply a list that is too short, and one test hands messages straight to the dialog
// without a run.
constexpr int16_t list_item = Archi_select_dialog::list_item;

// A script step that selects rows of the list box.
dg::step select_rows(std::vector<int16_t> rows) {
  // The rows are captured by value because the step runs later, during run(), when this function's
  // argument is gone.
  return dg::call([rows](const dg::dialog_state& d) {
    for (int16_t r : rows) DGListSelectItem(d.id, list_item, r);
  });
}

// Counts the dialog's own operations and the handlers the dispatcher reaches.
class counting_dialog : public Archi_select_dialog {
 public:
  using Archi_select_dialog::Archi_select_dialog;
  // Counts and then passes the call on, so the real list is still built and the run behaves as it
  // would without the counter.
  void make_list() override {
    ++made;
    Archi_select_dialog::make_list();
  }
  void fill_list() override {
    ++filled;
    Archi_select_dialog::fill_list();
  }
  // Does not call the base class; the fixed 7 lets a test recognise this handler's return value in
  // the message's result.
  int16_t on_message_17(int16_t item, int64_t data) override {
    seen_17.push_back({item, data});
    return 7;
  }
  // The click is noted before the base class handles it, and the base class still decides the
  // answer.
  int16_t on_click(int16_t item, int64_t data) override {
    clicks.push_back(item);
    return Archi_select_dialog::on_click(item, data);
  }
  int made = 0;
  int filled = 0;
  std::vector<std::pair<int16_t, int64_t>> seen_17;
  std::vector<int16_t> clicks;
};

class list_box final : public Archi_list_box {
 public:
  using Archi_list_box::Archi_list_box;
};

// Its list has fewer rows than the set has picks.
class short_list_dialog : public Archi_select_dialog {
 public:
  using Archi_select_dialog::Archi_select_dialog;
  void make_list() override {
    list.emplace(host_id(), list_item, int16_t{1}, int16_t{3});
    add_item(*list, false);
  }
  // Optional because the box needs the host's dialog id, which the dialog takes on at
  // initialisation; make_list() fills it then.
  std::optional<list_box> list;
};

class pick_dialog : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    for (int32_t i = 1; i <= 5; ++i) {
      host::element_record r;
      r.set<host::element_header::type>(host::line::type);
      r.set<host::element_header::index>(i);
      set_.add(new Archi_line(r, nullptr, nullptr), false);
    }
  }
  void TearDown() override {
    // Emptied before the errors are read, so an error raised by the clearing would fail the test
    // as well.
    set_.clear(false);
    EXPECT_THAT(dg::errors(), ::testing::IsEmpty());
    hostsim_fixture::TearDown();
  }

  std::vector<bool> marks() const {
    std::vector<bool> out;
    for (int32_t i = 0; i < set_.count(); ++i) out.push_back(set_.pick_at(i)->is_marked());
    return out;
  }
  // Flags apply from the first pick on; a vector shorter than the set would leave the later picks
  // as they were.
  void mark(std::vector<bool> m) {
    for (std::size_t i = 0; i < m.size(); ++i) set_.pick_at(int32_t(i))->set_marked(m[i]);
  }
  Archi_select set_{nullptr, 5};
};

TEST_F(pick_dialog, initialisation_takes_the_host_id_and_builds_one_row_per_pick_once) {
  counting_dialog dialog(set_);
  int16_t host_dialog = 0;
  std::vector<std::string> rows;
  std::string prompt;
  // Three steps in order: the first notes the id, sets the prompt and copies the rows, the second
  // reads the prompt back from item 5, and the third clicks the button that ends the run.
  // Capturing the locals by reference works because run() finishes inside this test.
  dg::script_modal({dg::call([&](const dg::dialog_state& d) {
                      host_dialog = d.id;
                      dialog.set_prompt("Choose the lines to keep");
                      // Texts are keyed by column; a row without column 1 is copied as an empty
                      // string, since at() would throw.
                      for (const auto& row : d.item(list_item)->list.rows)
                        rows.push_back(row.texts.count(1) ? row.texts.at(1) : "");
                    }),
                    dg::call([&](const dg::dialog_state& d) { prompt = d.item(5)->text; }),
                    dg::click(Archi_select_dialog::all_item)},
                   "Select Elements");
  EXPECT_TRUE(dialog.run());
  EXPECT_EQ(dialog.host_id(), host_dialog);
  // Rules out that the two ids agree merely because both are 0, as they could if the first step
  // had not run.
  EXPECT_NE(host_dialog, 0);
  EXPECT_EQ(dialog.made, 1);
  EXPECT_EQ(dialog.filled, 1);
  EXPECT_THAT(rows, ElementsAre("Line 1", "Line 2", "Line 3", "Line 4", "Line 5"));
  EXPECT_EQ(prompt, "Choose the lines to keep");
  // The dialog came from the add-on's own resource.
  ASSERT_FALSE(dg::closed().empty());
  EXPECT_EQ(dg::closed().back().items.size(), 5u);
}

struct click_case {
  const char* label;
  std::vector<dg::step> steps;
  std::vector<bool> before;
  std::vector<bool> after;
  bool run;
  // The item the host recorded as closing the dialog, which is not always one the script clicked.
  int16_t ended_by;
};
void PrintTo(const click_case& c, std::ostream* out) { *out << c.label; }

class pick_dialog_clicks : public pick_dialog, public ::testing::WithParamInterface<click_case> {};

TEST_P(pick_dialog_clicks, marks_the_picks_and_ends_the_run) {
  const click_case& c = GetParam();
  mark(c.before);
  counting_dialog dialog(set_);
  dg::script_modal(c.steps);
  EXPECT_EQ(dialog.run(), c.run);
  EXPECT_EQ(dialog.cancelled(), !c.run);
  EXPECT_THAT(marks(), ElementsAreArray(c.after));
  ASSERT_FALSE(dg::closed().empty());
  EXPECT_EQ(dg::closed().back().closed_by, c.ended_by);
}

const std::vector<bool> alternate = {true, false, true, false, true};
const std::vector<bool> none = {false, false, false, false, false};
const std::vector<bool> all = {true, true, true, true, true};

// Going from alternate to rows 2 and 4 flips all five marks, which shows that selected rows are
// marked and the others cleared. The cancel button and the close box are both recorded as item 2,
// but only the button makes run() return false and clears the marks.
INSTANTIATE_TEST_SUITE_P(
    pick_dialog, pick_dialog_clicks,
    ::testing::Values(
        click_case{"all_marks_every_pick", {dg::click(1)}, none, all, true, 1},
        click_case{"cancel_unmarks_every_pick", {dg::click(2)}, alternate, none, false, 2},
        click_case{"rows_2_and_4",
                   {select_rows({2, 4}), dg::click(3)},
                   alternate,
                   {false, true, false, true, false},
                   true,
                   3},
        click_case{"no_selected_row_unmarks_all", {dg::click(3)}, alternate, none, true, 3},
        click_case{"last_row_alone",
                   {select_rows({5}), dg::click(3)},
                   none,
                   {false, false, false, false, true},
                   true,
                   3},
        // Another item goes to the dispatcher and does not end the run; the close box does,
        // leaving the marks alone.
        click_case{"other_item_then_close_box", {dg::click(9)}, alternate, alternate, true, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(pick_dialog, other_codes_go_through_the_dispatcher_and_other_dialogs_are_declined) {
  counting_dialog dialog(set_);
  const int64_t own = dialog.own_id();

  // The fourth argument is the id that must match own_id(). The third and the last reach the
  // handler as item 4 and data 55, and the handler's 7 comes back as the result.
  Archi_dialog_message code_17(17, 3, 4, own, 55);
  EXPECT_TRUE(dialog.on_dialog_message(code_17));
  EXPECT_EQ(code_17.result(), 7u);
  EXPECT_THAT(dialog.seen_17, ElementsAre(std::pair<int16_t, int64_t>{4, 55}));

  Archi_dialog_message close_box(DG_MSG_CLICK, 3, DG_CLOSE_ITEM, own, 0);
  EXPECT_TRUE(dialog.on_dialog_message(close_box));
  EXPECT_EQ(close_box.result(), 2u);
  Archi_dialog_message other_item(DG_MSG_CLICK, 3, 9, own, 0);
  EXPECT_TRUE(dialog.on_dialog_message(other_item));
  EXPECT_EQ(other_item.result(), 0u);
  EXPECT_THAT(dialog.clicks, ElementsAre(DG_CLOSE_ITEM, 9));

  // The ids tried are a neighbour, one with the same low 32 bits but a different upper half, and
  // zero. The second would be accepted if only 32 bits were compared: an own id of 5 gives
  // 4294967301.
  for (int64_t other : {own + 1, int64_t(uint32_t(own)) + (int64_t(1) << 32), int64_t(0)}) {
    // A candidate can coincide with the real id, for example when that id is 0 or its upper half
    // is already 1.
    if (other == own) continue;
    SCOPED_TRACE(other);
    for (int16_t code : {DG_MSG_INIT, DG_MSG_CLICK, int16_t(17)}) {
      Archi_dialog_message foreign(code, 3, 1, other, 0);
      EXPECT_FALSE(dialog.on_dialog_message(foreign));
      EXPECT_EQ(foreign.result(), 0u);
    }
  }
  // The foreign init message built no list, and the one code 17 call still counted is the dialog's
  // own from above.
  EXPECT_EQ(dialog.made, 0);
  EXPECT_EQ(dialog.seen_17.size(), 1u);
  EXPECT_THAT(marks(), ElementsAreArray(none));
}

// ---- A list that does not match the set.

TEST_F(pick_dialog, rows_the_list_lacks_stay_unmarked) {
  // All marks start set, so the clearing is visible: pick 1 has an unselected row, and picks 4 and
  // 5 have no row among the list's three.
  mark(all);
  short_list_dialog dialog(set_);
  dg::script_modal({select_rows({2, 3}), dg::click(3)});
  EXPECT_TRUE(dialog.run());
  EXPECT_THAT(marks(), ElementsAre(false, true, true, false, false));
}

TEST_F(pick_dialog, a_selected_row_answered_before_the_one_asked_about_ends_the_marking) {
  mark(all);
  counting_dialog dialog(set_);
  // Each query for a selected row is now answered 1. The first answer marks pick 1; the repeat
  // lies before the row asked about next and ends the marking, so the run finishes instead of
  // circling on row 1.
  dg::override_answer("DGListGetSelected", 1);
  dg::script_modal({dg::click(3)});
  EXPECT_TRUE(dialog.run());
  EXPECT_THAT(marks(), ElementsAre(true, false, false, false, false));
}

TEST_F(pick_dialog, without_a_list_box_the_list_marks_nothing) {
  mark(alternate);
  Archi_select_dialog dialog(set_);
  // Called without a run, so no list was made. The marks stay as they were, unlike a list with no
  // selected row, which clears them all.
  dialog.mark_from_list();
  EXPECT_EQ(dialog.get_list(), nullptr);
  EXPECT_THAT(marks(), ElementsAreArray(alternate));
}

}  // namespace
