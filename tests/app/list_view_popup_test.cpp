// The pop-up, push-menu and tree-view operations of a dialog in the simulated dialog manager.
#include <gtest/gtest.h>

#include <memory>

#include "framework/io/product_list.h"
#include "framework/io/product_record.h"
#include "host/lib/dg_list_view.h"
#include "list_view_fixture.h"

using namespace Archi_frame;

// Selecting and finding by text compare differently: popup_select_text strips blanks at both ends
// but keeps case, while popup_find_text ignores case. The third argument of popup_select_text is
// the row taken when nothing matches, so " beta" misses "Beta" and lands on row 3. Rows count from
// 1, and a search without a match answers -1.
TEST_F(list_view_fixture, list_view_popup_select_by_text_trims_but_keeps_case) {
  add_entries({"  Alpha ", "Beta", "gamma"});
  dialog_.popup_select_text(popup_, "Alpha", 3);
  EXPECT_EQ(dialog_.popup_get_selected(popup_), 1) << "blanks at both ends do not count";
  dialog_.popup_select_text(popup_, " beta", 3);
  EXPECT_EQ(dialog_.popup_get_selected(popup_), 3) << "case counts: the fallback";
  EXPECT_EQ(dialog_.popup_item_text(popup_, -1), "gamma") << "-1 reads the selected row";
  EXPECT_EQ(dialog_.popup_find_text(popup_, "GAMMA"), 3);
  EXPECT_EQ(dialog_.popup_find_text(popup_, "delta"), -1);

  // Position -2 asks for the sorted place, which relies on the rows being in order already.
  // "Delta" goes in as row 3 ahead of "gamma", and "zeta" finds no later row and is appended.
  dialog_.popup_insert(popup_, "Delta", -2, 0);
  dialog_.popup_insert(popup_, "zeta", -2, 0);
  EXPECT_EQ(popup_texts(), (std::vector<std::string>{"  Alpha ", "Beta", "Delta", "gamma", "zeta"}))
      << "-2 sorts without case, past the last row at the end";
}

TEST_F(list_view_fixture, list_view_popup_user_data_narrows_only_as_a_value) {
  // The value needs all 64 bits, so a cut anywhere on the way in or out shows. popup_item_data
  // must return it whole, while popup_item_value keeps the low half, 0x9ABCDEF0, which is negative
  // as an int32_t.
  const DGUserData wide = DGUserData(0x12345678'9ABCDEF0);
  dialog_.popup_insert(popup_, "one", -1, wide);
  dialog_.popup_insert(popup_, "two", -1, -5);
  EXPECT_EQ(dialog_.popup_item_data(popup_, 1), wide);
  EXPECT_EQ(dialog_.popup_item_value(popup_, 1), int32_t(0x9ABCDEF0));
  dialog_.popup_select(popup_, 2);
  // Row -1 stands for the selected row 2. Its -5 keeps its sign, because the low 32 bits of a
  // 64-bit -5 are again -5.
  EXPECT_EQ(dialog_.popup_item_value(popup_, -1), -5);
  dialog_.popup_set_icon(popup_, 2, 33);
  // Dialog rows count from 1 but the simulated entries from 0, so row 2 is entries[1].
  EXPECT_EQ(item(popup_).popup.entries[1].icon, 33);
}

TEST_F(list_view_fixture, list_view_popup_delete_all_empties_and_ends_on_a_count_that_stays) {
  add_entries({"a", "b", "c"});
  dialog_.popup_delete(popup_, 2);
  EXPECT_EQ(popup_texts(), (std::vector<std::string>{"a", "c"}));
  // Row 0 means the whole pop-up, where a positive row deletes just that one.
  dialog_.popup_delete(popup_, 0);
  EXPECT_TRUE(popup_texts().empty());

  add_entries({"a", "b"});
  // The host now claims five entries whatever is deleted. A loop that ran until the count reached
  // 0 would not end, so popup_delete has to compare the count after a deletion with the one before
  // and stop when it has not fallen.
  hostsim::dg::override_answer("DGPopUpGetItemCount", 5);
  // The mark leaves the deletions made earlier in this test out of the count below.
  mark();
  dialog_.popup_delete(popup_, 0);
  EXPECT_EQ(calls_of("DGPopUpDeleteItem").size(), 1u) << "a count that does not fall ends the loop";
}

TEST_F(list_view_fixture, list_view_popup_fonts_are_trimmed_and_charsets_keep_the_selection) {
  // The second argument names the font to select after the fill, here row 2 of the sorted names.
  // The flag decides whether fonts are listed with their charset variants.
  dialog_.popup_fill_fonts(popup_, "Courier New", false);
  EXPECT_EQ(popup_texts(), (std::vector<std::string>{"Arial", "Courier New", "Symbol"}));
  EXPECT_EQ(dialog_.popup_get_selected(popup_), 2);

  // Emptying the pop-up first makes sure that the five rows expected below stem from this fill
  // alone.
  dialog_.popup_delete(popup_, 0);
  dialog_.popup_fill_fonts(popup_, "Symbol", true);
  EXPECT_EQ(popup_texts(),
            (std::vector<std::string>{"Arial Cyrillic", "Arial Western", "Courier New Greek",
                                      "Courier New Western", "Symbol"}))
      << "with variants, trimmed";
  EXPECT_EQ(dialog_.popup_get_selected(popup_), 5);

  dialog_.popup_delete(popup_, 0);
  add_entries({"Greek", "Western"});
  dialog_.popup_select(popup_, 2);
  // The charset fill replaces the rows itself, so no popup_delete comes before it. It has to
  // remember the selected text before clearing: "Western" is looked up again among the new rows
  // and found at row 2.
  dialog_.popup_fill_charsets(popup_, "Courier New");
  EXPECT_EQ(popup_texts(), (std::vector<std::string>{"Greek", "Western"}));
  EXPECT_EQ(dialog_.popup_get_selected(popup_), 2) << "the selected text stays selected";
  dialog_.popup_fill_charsets(popup_, "Arial");
  EXPECT_EQ(popup_texts(), (std::vector<std::string>{"Cyrillic", "Western"}));
  EXPECT_EQ(dialog_.popup_get_selected(popup_), 2);
  // Row 1 is "Cyrillic" at this point, which "Courier New" does not offer, so the lookup after the
  // refill fails and row 1 is taken.
  dialog_.popup_select(popup_, 1);
  dialog_.popup_fill_charsets(popup_, "Courier New");
  EXPECT_EQ(dialog_.popup_get_selected(popup_), 1) << "not offered: the first row";
}

TEST_F(list_view_fixture, push_menu_selects_only_rows_it_has) {
  item(menu_).push_menu.entries = {"One", "Two"};
  mark();
  // With two entries the valid rows are 1 and 2. Zero, one past the end and a negative row must be
  // stopped in the dialog, before the host is called.
  for (int16_t row : {0, 3, -1}) dialog_.push_menu_select(menu_, row);
  EXPECT_TRUE(calls_of("DGPushMenuSelectItem").empty());
  dialog_.push_menu_select(menu_, 2);
  EXPECT_EQ(dialog_.push_menu_get_selected(menu_), 2);
  EXPECT_TRUE(hostsim::dg::errors().empty());
}

// ---- Trees ----

namespace {

// Builds tree items through the host calls directly, so a test's starting order does not depend on
// the sorting it checks. The new item goes last under the parent, and its id serves later as an
// expected place or as a parent.
int32_t add_child(int16_t dialog, int16_t tree, int32_t parent, const char* text) {
  const int32_t id = DGTreeViewInsertItem(dialog, tree, parent, DG_TV_LAST);
  DGTreeViewSetItemText(dialog, tree, id, text);
  return id;
}

}  // namespace

TEST_F(list_view_fixture, list_view_tree_sorted_positions_and_children) {
  EXPECT_EQ(dialog_.tree_sorted_position(tree_, 0, "m"), DG_TV_LAST) << "no children";
  const int32_t b = add_child(id(), tree_, 0, "b");
  const int32_t d = add_child(id(), tree_, 0, "d");
  const int32_t f = add_child(id(), tree_, 0, "f");
  // The answer is the child to insert behind, or one of the two host constants for the ends. An
  // equal text goes behind its equal, so "d" gives d. "B" comes before "b", so case counts here,
  // and "\xe9" comes last, which needs bytes compared as unsigned values.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"a", DG_TV_FIRST}, {"c", b},          {"d", d},           {"dd", d},
      {"e", d},           {"g", DG_TV_LAST}, {"B", DG_TV_FIRST}, {"\xe9", DG_TV_LAST}};
  for (const auto& [text, place] : cases)
    EXPECT_EQ(dialog_.tree_sorted_position(tree_, 0, text), place) << text;

  const int32_t inserted = dialog_.tree_insert(tree_, 0, "c", 7, 0);
  EXPECT_EQ(tree_lines(), (std::vector<std::string>{"b", "c", "d", "f"}));
  EXPECT_EQ(item(tree_).tree.item(inserted)->icons.at(0), 7);
  // The 99 shows that tree_children appends to the caller's vector. The answer 5 is the vector's
  // new size, 99 included, whereas an item without children answers 0.
  std::vector<int32_t> children{99};
  EXPECT_EQ(dialog_.tree_children(tree_, 0, children), 5);
  EXPECT_EQ(children, (std::vector<int32_t>{99, b, inserted, d, f}));
  EXPECT_EQ(dialog_.tree_children(tree_, b, children), 0);
  EXPECT_TRUE(dialog_.tree_has_children(tree_, 0));
  EXPECT_FALSE(dialog_.tree_has_children(tree_, b));
  EXPECT_EQ(dialog_.tree_related_item(tree_, b), 0);
  EXPECT_EQ(dialog_.tree_item_text(tree_, d), "d");
}

TEST_F(list_view_fixture, list_view_tree_walks_end_on_a_looping_chain_and_selections_are_cut) {
  add_child(id(), tree_, 0, "a");
  add_child(id(), tree_, 0, "b");
  // Item 1 becomes its own next sibling, so a walk that waits for the end of the chain would run
  // forever. The children are listed once and the walk stops.
  hostsim::dg::override_answer("DGTreeViewGetItem", 1);  // every relation answers item 1
  std::vector<int32_t> children;
  EXPECT_EQ(dialog_.tree_children(tree_, 0, children), 1);
  EXPECT_EQ(dialog_.tree_sorted_position(tree_, 0, "z"), DG_TV_LAST) << "the walk ends";

  std::vector<int32_t> ids;
  hostsim::dg::override_answer("DGTreeViewGetSelCount", 2);
  // The host reports 9 ids for a buffer asked for 2; trusting that answer would read past its end.
  hostsim::dg::override_answer("DGTreeViewGetSelItems", 9);
  EXPECT_EQ(dialog_.tree_selection(tree_, ids), 2) << "more selected ids than asked are cut";
  EXPECT_EQ(ids.size(), 2u);
  hostsim::dg::override_answer("DGTreeViewGetSelCount", -3);
  EXPECT_EQ(dialog_.tree_selection(tree_, ids), 0) << "a negative count lists nothing";
  // The two ids from the call before are still there: a negative count neither adds to the vector
  // nor clears it.
  EXPECT_EQ(ids.size(), 2u);
}

TEST_F(list_view_fixture, list_view_tree_fill_products_with_and_without_names) {
  auto children = std::make_unique<Archi_product_list>();
  const Archi_product_record depth("Depth", 0.3, "", "", false, false, "m", "", "", false);
  children->merge(&depth);
  Archi_product_list records;
  const Archi_product_record colour("Colour", std::string("Red"), "", "", false, false,
                                    product_type::string, false);
  const Archi_product_record width("Width", 2.5, "", "", false, false, "m", "", "", false);
  const Archi_product_record count("Count", int32_t(3), "", "", false, false, "", "", "", false);
  const Archi_product_record size("Size", std::move(children), "", "", false, false, false);
  records.merge(&colour);
  records.merge(&width);
  records.merge(&size);
  records.merge(&count);
  // Records of these three kinds leave no line in the tree, which is why the expected lines below
  // lack any "Kind" text.
  for (product_record_type t : {product_type::product, product_type::complex, product_type::list}) {
    const Archi_product_record ignored("Kind " + std::to_string(t), std::string("x"), "", "", false,
                                       false, t, false);
    records.merge(&ignored);
  }

  // The flag puts names before values, 0 is the parent, and 1 and 2 are the icons for branches and
  // leaves. Lines follow the order of merging, not the alphabet.
  dialog_.tree_fill_products(tree_, &records, true, 0, 1, 2);
  EXPECT_EQ(tree_lines(), (std::vector<std::string>{"Colour - Red", "Width - 2.5", "Size",
                                                    "  Depth - 0.3", "Count - 3"}));
  const auto& t = item(tree_).tree;
  EXPECT_EQ(t.item(t.in_order()[2])->icons.at(0), 1) << "a branch";
  EXPECT_EQ(t.item(t.in_order()[3])->icons.at(0), 2) << "a leaf";

  dialog_.tree_fill_products(tree_, &records, false, 0, 1, 2);
  // Without names a leaf shows its value alone. "Size" holds a list and has no value to show, so
  // the branch keeps its name.
  EXPECT_EQ(tree_lines(), (std::vector<std::string>{"Red", "2.5", "Size", "  0.3", "3"}))
      << "parent 0 clears first";

  // The id is read after the refill, since the items of the first fill are gone. Five lines
  // already there and five added below this item make the 10.
  const int32_t under = t.in_order()[0];
  dialog_.tree_fill_products(tree_, &records, false, under, 1, 2);
  EXPECT_EQ(tree_lines().size(), 10u) << "under an item nothing is cleared";
  // A null list still clears the tree when the parent is 0, and then adds nothing.
  dialog_.tree_fill_products(tree_, nullptr, false, 0, 1, 2);
  EXPECT_TRUE(tree_lines().empty());
}
