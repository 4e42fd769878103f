// The reservation status panel over the simulated dialog manager: which items it moves, shows
// and hides, the image and texts of each state, and the state it takes from the host's status.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "framework/app/teamwork_panel.h"
#include "host/lib/dg.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/resources.h"
#include "hostsim/project/teamwork.h"
#include "project_host_fixture.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;
namespace tw = hostsim::teamwork;
using strings = std::vector<std::string>;
using namespace std::string_literals;

namespace {

constexpr int16_t resource = 420;
constexpr int16_t texts = 9100;
// The panel gets these in order: state 2 shows the first, states 3 and 8 the second, state 4 the
// third, and states 5 and 6 share the fourth.
constexpr int16_t images[] = {211, 212, 213, 214};

// Answers each message with 0, so the items change only through the panel and the tests, not
// through a callback.
int16_t quiet(int16_t, int16_t, int16_t, DGUserData, DGMessageData) { return 0; }

class reservation_panel : public project_host_test {
 protected:
  void SetUp() override {
    project_host_test::SetUp();
    load_addon();
    // The panel is given just the list's number, so the order counts: the "unused" entry keeps
    // "Working offline" in ninth place. State 3 takes the second text; state 4 takes the fourth or
    // fifth as its detail.
    hostsim::resources::lay_string_list(
        host().addon_resource_module(), texts,
        {"Reserved by you", "Reserved by another", "Offline", "Nobody holds it", "Held by %s",
         "Free to reserve", "Being reserved", "unused", "Working offline"});
    dg::dialog_template t{"Panel", 300, 120, {}};
    for (int16_t i = 1; i <= 10; ++i) t.items.push_back({13, 0, 0, 10, int16_t(10 * i), 50, 8, ""});
    dg::define_resource(resource, t);
    dialog_ = DGModelessInit(resource, quiet, 0, 1);
    ASSERT_GT(dialog_, 0);
    tw::current().shared = true;
    // Starts the log window after the dialog is open, so a test's first dg_calls() leaves out the
    // calls made by the setup.
    dg_mark();
  }
  void TearDown() override {
    DGModelessClose(dialog_);
    project_host_test::TearDown();
  }

  // Only the side item varies between tests, and 0 means the panel has none. Item 1 takes the
  // image; items 2, 3 and 6 take the first, second and detail texts. Each call makes a new panel,
  // so no state carries over from an earlier one.
  Archi_teamwork_panel panel(int16_t side = 5) const {
    return Archi_teamwork_panel(dialog_, 1, 2, 3, 4, side, 6, 7, 8, 9, 10, images[0], images[1],
                                images[2], images[3], texts);
  }

  void dg_mark() { dg_mark_ = dg::calls().size(); }
  // Reading also moves the mark, so a second call returns only what was logged since the first. A
  // bare dg_calls() is used to discard the entries so far.
  strings dg_calls() {
    const auto& all = dg::calls();
    strings out(all.begin() + std::ptrdiff_t(dg_mark_), all.end());
    dg_mark();
    return out;
  }
  // Puts the dialog's number in front of the arguments: with dialog 1, call("DGMoveItem", {5, 12,
  // 7}) gives "DGMoveItem 1 5 12 7".
  std::string call(const char* what, std::initializer_list<int> args) {
    std::string out = what;
    out += " " + std::to_string(dialog_);
    for (int a : args) out += " " + std::to_string(a);
    return out;
  }
  const dg::item_state& item(int16_t id) const { return *dg::find(dialog_)->item(id); }
  std::set<int16_t> visible() const {
    std::set<int16_t> out;
    for (int16_t i = 1; i <= 10; ++i)
      if (item(i).visible) out.insert(i);
    return out;
  }
  // A names list as the host hands it: UTF-16 texts one after the other.
  static HostHandle names(const std::u16string& packed) {
    // The size is in bytes, two for each UTF-16 unit. The s suffix keeps embedded zeros, so
    // u"Anna\0"s has 5 units and takes 10 bytes. The panel that receives the handle releases it.
    HostHandle h = BMAllocateHandle(int32_t(packed.size() * 2), 0, 0);
    std::memcpy(*h, packed.data(), packed.size() * 2);
    return h;
  }

  int16_t dialog_ = 0;

 private:
  std::size_t dg_mark_ = 0;
};

// With a side item, the 12 units of width go to items 2, 3, 4 and 6 as growth, while items 5 and 7
// to 10 shift right by 12. Item 1 keeps its left edge, and everything goes down by 7.
TEST_F(reservation_panel, move_by_moves_or_stretches_by_the_side_item) {
  auto p = panel();
  p.move_by(12, 7);
  EXPECT_EQ(
      dg_calls(),
      (strings{call("DGMoveItem", {1, 0, 7}), call("DGMoveGrowItem", {2, 0, 7, 12, 0}),
               call("DGMoveGrowItem", {3, 0, 7, 12, 0}), call("DGMoveGrowItem", {4, 0, 7, 12, 0}),
               call("DGMoveGrowItem", {6, 0, 7, 12, 0}), call("DGMoveItem", {5, 12, 7}),
               call("DGMoveItem", {10, 12, 7}), call("DGMoveItem", {7, 12, 7}),
               call("DGMoveItem", {8, 12, 7}), call("DGMoveItem", {9, 12, 7})}));

  // Without a side item, 7, 8 and 9 stretch by 12 instead of shifting; item 10 still shifts.
  auto no_side = panel(0);
  no_side.move_by(12, 7);
  EXPECT_EQ(
      dg_calls(),
      (strings{call("DGMoveItem", {1, 0, 7}), call("DGMoveGrowItem", {2, 0, 7, 12, 0}),
               call("DGMoveGrowItem", {3, 0, 7, 12, 0}), call("DGMoveGrowItem", {4, 0, 7, 12, 0}),
               call("DGMoveGrowItem", {6, 0, 7, 12, 0}), call("DGMoveItem", {10, 12, 7}),
               call("DGMoveGrowItem", {7, 0, 7, 12, 0}), call("DGMoveGrowItem", {8, 0, 7, 12, 0}),
               call("DGMoveGrowItem", {9, 0, 7, 12, 0})}));
}

TEST_F(reservation_panel, hide_collapse_and_reset_name_their_items) {
  auto p = panel();
  // Everything is shown first, so an item that the panel fails to hide stands out in visible().
  for (int16_t i = 1; i <= 10; ++i) DGShowItem(dialog_, i);
  p.hide_all();
  EXPECT_EQ(visible(), std::set<int16_t>{});
  dg_calls();

  for (int16_t i = 1; i <= 10; ++i) DGShowItem(dialog_, i);
  p.collapse();
  EXPECT_EQ(visible(), std::set<int16_t>{4}) << "the frame stays";
  EXPECT_EQ(p.state(), 7);
  dg_calls();

  p.reset_items();
  // Unlike the checks above, this one compares the calls themselves, so it also fixes their order
  // and requires one call for each item.
  EXPECT_EQ(dg_calls(),
            (strings{call("DGShowItem", {1}), call("DGHideItem", {2}), call("DGHideItem", {3}),
                     call("DGShowItem", {4}), call("DGShowItem", {5}), call("DGHideItem", {6}),
                     call("DGHideItem", {7}), call("DGHideItem", {8}), call("DGHideItem", {9}),
                     call("DGHideItem", {10})}));
}

// Being offline outranks the rest and gives state 6 even when the project is not shared. Online
// but not shared gives state 1 whatever the status. Otherwise statuses 0 to 4 give states 1 to 5,
// and an unknown status such as 9 falls back to state 2.
TEST_F(reservation_panel, update_maps_the_status_in_an_online_shared_project) {
  const struct {
    const char* name;
    bool shared, online;
    int32_t status;
    int32_t state;
    bool answer;
  } cases[] = {
      {"free", true, true, 0, 1, true},
      {"one", true, true, 1, 2, false},
      {"two", true, true, 2, 3, true},
      {"three", true, true, 3, 4, false},
      {"four", true, true, 4, 5, false},
      {"other", true, true, 9, 2, false},
      {"not_shared", false, true, 3, 1, true},
      {"offline", true, false, 3, 6, false},
      {"not_shared_offline", false, false, 3, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tw::current().shared = c.shared;
    tw::current().online = c.online;
    // A new panel for each row, because one that already holds a status does not repaint for the
    // same status.
    auto p = panel();
    EXPECT_EQ(p.update(c.status, nullptr), c.answer);
    EXPECT_EQ(p.state(), c.state);
  }
}

// State 1 hides every item and sets no image or text. State 8 paints exactly as state 3 does.
// Items 2, 3 and 6 are in none of the shown sets, yet their texts are checked, so a text may be
// set on a hidden item.
TEST_F(reservation_panel, each_state_paints_its_image_texts_and_items) {
  const struct {
    int32_t state;
    const char* name;
    std::set<int16_t> shown;
    int16_t image;
    std::string first, second, detail;
    bool answer;
  } cases[] = {
      {1, "", {}, 0, "", "", "", true},
      {2, "", {1, 4, 5, 8}, images[0], "Free to reserve", "", "", false},
      {3, "", {1, 4, 5, 9, 10}, images[1], "Reserved by another", "", "", true},
      {8, "", {1, 4, 5, 9, 10}, images[1], "Reserved by another", "", "", true},
      {4, "", {1, 4, 5, 7}, images[2], "", "Reserved by you", "Nobody holds it", false},
      {4, "Anna", {1, 4, 5, 7}, images[2], "", "Reserved by you", "Held by Anna", false},
      {5, "", {1, 4, 5}, images[3], "Being reserved", "", "", false},
      {6, "", {1, 4, 5}, images[3], "", "Offline", "Working offline", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + c.name);
    // Shows all items and clears the texts and the image, so a result left by the previous row
    // cannot satisfy this one.
    for (int16_t i = 1; i <= 10; ++i) {
      DGShowItem(dialog_, i);
      DGSetItemText(dialog_, i, "");
    }
    DGSetItemImageId(dialog_, 1, 0);
    auto p = panel();
    EXPECT_EQ(p.apply_state(c.state, c.name), c.answer);
    EXPECT_EQ(visible(), c.shown);
    EXPECT_EQ(item(1).image_id, c.image);
    EXPECT_EQ(item(2).text, c.first);
    EXPECT_EQ(item(3).text, c.second);
    EXPECT_EQ(item(6).text, c.detail);
  }

  // These states answer true without a single dialog call. State 1 is applied first and its calls
  // discarded, so only the second call is measured.
  for (int32_t other : {0, 7, 42}) {
    auto p = panel();
    p.apply_state(1, "");
    dg_calls();
    EXPECT_TRUE(p.apply_state(other, "")) << other;
    EXPECT_EQ(dg_calls(), strings{}) << "state " << other << " paints nothing";
  }
}

TEST_F(reservation_panel, the_same_status_repaints_once) {
  auto p = panel();
  EXPECT_FALSE(p.update(3, names(u"Anna\0"s)));
  EXPECT_FALSE(dg_calls().empty());
  // The status is still 3, so the new name is not painted and item 6 keeps "Anna". Only a change
  // of status brings a repaint.
  EXPECT_FALSE(p.update(3, names(u"Berg\0"s)));
  EXPECT_EQ(dg_calls(), strings{});
  EXPECT_EQ(item(6).text, "Held by Anna");
}

TEST_F(reservation_panel, the_first_name_is_read_within_the_list) {
  const struct {
    const char* name;
    HostHandle list;
    std::string detail;
  } cases[] = {
      {"two names", names(u"Anna\0Berg\0"s), "Held by Anna"},
      {"no terminator", names(u"Carl"s), "Held by Carl"},
      {"empty list", names(u""s), "Nobody holds it"},
      {"no list", nullptr, "Nobody holds it"},
  };
  // The lists were allocated when the table was built, and each is handed over once. The name ends
  // at the first zero or at the handle's end, so "Carl" is read whole from its 8 bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = panel();
    p.update(3, c.list);
    EXPECT_EQ(item(6).text, c.detail);
  }
  EXPECT_EQ(leaked(), 0u) << "the panel releases every list";
}

// Two separate guards: a panel whose dialog is 0 does nothing at all, and a panel on a real dialog
// skips items numbered 0 or below.
TEST_F(reservation_panel, no_panel_and_absent_items_touch_nothing) {
  Archi_teamwork_panel none(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, texts);
  mark();
  EXPECT_TRUE(none.update(3, names(u"Anna\0"s)));
  EXPECT_EQ(calls(), strings{}) << "no teamwork call";
  EXPECT_EQ(dg_calls(), strings{});

  Archi_teamwork_panel bare(dialog_, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 211, 212, 213, 214, texts);
  bare.move_by(3, 4);
  bare.hide_all();
  bare.reset_items();
  // Runs through the painting states and then state 1, so the setting and the hiding of absent
  // items are both covered.
  for (int32_t state : {2, 3, 4, 5, 6, 1}) bare.apply_state(state, "Anna");
  bare.collapse();
  EXPECT_EQ(dg_calls(), strings{});
}

}  // namespace
