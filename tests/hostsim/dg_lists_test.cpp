// The simulated dialog manager's list boxes, tree views and pop-ups, driven through its own calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/lib/dg.h"
#include "hostsim/dialogs/dg.h"

namespace dg = hostsim::dg;

namespace {

// Answers 0 to every message, so whatever changes in these tests comes from the DG calls they make
// and not from an answer given here.
int16_t callback(int16_t, int16_t, int16_t, DGUserData, DGMessageData) { return 0; }

// A modeless dialog with a list box (1), a tree view (2), a pop-up (3) and a static text (4).
class lists_host : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulated manager's state is global and outlives a fixture object, so it is cleared here
    // before anything is defined and again in TearDown.
    dg::reset();
    dg::define_resource(500, {"Lists",
                              400,
                              300,
                              {{dg::list_box_type, 2, 0, 0, 0, 200, 100, ""},
                               {dg::tree_view_type, 0, 0, 0, 100, 200, 100, ""},
                               {dg::popup_type, 0, 0, 200, 0, 100, 20, ""},
                               {13, 0, 0, 200, 50, 100, 20, "text"}}});
    // Opens the resource defined just above, whose items are numbered from 1 in the order listed.
    // An id of 0 means nothing opened; the fatal assertion then keeps the test body from running
    // with a dead id.
    id_ = DGModelessInit(500, callback, 1, 1);
    ASSERT_NE(id_, 0);
  }
  void TearDown() override {
    DGModelessClose(id_);
    dg::reset();
  }
  // Follows both lookups without a check, so the dialog must be open and i must be one of its
  // items. The reference reads live state: it shows the effect of later calls.
  const dg::item_state& item(int16_t i) const { return *dg::find(id_)->item(i); }
  // A row keeps its texts by tab field number, starting at 1. A row whose first cell was never
  // written has no entry there, and the count test turns that into "" where at() would throw.
  std::vector<std::string> list_texts() const {
    std::vector<std::string> out;
    for (const auto& r : item(1).list.rows) out.push_back(r.texts.count(1) ? r.texts.at(1) : "");
    return out;
  }
  void add_rows(const std::vector<std::string>& texts) {
    for (const auto& t : texts) {
      // Position -1 appends, so the row count read straight afterwards is the new row's own
      // number: with two rows present the insert makes three, and the text goes to row 3.
      DGListInsertItem(id_, 1, -1);
      DGListSetTabItemText(id_, 1, DGListGetItemCount(id_, 1), 1, t.c_str());
    }
  }
  std::string tree_text(int32_t tree_item) {
    // The buffer starts zeroed and one byte is held back from the size passed, so the result is
    // terminated even if the call writes nothing, as for an item that is gone.
    char buffer[64] = {};
    DGTreeViewGetItemText(id_, 2, tree_item, buffer, 63);
    return buffer;
  }

  int16_t id_ = 0;
};

using list_box_host = lists_host;
using tree_view_host = lists_host;
using popup_host = lists_host;

TEST_F(list_box_host, rows_are_inserted_and_deleted_by_position) {
  add_rows({"a", "b", "c"});
  // Row numbers start at 1. From a, b, c this gives a, "", b, c. Position 5 is then the count of 4
  // plus one and still appends, while 7 is past the next free place, 6, and 0 is no position, so
  // both are ignored.
  DGListInsertItem(id_, 1, 2);  // before row 2
  DGListSetTabItemText(id_, 1, 2, 1, "new");
  DGListInsertItem(id_, 1, 5);  // just past the last: appended
  DGListInsertItem(id_, 1, 7);  // no such place
  DGListInsertItem(id_, 1, 0);
  EXPECT_EQ(list_texts(), (std::vector<std::string>{"a", "new", "b", "c", ""}));
  // Here -1 means the last row, the empty one. Deleting row 1 then takes "a", and row 9 does not
  // exist, which leaves new, b, c.
  DGListDeleteItem(id_, 1, -1);
  DGListDeleteItem(id_, 1, 1);
  DGListDeleteItem(id_, 1, 9);
  EXPECT_EQ(list_texts(), (std::vector<std::string>{"new", "b", "c"}));
  // Position 0 empties the whole list when deleting, though it does nothing when inserting.
  DGListDeleteItem(id_, 1, 0);
  EXPECT_EQ(DGListGetItemCount(id_, 1), 0);
  EXPECT_EQ(DGListGetItemWidth(id_, 1), 200);
}

TEST_F(list_box_host, cells_are_bounded_by_the_rows_and_the_tab_fields) {
  add_rows({"a"});
  DGListSetTabItemText(id_, 1, 1, 2, "beyond the one field");
  DGListSetTabItemIconId(id_, 1, 2, 1, 5);
  EXPECT_TRUE(item(1).list.rows[0].texts.count(2) == 0);
  const unsigned char tabs[20] = {0,   0, 100, 0, 0, 0, 0, 0x10, 0, 0,
                                  100, 0, 200, 0, 0, 0, 0, 0x10, 0, 0};
  // With two fields declared, the write to field 2 that was dropped above now lands.
  DGListSetTabData(id_, 1, 2, tabs);
  EXPECT_EQ(item(1).list.tab_fields, 2);
  DGListSetTabItemText(id_, 1, 1, 2, "second");
  char buffer[8] = {};
  // A null buffer asks for the length: 6 for "second", without a terminator. DGGetItemText, by
  // contrast, counts one.
  EXPECT_EQ(DGListGetTabItemText(id_, 1, 1, 2, nullptr, 0), 6);
  EXPECT_EQ(DGListGetTabItemText(id_, 1, 1, 2, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer), "sec");
  EXPECT_EQ(DGListGetTabItemText(id_, 1, 1, 2, buffer, -1), 0) << "a negative size copies nothing";
  EXPECT_EQ(std::string(buffer), "sec");
  // Narrowing the list to one field puts field 2 out of reach again, so its length reads as 0.
  DGListSetTabFieldCount(id_, 1, 1);
  EXPECT_EQ(DGListGetTabItemText(id_, 1, 1, 2, nullptr, 0), 0);
  // Calls on an item of another kind change nothing.
  DGListInsertItem(id_, 4, -1);
  EXPECT_TRUE(item(4).list.rows.empty());
  EXPECT_EQ(DGListGetItemCount(id_, 4), 0);
}

TEST_F(list_box_host, several_rows_are_selected_and_found_from_a_row_on) {
  add_rows({"a", "b", "c", "d"});
  DGListSelectItem(id_, 1, 2);
  DGListSelectItem(id_, 1, 4);
  EXPECT_EQ(DGListGetSelCount(id_, 1), 2);
  // The last argument is the row where the search starts, that row included: from 0 the first
  // selected row is 2, from 3 it is 4, and from 5, past the four rows, the answer is 0.
  EXPECT_EQ(DGListGetSelected(id_, 1, 0), 2);
  EXPECT_EQ(DGListGetSelected(id_, 1, 3), 4);
  EXPECT_EQ(DGListGetSelected(id_, 1, 5), 0);
}

TEST_F(tree_view_host, items_are_placed_first_last_or_after_a_sibling) {
  const int32_t a = DGTreeViewInsertItem(id_, 2, 0, DG_TV_LAST);
  const int32_t b = DGTreeViewInsertItem(id_, 2, 0, DG_TV_LAST);
  const int32_t first = DGTreeViewInsertItem(id_, 2, 0, DG_TV_FIRST);
  // Passing a sibling's id places the new item right after it. The order grows from a, b to first,
  // a, b and then first, a, between, b.
  const int32_t between = DGTreeViewInsertItem(id_, 2, 0, a);
  EXPECT_EQ(item(2).tree.item(0)->children, (std::vector<int32_t>{first, a, between, b}));
  // After an item that is no child of the parent, or under no parent: nothing.
  EXPECT_EQ(DGTreeViewInsertItem(id_, 2, a, b), DG_TV_NO_ITEM);
  EXPECT_EQ(DGTreeViewInsertItem(id_, 2, 99, DG_TV_LAST), DG_TV_NO_ITEM);
  const int32_t child = DGTreeViewInsertItem(id_, 2, a, DG_TV_LAST);
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, 0, DG_TVG_CHILD), first);
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, a, DG_TVG_NEXT), between);
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, b, DG_TVG_NEXT), DG_TV_NO_ITEM);
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, child, DG_TVG_PARENT), a);
  // Top-level items have item 0 as their parent, and item 0 itself has none.
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, a, DG_TVG_PARENT), 0);
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, 0, DG_TVG_PARENT), DG_TV_NO_ITEM);
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, a, 2), DG_TV_NO_ITEM);
}

TEST_F(tree_view_host, deleting_takes_the_subtree_and_ids_stay_unused) {
  const int32_t a = DGTreeViewInsertItem(id_, 2, 0, DG_TV_LAST);
  const int32_t child = DGTreeViewInsertItem(id_, 2, a, DG_TV_LAST);
  const int32_t grandchild = DGTreeViewInsertItem(id_, 2, child, DG_TV_LAST);
  DGTreeViewSetItemText(id_, 2, grandchild, "deep");
  DGTreeViewDeleteItem(id_, 2, child);
  EXPECT_EQ(item(2).tree.item(grandchild), nullptr);
  EXPECT_EQ(tree_text(grandchild), "");
  // Deleting item 0 clears the tree but leaves item 0 usable as a parent, as the insert below
  // shows. That insert gets a higher id than the deleted ones, so a stale id cannot come to name a
  // new item.
  DGTreeViewDeleteItem(id_, 2, 0);
  EXPECT_EQ(DGTreeViewGetItem(id_, 2, 0, DG_TVG_CHILD), DG_TV_NO_ITEM);
  EXPECT_GT(DGTreeViewInsertItem(id_, 2, 0, DG_TV_LAST), grandchild);
}

TEST_F(tree_view_host, the_selection_comes_in_tree_order_and_within_the_room_given) {
  const int32_t a = DGTreeViewInsertItem(id_, 2, 0, DG_TV_LAST);
  const int32_t b = DGTreeViewInsertItem(id_, 2, 0, DG_TV_LAST);
  const int32_t a1 = DGTreeViewInsertItem(id_, 2, a, DG_TV_LAST);
  // Selected in the order b, a1, a, which is deliberately not tree order, so the result below can
  // only come from walking the tree.
  for (int32_t i : {b, a1, a}) DGTreeViewSelectItem(id_, 2, i);
  EXPECT_EQ(DGTreeViewGetSelCount(id_, 2), 3);
  int32_t ids[3] = {0, 0, 0};
  // The answer is the number of ids copied, not the number selected: 2 of 3 fit, and the third
  // slot keeps its 0.
  EXPECT_EQ(DGTreeViewGetSelItems(id_, 2, ids, 2), 2);
  EXPECT_EQ((std::vector<int32_t>(ids, ids + 3)), (std::vector<int32_t>{a, a1, 0}));
  DGTreeViewDeselectItem(id_, 2, a1);
  EXPECT_EQ(DGTreeViewGetSelItems(id_, 2, ids, 3), 2);
  EXPECT_EQ(ids[1], b);
}

TEST_F(popup_host, the_value_stays_on_an_entry) {
  EXPECT_EQ(DGGetItemValLong(id_, 3), 0);
  DGPopUpInsertItem(id_, 3, -1);
  // The first entry becomes the value by itself; an empty pop-up has the value 0.
  EXPECT_EQ(DGGetItemValLong(id_, 3), 1);
  DGPopUpInsertItem(id_, 3, -1);
  DGPopUpInsertItem(id_, 3, 1);  // before the first
  DGPopUpSetItemText(id_, 3, 1, "first");
  EXPECT_EQ(item(3).popup.entries.size(), 3u);
  EXPECT_EQ(item(3).popup.entries[0].text, "first");
  DGSetItemValLong(id_, 3, 3);
  // There are three entries, so 7 names none and the value stays at 3.
  DGSetItemValLong(id_, 3, 7);
  EXPECT_EQ(DGGetItemValLong(id_, 3), 3);
  // Removing the last entry, 3, while it is the value moves the value back to 2, the new last one.
  DGPopUpDeleteItem(id_, 3, -1);
  EXPECT_EQ(DGGetItemValLong(id_, 3), 2);
  DGPopUpDeleteItem(id_, 3, 1);
  DGPopUpDeleteItem(id_, 3, 1);
  EXPECT_EQ(DGPopUpGetItemCount(id_, 3), 0);
  EXPECT_EQ(DGGetItemValLong(id_, 3), 0);
  DGPopUpInsertItem(id_, 3, 0);
  EXPECT_EQ(DGPopUpGetItemCount(id_, 3), 0);
}

TEST_F(popup_host, an_override_answers_for_its_call_alone) {
  DGPopUpInsertItem(id_, 3, -1);
  DGPopUpSetItemText(id_, 3, 1, "Oak");
  dg::override_answer("DGPopUpGetItemText", 300);
  char buffer[3] = {};
  // The work is still bounded by the buffer; only the answer is the test's.
  EXPECT_EQ(DGPopUpGetItemText(id_, 3, 1, buffer, 2), 300);
  EXPECT_EQ(std::string(buffer), "Oa");
  EXPECT_EQ(DGPopUpGetItemCount(id_, 3), 1);
  // The reset drops the override and also the dialog, so a new one is opened to give TearDown a
  // live id. That dialog is empty and has no item 3, hence the 0; a surviving override would still
  // answer 300.
  dg::reset();
  id_ = DGModelessInit(0, callback, 1, 1);
  EXPECT_EQ(DGPopUpGetItemText(id_, 3, 1, buffer, 2), 0);
}

}  // namespace
