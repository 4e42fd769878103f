// The list-view operations of a dialog in the simulated dialog manager: positions, searches and
// selection by text, the pictures rows own, the image kinds, the colour names.
#include <gtest/gtest.h>

#include "host/lib/dg_list_view.h"
#include "hostsim/core/resources.h"
#include "list_view_fixture.h"

using list_view_kit::counted_image;

// Rows count from 1. list_sorted_position answers the row to insert before, or -1 to append:
// between "b" and "d", "c" gives 2 and "e" gives -1. Case is ignored and an equal text goes in
// front of its equal, so "B" gives 1.
TEST_F(list_view_fixture, list_view_positions_searches_and_selection) {
  add_rows({"b", "d"});
  EXPECT_EQ(list_texts(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(dialog_.list_count(list_), 2);
  EXPECT_EQ(dialog_.list_sorted_position(list_, "c"), 2);
  EXPECT_EQ(dialog_.list_sorted_position(list_, "e"), -1);
  EXPECT_EQ(dialog_.list_sorted_position(list_, "B"), 1) << "without case";
  EXPECT_EQ(dialog_.list_sorted_position(list_, "a"), 1);
  EXPECT_EQ(dialog_.list_find_text(list_, "D"), 2);
  EXPECT_EQ(dialog_.list_find_text(list_, "x"), -1);

  mark();
  // The two rows set the range: 0 is passed on as row 1, and 3, past the last row, as -1. The
  // recorded calls carry the dialog, the item and then the row.
  dialog_.list_select(list_, 0);
  dialog_.list_select(list_, 3);
  dialog_.list_select(list_, 2);
  EXPECT_EQ(calls_of("DGListViewSelectItem"),
            (std::vector<std::string>{"DGListViewSelectItem 1 1 1", "DGListViewSelectItem 1 1 -1",
                                      "DGListViewSelectItem 1 1 2"}));
  // Selections add up in this list. Row 1 is still reported after row 2 was selected, so both must
  // be deselected before the answer drops to 0.
  EXPECT_EQ(dialog_.list_get_selected(list_, 1), 1);
  EXPECT_EQ(dialog_.list_item_text(list_, -1), "b") << "-1 reads the selected row";
  dialog_.list_deselect(list_, 1);
  dialog_.list_deselect(list_, 2);
  EXPECT_EQ(dialog_.list_get_selected(list_, 1), 0);

  dialog_.list_select_text(list_, "d", 1);
  EXPECT_EQ(dialog_.list_get_selected(list_, 1), 2);
  // Without this, row 2 would stay selected next to whatever the following call selects.
  dialog_.list_deselect(list_, 2);
  // Selecting by text is stricter than list_find_text, which found "D" at row 2 above. Here "D"
  // matches nothing and the third argument, row 1, is taken.
  dialog_.list_select_text(list_, "D", 1);
  EXPECT_EQ(dialog_.list_get_selected(list_, 1), 1) << "exact text only, else the fallback";

  // Position -2 uses the sorted place, so "c" is inserted before "d" as row 2.
  dialog_.list_insert(list_, "c", nullptr, -2);
  EXPECT_EQ(list_texts(), (std::vector<std::string>{"b", "c", "d"})) << "-2 sorts";
}

TEST_F(list_view_fixture, list_view_rows_own_their_pictures_until_replaced_deleted_or_closed) {
  // From the insertion on, the dialog owns the picture and deletes it, so the test must not. An
  // empty row text is filled from the picture's name: "Tile.Red.bmp" gives "Tile".
  auto* first = new counted_image(std::string("Tile.Red.bmp"), std::string("X:\\P\\"));
  dialog_.list_insert(list_, "", first, -1);
  EXPECT_EQ(list_texts(), std::vector<std::string>{"Tile"}) << "the name up to its first '.'";
  EXPECT_EQ(dialog_.list_item_data(list_, 1), first);
  EXPECT_EQ(dialog_.list_pictures_held(list_), 1u);

  // The first picture is destroyed here, so its pointer must not be used afterwards. The row's
  // text is not derived again and stays "Tile", as the check after the next deletion shows.
  dialog_.list_set_item_image(list_, new counted_image(5), 1);
  EXPECT_EQ(counted_image::alive, 1) << "replacing deletes the old picture";
  dialog_.list_insert(list_, "two", new counted_image(6), -1);
  dialog_.list_insert(list_, "three", new counted_image(7), -1);
  // Three pictures are alive before this. Deleting row 2 takes its picture along and moves "three"
  // up to row 2, so the pictures held must follow their rows.
  dialog_.list_delete(list_, 2);
  EXPECT_EQ(counted_image::alive, 2);
  EXPECT_EQ(list_texts(), (std::vector<std::string>{"Tile", "three"}));
  // Row 0 deletes all rows and with them the two remaining pictures.
  dialog_.list_delete(list_, 0);
  EXPECT_EQ(counted_image::alive, 0) << "deleting all rows deletes every picture";
  EXPECT_TRUE(list_texts().empty());

  auto* refused = new counted_image(8);
  // The list is empty, so row 1 does not exist. Ownership does not pass on a refused call, and
  // without the delete below the picture would leak.
  dialog_.list_set_item_image(list_, refused, 1);
  EXPECT_EQ(dialog_.list_pictures_held(list_), 0u) << "no such row: the picture stays the caller's";
  delete refused;

  dialog_.list_insert(list_, "kept", new counted_image(9), -1);
  dialog_.list_insert(list_, "kept too", new counted_image(10), -1);
  ASSERT_EQ(counted_image::alive, 2);
  // The id is taken before the message, so that DGModelessClose does not depend on what the dialog
  // object reports once it has handled the close.
  const int16_t open = id();
  hostsim::dg::send(open, DG_MSG_CLOSE);
  EXPECT_EQ(counted_image::alive, 0) << "the close message deletes the pictures still held";
  DGModelessClose(open);
}

TEST_F(list_view_fixture, list_view_image_kinds_choose_the_host_call) {
  add_rows({"row"});
  // Pictures 4 and 12 are set by resource id and must exist in the add-on's module. Picture 2 is
  // set by its index in the shared image and needs no resource.
  for (int32_t picture : {4, 12})
    hostsim::resources::lay_picture(host().addon_resource_module(), picture);
  struct row {
    const char* what;
    bool shared;
    counted_image* picture;
    std::string call;
  };
  // The kind follows from the picture and the view: a number goes by id without a shared image;
  // with one, 2 goes by index and 4 by id. A picture without a number is drawn by its owner.
  const std::vector<row> cases = {
      {"resource", false, new counted_image(12), "DGListViewSetItemImageId 1 1 1 3 12"},
      {"within the shared image", true, new counted_image(2),
       "DGListViewSetItemImageIndex 1 1 1 2"},
      {"beyond the shared image", true, new counted_image(4), "DGListViewSetItemImageId 1 1 1 3 4"},
      {"picture", false, new counted_image(std::string(), std::string()),
       "DGListViewSetItemOwnerDrawFlag 1 1 1"}};
  for (const auto& c : cases) {
    auto& view = item(list_).list_view;
    view.shared_image = c.shared ? 99 : 0;
    view.layout_first = 3;
    mark();
    // The cases share one row, so setting a picture deletes that of the case before. The last one
    // goes with the null picture below, which brings the count to 0.
    dialog_.list_set_item_image(list_, c.picture, 1);
    std::vector<std::string> image_calls;
    // The first prefix covers both the ImageId and the ImageIndex call, so a second image call of
    // either kind would show as an extra entry.
    for (const char* p : {"DGListViewSetItemImage", "DGListViewSetItemOwnerDrawFlag"})
      for (const auto& call : calls_of(p)) image_calls.push_back(call);
    EXPECT_EQ(image_calls, std::vector<std::string>{c.call}) << c.what;
  }
  mark();
  dialog_.list_set_item_image(list_, nullptr, 1);
  EXPECT_EQ(calls_of("DGListViewSetItemUserData"),
            std::vector<std::string>{"DGListViewSetItemUserData 1 1 1 0"});
  EXPECT_TRUE(calls_of("DGListViewGetImage").empty()) << "no picture, no image call";
  EXPECT_EQ(counted_image::alive, 0);

  // A shared image as a picture's header, read at the call.
  counted_image shared{std::string(), std::string()};
  dialog_.list_set_image(list_, &shared, 4, 5);
  EXPECT_EQ(item(list_).list_view.shared_kind, 2);
  // The two numbers arrive swapped: the call passes 4 and then 5, and the host gets 5 first.
  EXPECT_EQ(item(list_).list_view.shared_first, 5) << "b before a";
  EXPECT_EQ(item(list_).list_view.shared_second, 4);
  EXPECT_EQ(item(list_).list_view.shared_bytes, 40u + 8u + 32u);
  EXPECT_TRUE(hostsim::dg::errors().empty());
}

TEST_F(list_view_fixture, list_view_colour_names_pass_red_green_blue) {
  add_rows({"row"});
  // Channels have 16 bits, so full strength is 65535. Names are matched with case, and an unknown
  // name such as "Blue" or "white" sets no colour.
  const std::vector<std::pair<std::string, std::optional<hostsim::dg::colour>>> cases = {
      {"black", hostsim::dg::colour{0, 0, 0}},
      {"red", hostsim::dg::colour{65535, 0, 0}},
      {"green", hostsim::dg::colour{0, 65535, 0}},
      {"blue", hostsim::dg::colour{0, 0, 65535}},
      {"Blue", std::nullopt},
      {"white", std::nullopt}};
  for (const auto& [name, expected] : cases) {
    // Clearing the colour first lets an empty one prove that nothing was set. Otherwise "Blue"
    // would still show the colour left by "blue".
    item(list_).list_view.rows[0].colour_.reset();
    dialog_.list_set_colour_name(list_, 1, name);
    EXPECT_EQ(item(list_).list_view.rows[0].colour_, expected) << name;
  }
}

TEST_F(list_view_fixture, list_view_text_reads_stay_in_their_buffers_and_foreign_data_stays) {
  add_rows({"alpha"});
  // The first host call asks for the text's length. With 0 there is nothing to fetch, so one
  // recorded call is expected.
  hostsim::dg::override_answer("DGListViewGetItemText", 0);
  mark();
  EXPECT_EQ(dialog_.list_item_text(list_, 1), "");
  EXPECT_EQ(calls_of("DGListViewGetItemText").size(), 1u) << "a length of 0 reads no more";
  // A negative length must end the read as well; turned into an unsigned size it would ask for a
  // huge buffer.
  hostsim::dg::override_answer("DGListViewGetItemText", -4);
  EXPECT_EQ(dialog_.list_item_text(list_, 1), "");
  // A first answer of 3: the second read copies within 3 bytes, whatever it answers.
  hostsim::dg::override_answer("DGListViewGetItemText", 3);
  // Three bytes hold two characters and the terminator, so "alpha" is cut to "al".
  EXPECT_EQ(dialog_.list_item_text(list_, 1), "al");

  int foreign = 7;
  // This is the address of a local variable, not a picture from the heap. The dialog must check
  // user data against the pictures it stored itself, since deleting this pointer would be
  // undefined behaviour.
  DGListViewSetItemUserData(id(), list_, 1, reinterpret_cast<DGUserData>(&foreign));
  EXPECT_EQ(dialog_.list_item_data(list_, 1), nullptr);
  dialog_.list_delete(list_, 0);
  EXPECT_EQ(foreign, 7) << "user data the dialog never stored is not deleted";
}
