// A control over a host tree view. Tree items are the host's 32-bit ids: 0 the root, -1 none;
// every walk ends at -1. Tree texts are narrow texts of the host's code page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/dialog_control.h"
#include "host/lib/dg.h"

namespace Archi_frame {

class Archi_tree_view : public Archi_control {
 public:
  Archi_tree_view(int16_t dialog_id, int16_t item_id) : Archi_control(dialog_id, item_id) {}

  // The tree view comes with the dialog: nothing is made, 0 is answered.
  int16_t create() override;

  int32_t related_item(int32_t item, int16_t relation) const;
  int32_t first_item() const;
  // 1 for a top-level item, 2 for its child ...; 0 for an item without a parent.
  int32_t item_depth(int32_t item) const;
  // Empty when the host has no text for the item.
  std::string item_text(int32_t item) const;
  void set_item_text(int32_t item, const std::string& text);
  int16_t item_icon(int32_t item, int16_t icon_kind) const;
  void set_item_icon(int32_t item, int16_t icon_id, int16_t icon_kind);
  void set_item_colour(int32_t item, uint16_t red, uint16_t green, uint16_t blue);
  DGUserData item_user_data(int32_t item) const;
  int32_t item_user_data_32(int32_t item) const;
  void set_item_user_data(int32_t item, DGUserData value);
  // Sign-extended.
  void set_item_user_data(int32_t item, int32_t value);

  // A new top-level item, placed first; answers its id.
  int32_t insert_item(const std::string& text, DGUserData user_data);
  // A new child placed among the parent's children by text, without regard to case.
  int32_t insert_item_sorted(int32_t parent, const std::string& text, DGUserData user_data);
  // The insertion place for the text among the parent's children, byte by byte with case:
  // DG_TV_FIRST, the child to follow, or DG_TV_LAST.
  int32_t sorted_place(int32_t parent, const std::string& text) const;
  // A new child at the place (0: the sorted place) with the icon of kind 0.
  int32_t insert_item_at(int32_t parent, const std::string& text, DGUserData user_data,
                         int32_t place, int16_t icon_id);
  void delete_item(int32_t item);

  void expand_item(int32_t item);
  void expand_all();
  void select_item(int32_t item);
  void deselect_all();
  int32_t selection_count() const;
  // Replaces the list with the selected ids in the host's order; answers how many.
  int32_t selected_items(std::vector<int32_t>& items) const;
  // Appends the user data of every item at the depth (1: top level), in tree order.
  void user_data_at_depth(int32_t depth, std::vector<int32_t>& values) const;

  void disable_redraw();
  void enable_redraw();

 private:
  int32_t insert_child(int32_t parent, int32_t place, const std::string& text,
                       DGUserData user_data);
  void expand_subtree(int32_t item);
  void deselect_subtree(int32_t item);
  void collect_at_depth(int32_t first, int32_t depth, std::vector<int32_t>& values) const;
};

}  // namespace Archi_frame
