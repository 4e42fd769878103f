// The tree view over the simulated dialog manager's tree item.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/app/tree_view.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

using strings = std::vector<std::string>;
using ids = std::vector<int32_t>;

// Every test drives the wrapper through tree_ and reads results back either through the wrapper or
// straight from the simulated host, so an error in a getter cannot hide one in a setter. Item 0 is
// the root: it holds the top-level items as children and is not itself one of them.
class tree_view_test : public control_test {
 protected:
  const dg::tree_state& host_tree() const { return item(tree_item).tree; }
  // Reads the top level in the host's own child order. The looked-up items are dereferenced
  // unchecked, so this only works while each child id of the root still has an item.
  std::vector<std::string> top_texts() const {
    std::vector<std::string> out;
    for (int32_t id : host_tree().item(0)->children) out.push_back(host_tree().item(id)->text);
    return out;
  }
  // The tree ids the calls named, for calls of one function.
  static ids items_of(const strings& calls, const std::string& function) {
    ids out;
    // The appended blank makes the match end at a whole word, so a function text ending in "1 3"
    // does not match a call for item 30. The id is the number after the last blank:
    // "DGTreeViewExpandItem 1 3 5" gives 5. It therefore suits only calls whose last argument is
    // the tree id.
    for (const auto& c : calls)
      if (c.rfind(function + " ", 0) == 0) out.push_back(std::stoi(c.substr(c.rfind(' ') + 1)));
    return out;
  }

  // Bound to dialog 1 and the fixture's tree item, which appear in the recorded calls as the
  // leading "1 3".
  Archi_tree_view tree_{1, tree_item};
};

// a (a1, a2 (a2x)), b, c, each with its number as user data.
class tree_view_shaped : public tree_view_test {
 protected:
  // Parents are inserted before their children because each child needs the id the parent's
  // insertion returned. DG_TV_LAST keeps siblings in the order written here, which the traversal
  // tests rely on.
  void SetUp() override {
    tree_view_test::SetUp();
    a_ = tree_.insert_item_at(0, "a", 1, DG_TV_LAST, 0);
    b_ = tree_.insert_item_at(0, "b", 2, DG_TV_LAST, 0);
    c_ = tree_.insert_item_at(0, "c", 3, DG_TV_LAST, 0);
    a1_ = tree_.insert_item_at(a_, "a1", 11, DG_TV_LAST, 0);
    a2_ = tree_.insert_item_at(a_, "a2", 12, DG_TV_LAST, 0);
    a2x_ = tree_.insert_item_at(a2_, "a2x", 121, DG_TV_LAST, 0);
    // Discards the calls made while building, so that a test's first look at the log holds only
    // what the test did itself.
    calls_since_mark();
  }
  int32_t a_ = 0, b_ = 0, c_ = 0, a1_ = 0, a2_ = 0, a2x_ = 0;
};

// Each insertion goes in front of the earlier ones, so inserting A, B, C leaves C, B, A. C's next
// sibling is then B, and A, now last, has none and answers DG_TV_NO_ITEM.
TEST_F(tree_view_test, insert_item_puts_each_new_item_first) {
  const int32_t a = tree_.insert_item("A", 10);
  const int32_t b = tree_.insert_item("B", 20);
  const int32_t c = tree_.insert_item("C", 30);
  EXPECT_EQ(top_texts(), (strings{"C", "B", "A"}));
  EXPECT_EQ(tree_.first_item(), c);
  EXPECT_EQ(tree_.related_item(c, DG_TVG_NEXT), b);
  EXPECT_EQ(tree_.related_item(a, DG_TVG_NEXT), DG_TV_NO_ITEM);
  EXPECT_EQ(tree_.item_user_data_32(b), 20);
  EXPECT_EQ(tree_.item_text(a), "A");
  // Index 0 shows that the first recorded call is the insertion itself, made under parent 0.
  EXPECT_EQ(calls_since_mark()[0], "DGTreeViewInsertItem 1 3 0 -65535");
}

struct place_case {
  const char* text;
  const char* after;  // the child the place names; null for first (F) or last (L)
  int32_t place;
};

// Found by the test framework when it prints a parameter. Bytes from 0x80 up are written as hex
// escapes, so the output stays plain ASCII whatever the case holds.
void PrintTo(const place_case& c, std::ostream* out) {
  *out << '"';
  // The unsigned type matters: as a negative char, 0xE9 would pass the test below 0x80 and be
  // printed raw. Here 0xE9 >> 4 is 14, giving E, and 0xE9 & 15 is 9.
  for (unsigned char ch : std::string(c.text)) {
    if (ch < 0x80) {
      *out << ch;
    } else {
      static const char digits[] = "0123456789ABCDEF";
      *out << "\\x" << digits[ch >> 4] << digits[ch & 15];
    }
  }
  *out << '"';
}

class tree_view_place : public tree_view_test, public ::testing::WithParamInterface<place_case> {};

// The parent holds a and c. A place is either the id of the child to insert after or one of the
// two constants, so the expected id can only be worked out once the children exist.
TEST_P(tree_view_place, sorted_place_compares_bytes_with_case) {
  const place_case& c = GetParam();
  const int32_t parent = tree_.insert_item("parent", 0);
  const int32_t a = tree_.insert_item_at(parent, "a", 0, DG_TV_LAST, 0);
  const int32_t cc = tree_.insert_item_at(parent, "c", 0, DG_TV_LAST, 0);
  const int32_t expected = !c.after ? c.place : std::string(c.after) == "a" ? a : cc;
  EXPECT_EQ(tree_.sorted_place(parent, c.text), expected);
}

// An equal text goes after its twin: "a" names child a, while "c" equals the last child and so
// gives DG_TV_LAST rather than c's id. "A" is 0x41, below "a" at 0x61, and comes first. 0xE9 is
// 233 unsigned and sorts after "c" at 99; as a signed byte it would be -23 and come first.
INSTANTIATE_TEST_SUITE_P(tree_view, tree_view_place,
                         ::testing::Values(place_case{"b", "a", 0},
                                           place_case{"d", nullptr, DG_TV_LAST},
                                           place_case{"A", nullptr, DG_TV_FIRST},
                                           place_case{"", nullptr, DG_TV_FIRST},
                                           place_case{"a", "a", 0}, place_case{"ab", "a", 0},
                                           place_case{"c", nullptr, DG_TV_LAST},
                                           // Above 0x7F the bytes count unsigned.
                                           place_case{"\xE9", nullptr, DG_TV_LAST}));

// With no child to compare with, the answer is the last place, not the first.
TEST_F(tree_view_test, sorted_place_of_a_parent_without_children_is_last) {
  const int32_t parent = tree_.insert_item("parent", 0);
  EXPECT_EQ(tree_.sorted_place(parent, "x"), DG_TV_LAST);
}

// Unlike sorted_place, this insertion folds case: "B" lands between a and c, although its byte
// 0x42 would put it before a at 0x61. User data is checked too, since sorting must not mix up
// which item carries which value.
TEST_F(tree_view_test, insert_item_sorted_ignores_case) {
  const int32_t parent = tree_.insert_item("parent", 0);
  tree_.insert_item_at(parent, "a", 0, DG_TV_LAST, 0);
  tree_.insert_item_at(parent, "c", 0, DG_TV_LAST, 0);
  const int32_t b = tree_.insert_item_sorted(parent, "B", 5);
  const int32_t z = tree_.insert_item_sorted(parent, "Z", 6);
  const int32_t first = tree_.insert_item_sorted(parent, "0", 7);
  std::vector<std::string> order;
  for (int32_t id : host_tree().item(parent)->children) order.push_back(host_tree().item(id)->text);
  EXPECT_EQ(order, (strings{"0", "a", "B", "c", "Z"}));
  EXPECT_EQ(tree_.item_user_data_32(b), 5);
  EXPECT_EQ(tree_.item_user_data_32(z), 6);
  EXPECT_EQ(tree_.item_user_data_32(first), 7);
}

// Place 0 asks for sorting, so b goes between a and c. The last argument is the icon, stored under
// kind 0 only; kind 1 still answers 0.
TEST_F(tree_view_test, insert_item_at_place_zero_sorts_and_sets_the_icon_of_kind_zero) {
  const int32_t parent = tree_.insert_item("parent", 0);
  tree_.insert_item_at(parent, "a", 0, DG_TV_LAST, 0);
  tree_.insert_item_at(parent, "c", 0, DG_TV_LAST, 0);
  const int32_t b = tree_.insert_item_at(parent, "b", 9, 0, 77);
  // After the insertion the children are a, b, c, so index 2 is c.
  EXPECT_EQ(tree_.related_item(b, DG_TVG_NEXT), host_tree().item(parent)->children[2]);
  EXPECT_EQ(tree_.item_icon(b, 0), 77);
  EXPECT_EQ(tree_.item_icon(b, 1), 0);
  EXPECT_EQ(host_tree().item(b)->icons.at(0), 77);
}

// The depth is the number of steps up to item 0: a2x, a2, a, root makes 3. The root itself and the
// unknown id 99 both give 0, so a result of 0 does not prove that an item exists.
TEST_F(tree_view_shaped, depth_counts_the_parents_up_to_the_root) {
  EXPECT_EQ(tree_.item_depth(a_), 1);
  EXPECT_EQ(tree_.item_depth(a2_), 2);
  EXPECT_EQ(tree_.item_depth(a2x_), 3);
  EXPECT_EQ(tree_.item_depth(0), 0);
  EXPECT_EQ(tree_.item_depth(99), 0);
  EXPECT_EQ(tree_.related_item(a2x_, DG_TVG_PARENT), a2_);
}

// Parents come before their children and siblings in order. Leaves such as a1 are expanded as
// well, so the number of expand calls equals the number of items.
TEST_F(tree_view_shaped, expand_all_expands_every_item_once_from_the_top_down) {
  tree_.expand_all();
  const strings calls = calls_since_mark();
  EXPECT_EQ(items_of(calls, "DGTreeViewExpandItem 1 3"), (ids{a_, a1_, a2_, a2x_, b_, c_}));
  // Each item's first child is asked before the item is expanded.
  const auto first =
      std::find(calls.begin(), calls.end(), "DGTreeViewGetItem 1 3 " + std::to_string(a_) + " 4");
  const auto expand =
      std::find(calls.begin(), calls.end(), "DGTreeViewExpandItem 1 3 " + std::to_string(a_));
  // If the first child were never asked for, first would be end() and this comparison would fail.
  EXPECT_LT(first, expand);
  for (int32_t id : host_tree().in_order()) EXPECT_TRUE(host_tree().item(id)->expanded) << id;
}

// Here children come before their parent, the reverse of expand_all. Three items are selected but
// all six are deselected, because the walk does not ask which ones are selected.
TEST_F(tree_view_shaped, deselect_all_deselects_each_subtree_before_its_item) {
  for (int32_t id : {a_, a2x_, c_}) tree_.select_item(id);
  calls_since_mark();
  tree_.deselect_all();
  EXPECT_EQ(items_of(calls_since_mark(), "DGTreeViewDeselectItem 1 3"),
            (ids{a1_, a2x_, a2_, a_, b_, c_}));
  EXPECT_EQ(tree_.selection_count(), 0);
}

// Results are appended, so the -5 already in the vector stays in front and a caller wanting a
// fresh list must clear it. Depth 1 is the top level; depth 0 adds nothing, since the root is not
// reported.
TEST_F(tree_view_shaped, user_data_at_depth_walks_in_tree_order) {
  std::vector<int32_t> values{-5};
  tree_.user_data_at_depth(1, values);
  EXPECT_EQ(values, (std::vector<int32_t>{-5, 1, 2, 3}));
  values.clear();
  tree_.user_data_at_depth(2, values);
  EXPECT_EQ(values, (std::vector<int32_t>{11, 12}));
  values.clear();
  tree_.user_data_at_depth(3, values);
  EXPECT_EQ(values, (std::vector<int32_t>{121}));
  values.clear();
  tree_.user_data_at_depth(0, values);
  EXPECT_TRUE(values.empty());
}

// The list is replaced, not appended to: the 42 disappears even when nothing is selected. The
// order follows the tree and not the selection, so choosing c, a2x, a still lists a, a2x, c.
TEST_F(tree_view_shaped, selected_items_come_in_tree_order) {
  std::vector<int32_t> list{42};
  EXPECT_EQ(tree_.selected_items(list), 0);
  EXPECT_TRUE(list.empty());
  tree_.select_item(c_);
  tree_.select_item(a2x_);
  tree_.select_item(a_);
  EXPECT_EQ(tree_.selection_count(), 3);
  EXPECT_EQ(tree_.selected_items(list), 3);
  EXPECT_EQ(list, (ids{a_, a2x_, c_}));
}

// Deleting a2 also removes a2x and leaves a1 as the last child. The new item's id must exceed that
// of a2x, the last one inserted, so a stale id cannot come to mean another item. Deleting item 0
// empties the tree but keeps the root, hence one remaining item.
TEST_F(tree_view_shaped, deleting_an_item_takes_its_subtree_and_ids_are_not_reused) {
  tree_.delete_item(a2_);
  EXPECT_EQ(host_tree().item(a2x_), nullptr);
  EXPECT_EQ(tree_.related_item(a1_, DG_TVG_NEXT), DG_TV_NO_ITEM);
  const int32_t fresh = tree_.insert_item("new", 0);
  EXPECT_GT(fresh, a2x_);
  tree_.delete_item(0);
  EXPECT_EQ(tree_.first_item(), DG_TV_NO_ITEM);
  EXPECT_EQ(host_tree().items.size(), 1u);
}

TEST_F(tree_view_shaped, item_properties_reach_the_host) {
  tree_.set_item_text(b_, "bee");
  EXPECT_EQ(tree_.item_text(b_), "bee");
  tree_.set_item_icon(b_, 8, 2);
  EXPECT_EQ(tree_.item_icon(b_, 2), 8);
  tree_.set_item_colour(b_, 1, 2, 3);
  EXPECT_EQ(host_tree().item(b_)->colour_, (dg::colour{1, 2, 3}));
  // The explicit 32-bit type checks sign extension: -1 must read back as -1 in the wider user data
  // too, not as 4294967295.
  tree_.set_item_user_data(b_, int32_t{-1});
  EXPECT_EQ(tree_.item_user_data(b_), DGUserData{-1});
  EXPECT_EQ(tree_.item_user_data_32(b_), -1);
  tree_.disable_redraw();
  EXPECT_TRUE(host_tree().draw_disabled);
  tree_.enable_redraw();
  EXPECT_FALSE(host_tree().draw_disabled);
  EXPECT_EQ(tree_.create(), 0);
  EXPECT_EQ(item(tree_item).type, dg::tree_view_type);
}

// Reading stops at 1000 characters, so the other 500 are cut off without an error.
TEST_F(tree_view_shaped, a_long_text_is_read_up_to_the_limit) {
  tree_.set_item_text(b_, std::string(1500, 'q'));
  EXPECT_EQ(tree_.item_text(b_), std::string(1000, 'q'));
}

// ---- Bad answers ----

TEST_F(tree_view_shaped, a_text_length_of_zero_or_less_gives_the_empty_text) {
  // Only the answered length is replaced; the item's text is still "b". A length that is not
  // positive must win over whatever the buffer holds.
  for (int64_t length : {int64_t{0}, int64_t{-1}, int64_t{INT32_MIN}}) {
    dg::override_answer("DGTreeViewGetItemText", length);
    EXPECT_EQ(tree_.item_text(b_), "") << length;
  }
  // A length beyond the limit reads no further than the buffer.
  dg::override_answer("DGTreeViewGetItemText", 5000);
  EXPECT_EQ(tree_.item_text(b_), "b");
}

// Two items are selected, so two ids are asked for. An answer of 1000 is cut to 2, an answer of 1
// keeps only b, and -4 counts as none.
TEST_F(tree_view_shaped, more_selected_ids_than_asked_for_are_not_taken) {
  tree_.select_item(b_);
  tree_.select_item(c_);
  dg::override_answer("DGTreeViewGetSelItems", 1000);
  std::vector<int32_t> list;
  EXPECT_EQ(tree_.selected_items(list), 2);
  EXPECT_EQ(list, (ids{b_, c_}));
  // Fewer than asked for: only those written.
  dg::override_answer("DGTreeViewGetSelItems", 1);
  EXPECT_EQ(tree_.selected_items(list), 1);
  EXPECT_EQ(list, (ids{b_}));
  dg::override_answer("DGTreeViewGetSelItems", -4);
  EXPECT_EQ(tree_.selected_items(list), 0);
}

// A negative count ends the work before any ids are requested, which the empty call list proves.
// The old entry 7 is cleared all the same.
TEST_F(tree_view_shaped, a_negative_selection_count_lists_nothing) {
  tree_.select_item(b_);
  dg::override_answer("DGTreeViewGetSelCount", -3);
  std::vector<int32_t> list{7};
  EXPECT_EQ(tree_.selected_items(list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(items_of(calls_since_mark(), "DGTreeViewGetSelItems 1 3").empty());
}

}  // namespace
