// The list box over the simulated dialog manager's list item (300 pixels wide).
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/app/list_box.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

using strings = std::vector<std::string>;

// Writes the records as "begin-end" pairs with a space between them, such as "0-100 100-200", so a
// whole layout can be compared as one string. No records give "".
std::string layout(const std::vector<host::list_tab_record>& tabs) {
  std::string out;
  for (const auto& t : tabs)
    out += (out.empty() ? "" : " ") + std::to_string(t.get<host::list_tab::begin>()) + "-" +
           std::to_string(t.get<host::list_tab::end>());
  return out;
}

class list_box_test : public control_test {
 protected:
  // The list as the simulated host holds it. Tests compare it with what Archi_list_box itself
  // answers, since the two keep separate state.
  const dg::list_state& host_list() const { return item(list_item).list; }
};

// ---- The column layout ----

struct layout_case {
  // One change of the counts on a list built with 2 rows. In rows and new_columns, -1 keeps the
  // present count. sent holds only the calls about columns, and layout is what the host has
  // afterwards.
  const char* name;
  int16_t columns;            // at construction
  int16_t rows, new_columns;  // then set_counts
  strings sent;               // the tab data the second step sends
  std::string layout;
};

void PrintTo(const layout_case& c, std::ostream* out) { *out << c.name; }

// Three columns on 300 pixels are 100 wide each. Going down to 2 keeps those widths, so the item
// width is not asked again; going up from 2 to 4 asks for it and shares it anew, 300 / 4 = 75
// each. With an unchanged count, -1 sends the layout again, while the same count given as a number
// sends nothing.
const layout_case layout_cases[] = {
    {"fewer columns drop the last",
     3,
     -1,
     2,
     {"DGListSetTabData 1 2 2 0-100 100-200"},
     "0-100 100-200"},
    {"more columns are laid out anew",
     2,
     -1,
     4,
     {"DGListGetItemWidth 1 2", "DGListSetTabData 1 2 4 0-75 75-150 150-225 225-300"},
     "0-75 75-150 150-225 225-300"},
    {"equal counts resend for -1",
     3,
     -1,
     -1,
     {"DGListSetTabData 1 2 3 0-100 100-200 200-300"},
     "0-100 100-200 200-300"},
    {"equal counts given as a number send nothing", 3, -1, 3, {}, "0-100 100-200 200-300"},
    {"a row count with columns -1 resends the layout",
     3,
     2,
     -1,
     {"DGListSetTabData 1 2 3 0-100 100-200 200-300"},
     "0-100 100-200 200-300"},
    {"no columns", 1, -1, 0, {"DGListSetTabData 1 2 0 "}, ""},
};

class list_box_layout : public list_box_test, public ::testing::WithParamInterface<layout_case> {};

TEST_P(list_box_layout, columns_share_the_width_and_are_sent_when_changed) {
  const layout_case& c = GetParam();
  Archi_list_box list(1, list_item, c.columns, 2);
  // Discards the calls made by the constructor, so that the next reading holds only those of
  // set_counts.
  calls_since_mark();
  list.set_counts(c.rows, c.new_columns);
  strings tab_calls;
  // set_counts may also make calls about rows. These are filtered out, so the cases state the
  // column calls alone.
  for (const auto& call : calls_since_mark())
    if (call.rfind("DGListSetTabData", 0) == 0 || call.rfind("DGListGetItemWidth", 0) == 0)
      tab_calls.push_back(call);
  EXPECT_EQ(tab_calls, c.sent);
  EXPECT_EQ(layout(host_list().tabs), c.layout);
  // The host keeps the number of columns apart from the records, and the two have to agree, also
  // when both are 0.
  EXPECT_EQ(host_list().tab_fields, static_cast<int16_t>(host_list().tabs.size()));
}

INSTANTIATE_TEST_SUITE_P(list_box, list_box_layout, ::testing::ValuesIn(layout_cases));

TEST_F(list_box_test, construction_sends_the_columns_and_the_rows) {
  Archi_list_box list(1, list_item, 3, 2);
  // The order is fixed: the width is needed to compute the columns, and the host's row count is
  // read before rows are added, one insert for each missing row.
  EXPECT_EQ(
      calls_since_mark(),
      (strings{"DGListGetItemWidth 1 2", "DGListSetTabData 1 2 3 0-100 100-200 200-300",
               "DGListGetItemCount 1 2", "DGListInsertItem 1 2 -1", "DGListInsertItem 1 2 -1"}));
  // Each record is the host's 10 bytes: begin, end, 0, 4096, 0.
  ASSERT_EQ(host_list().tabs.size(), 3u);
  const host::list_tab_record& second = host_list().tabs[1];
  // The numbers are 16 bits wide with the low byte first, so 0x00, 0x10 is 0x1000, which is 4096.
  const unsigned char expected[10] = {100, 0, 200, 0, 0, 0, 0x00, 0x10, 0, 0};
  EXPECT_EQ(std::vector<unsigned char>(second.data(), second.data() + 10),
            std::vector<unsigned char>(expected, expected + 10));
  EXPECT_EQ(host_list().rows.size(), 2u);
  // Column records are indexed from 0, unlike the columns of set_text and get_text, which count
  // from 1. Index 2 is the third and last one here, and an index outside the range gives null.
  ASSERT_NE(list.column_record(2), nullptr);
  EXPECT_EQ(list.column_record(2)->get<host::list_tab::end>(), 300);
  EXPECT_EQ(list.column_record(3), nullptr);
  EXPECT_EQ(list.column_record(-1), nullptr);
}

TEST_F(list_box_test, rows_grow_and_shrink_at_the_end) {
  Archi_list_box list(1, list_item, 1, 2);
  list.set_text("first", 1, 1);
  list.set_text("second", 2, 1);
  calls_since_mark();
  // From 2 rows to 5 takes three inserts at position -1, the end, so the existing rows keep their
  // places and texts. The later step from 5 to 1 takes four deletes, also from the end.
  list.set_counts(5, -1);
  strings rows;
  for (const auto& call : calls_since_mark())
    if (call.rfind("DGListInsertItem", 0) == 0 || call.rfind("DGListDeleteItem", 0) == 0)
      rows.push_back(call);
  EXPECT_EQ(rows, strings(3, "DGListInsertItem 1 2 -1"));
  ASSERT_EQ(host_list().rows.size(), 5u);
  // The host's rows are indexed from 0 and their texts by the column number from 1, so this is row
  // 2, column 1.
  EXPECT_EQ(host_list().rows[1].texts.at(1), "second");
  list.set_counts(1, -1);
  rows.clear();
  for (const auto& call : calls_since_mark())
    if (call.rfind("DGListDeleteItem", 0) == 0) rows.push_back(call);
  EXPECT_EQ(rows, strings(4, "DGListDeleteItem 1 2 -1"));
  ASSERT_EQ(host_list().rows.size(), 1u);
  EXPECT_EQ(host_list().rows[0].texts.at(1), "first");
}

TEST_F(list_box_test, insert_and_delete_keep_the_count_with_the_host) {
  Archi_list_box list(1, list_item, 1, 2);
  // The list's own count follows the single calls too: 2 rows become 3 here, and deleting at -1
  // brings them back to 2.
  list.insert_item(1);
  EXPECT_EQ(list.row_count(), 3);
  list.delete_item(-1);
  EXPECT_EQ(list.row_count(), 2);
  EXPECT_EQ(host_list().rows.size(), 2u);
  list.delete_item(0);
  EXPECT_EQ(list.row_count(), 1);
  EXPECT_TRUE(host_list().rows.empty());
}

// ---- The row and column check, on 3 columns and 4 rows ----

struct check_case {
  // A row and column pair with the answer check_item is expected to give for it.
  int16_t row, column;
  bool accepted;
};

void PrintTo(const check_case& c, std::ostream* out) {
  *out << "(" << c.row << ", " << c.column << ")";
}

class list_box_check : public list_box_test, public ::testing::WithParamInterface<check_case> {};

TEST_P(list_box_check, rows_and_columns_count_from_one_to_their_counts) {
  const check_case& c = GetParam();
  Archi_list_box list(1, list_item, 3, 4);
  EXPECT_EQ(list.check_item(c.row, c.column), c.accepted);
  // The text is set and read only where the check accepts.
  calls_since_mark();
  list.set_text("t", c.row, c.column);
  // Starting from "x" shows that get_text empties the string even when the check refuses the
  // position.
  std::string read = "x";
  list.get_text(read, c.row, c.column);
  const strings calls = calls_since_mark();
  // A refused position must not reach the host at all, neither for setting nor for reading.
  EXPECT_EQ(calls.empty(), !c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(read, "");
  }
}

// The refused values are 0 and one past the count, such as row 5 of 4 or column 4 of 3. Negative
// numbers are accepted for both, down to -32768 for the row.
INSTANTIATE_TEST_SUITE_P(list_box, list_box_check,
                         ::testing::Values(check_case{1, 1, true}, check_case{4, 3, true},
                                           check_case{0, 1, false}, check_case{1, 0, false},
                                           check_case{5, 1, false}, check_case{1, 4, false},
                                           check_case{-1, 1, true}, check_case{-1, -1, true},
                                           check_case{-32768, 3, true}));

// ---- Column edges, on columns 0-100 and 100-200 ----

struct edge_case {
  // One move of a column edge. index counts from 0, position is what is asked for, and answer is
  // the position really taken, or -1 when there is no such column.
  const char* name;
  bool begin;  // set_column_begin, else set_column_end
  int32_t index;
  int16_t position;
  int16_t answer;
  std::string layout;
};

void PrintTo(const edge_case& c, std::ostream* out) { *out << c.name; }

// Each column keeps a width of at least 1, and neighbours stay joined. Moving the begin of column
// 1 to -5 stops at 1, as column 0 begins at 0. Moving the end of column 0 to 250 stops at 199, as
// column 1 ends at 200, and the begin of column 1 moves along to 199.
const edge_case edge_cases[] = {
    {"a begin pushes the previous end", true, 1, 10, 10, "0-10 10-200"},
    {"a begin stops after the previous begin", true, 1, -5, 1, "0-1 1-200"},
    {"an end stops before the next end", false, 0, 250, 199, "0-199 199-200"},
    {"the first begin stops at 0", true, 0, -5, 0, "0-100 100-200"},
    {"a begin stops before its own end", true, 0, 150, 99, "99-100 100-200"},
    {"an end stops after its own begin", false, 1, 20, 101, "0-100 100-101"},
    {"the last end has no limit", false, 1, 900, 900, "0-100 100-900"},
    {"no such column", true, 2, 10, -1, "0-100 100-200"},
    {"no negative column", false, -1, 10, -1, "0-100 100-200"},
};

class list_box_edges : public list_box_test, public ::testing::WithParamInterface<edge_case> {};

TEST_P(list_box_edges, column_edges_move_within_their_neighbours) {
  const edge_case& c = GetParam();
  // Two columns on 300 pixels are 0-150 and 150-300; two moves make them 0-100 and 100-200.
  Archi_list_box list(1, list_item, 2, 0);
  // The end of column 1 goes from 300 to 200. The next line moves its begin from 150 to 100, which
  // also pulls the end of column 0 to 100.
  list.set_column_end(1, 200);
  list.set_column_begin(1, 100);
  ASSERT_EQ(layout(host_list().tabs), "0-100 100-200");
  const int16_t answer = c.begin ? list.set_column_begin(c.index, c.position)
                                 : list.set_column_end(c.index, c.position);
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(layout(host_list().tabs), c.layout);
}

INSTANTIATE_TEST_SUITE_P(list_box, list_box_edges, ::testing::ValuesIn(edge_cases));

// ---- Rows: texts, icons, selection, status and the rest ----

TEST_F(list_box_test, row_contents_reach_the_host_list) {
  Archi_list_box list(1, list_item, 2, 3);
  list.set_text("Oak", 2, 1);
  list.set_text("Pine", 2, 2);
  std::string read;
  list.get_text(read, 2, 2);
  EXPECT_EQ(read, "Pine");
  list.set_icon(12, 3, 2);
  // The argument order differs between the two setters: here it is row, column, icon, while
  // set_icon takes the icon first.
  list.set_tab_item_icon(1, 1, 13);
  int16_t icon = 0;
  list.get_icon(icon, 3, 2);
  EXPECT_EQ(icon, 12);
  // There are only 3 rows. icon still holds 12 from the read before, so the 0 below shows that a
  // refused read resets it.
  list.get_icon(icon, 4, 2);
  EXPECT_EQ(icon, 0);
  list.set_item_status(2, 5);
  EXPECT_EQ(list.get_item_status(2), 5);
  list.set_item_background(1, 65535, 0, 32768);
  list.set_item_style(3, 2);
  const auto& rows = host_list().rows;
  EXPECT_EQ(rows[1].texts.at(1), "Oak");
  EXPECT_EQ(rows[0].icons.at(1), 13);
  EXPECT_EQ(rows[0].background, (dg::colour{65535, 0, 32768}));
  EXPECT_EQ(rows[2].style, 2);
  // Icons are set without the check; the host bounds them.
  calls_since_mark();
  list.set_icon(4, 9, 1);
  EXPECT_EQ(calls_since_mark(), (strings{"DGListSetTabItemIconId 1 2 9 1 4"}));
}

TEST_F(list_box_test, selection_reads_from_the_host) {
  Archi_list_box list(1, list_item, 1, 4);
  EXPECT_EQ(list.selected_item(1), -1);
  EXPECT_EQ(list.selection_count(), 0);
  list.select_item(2);
  list.select_item(4);
  list.select_item(5);  // refused by the check
  // Row 0 adds nothing to the selection, so rows 2 and 4 remain the two selected ones.
  list.select_item(0);
  EXPECT_EQ(list.selection_count(), 2);
  EXPECT_EQ(list.selected_item(1), 2);
  // The argument is the row where the search begins, not the rank of the selected row: from 3
  // onwards the first selected row is 4.
  EXPECT_EQ(list.selected_item(3), 4);
  EXPECT_TRUE(list.is_selected(4));
  EXPECT_FALSE(list.is_selected(3));
  EXPECT_FALSE(list.is_selected(5));
  EXPECT_TRUE(host_list().rows[1].selected);
  EXPECT_FALSE(host_list().rows[2].selected);
}

TEST_F(list_box_test, user_data_is_pointer_wide_and_sign_extended) {
  Archi_list_box list(1, list_item, 1, 2);
  // The 32-bit value is widened with its sign, so the wide reading gives -1 as well and not
  // 4294967295.
  list.set_item_user_data(1, int32_t{-1});
  EXPECT_EQ(list.get_item_user_data(1), DGUserData{-1});
  EXPECT_EQ(list.get_item_user_data_32(1), -1);
  int marker = 0;
  // An address has to come back whole, which needs the full pointer width.
  list.set_item_user_data(2, reinterpret_cast<DGUserData>(&marker));
  EXPECT_EQ(list.get_item_user_data(2), reinterpret_cast<DGUserData>(&marker));
  EXPECT_EQ(host_list().rows[1].user_data, reinterpret_cast<DGUserData>(&marker));
}

TEST_F(list_box_test, clear_empties_the_host_and_the_next_counts_rebuild_both) {
  Archi_list_box list(1, list_item, 3, 2);
  list.clear();
  EXPECT_TRUE(host_list().rows.empty());
  EXPECT_EQ(host_list().tab_fields, 1);
  EXPECT_EQ(list.column_record(0), nullptr);
  // clear drops the host's rows and the column records but keeps both counts, and these are what
  // the next set_counts works from.
  EXPECT_EQ(list.row_count(), 2);
  EXPECT_EQ(list.column_count(), 3);
  // With -1 for both, the kept counts of 2 rows and 3 columns are used to build everything again.
  list.set_counts(-1, -1);
  EXPECT_EQ(layout(host_list().tabs), "0-100 100-200 200-300");
  EXPECT_EQ(host_list().tab_fields, 3);
  EXPECT_EQ(host_list().rows.size(), 2u);
}

TEST_F(list_box_test, a_copy_owns_its_own_column_records) {
  Archi_list_box list(1, list_item, 2, 1);
  // If the copy shared its records with the original, the move to 40 would show in both. The
  // original has to keep 300 / 2 = 150.
  Archi_list_box copy = list;
  EXPECT_EQ(copy.set_column_end(0, 40), 40);
  EXPECT_EQ(copy.column_record(0)->get<host::list_tab::end>(), 40);
  EXPECT_EQ(list.column_record(0)->get<host::list_tab::end>(), 150);
  EXPECT_NE(copy.column_record(0), list.column_record(0));
}

TEST_F(list_box_test, create_appends_a_list_item) {
  Archi_list_box list(1, 30, 1, 0);
  calls_since_mark();
  // create answers the number of the item that the host appended, which comes right after
  // tab_item.
  EXPECT_EQ(list.create(), tab_item + 1);
  EXPECT_EQ(calls_since_mark(), (strings{"DGAppendDialogItem 1 4 2 0 0 0 0 0"}));
  EXPECT_EQ(item(tab_item + 1).type, dg::list_box_type);
}

// ---- Bad answers ----

TEST_F(list_box_test, a_text_length_of_zero_or_less_reads_no_further) {
  Archi_list_box list(1, list_item, 1, 1);
  list.set_text("hidden", 1, 1);
  for (int64_t length : {int64_t{0}, int64_t{-3}, int64_t{INT32_MIN}}) {
    // get_text first asks for the length with a null buffer. The simulated host is made to answer
    // that query with a length no text can have, or with 0.
    dg::override_answer("DGListGetTabItemText", length);
    calls_since_mark();
    std::string read = "x";
    list.get_text(read, 1, 1);
    EXPECT_EQ(read, "");
    // Only the length query was made: no second call follows to fetch the text.
    EXPECT_EQ(calls_since_mark(), (strings{"DGListGetTabItemText 1 2 1 1 null 0"})) << length;
  }
}

TEST_F(list_box_test, a_text_length_beyond_the_text_reads_only_the_text) {
  Archi_list_box list(1, list_item, 1, 1);
  list.set_text("short", 1, 1);
  // The host claims 40 characters for a text of 5. The result must end with the text and carry no
  // padding up to 40.
  dg::override_answer("DGListGetTabItemText", 40);
  std::string read;
  list.get_text(read, 1, 1);
  EXPECT_EQ(read, "short");
}

}  // namespace
