/*
 * Wraps a host tree view: each operation passes the control's dialog and item ids to the host
 * along with a tree item id. The walks rest on related_item, going to a first child and then from
 * sibling to sibling until the host answers DG_TV_NO_ITEM. Insertions meet in insert_child, which
 * creates the item and then gives it its text and user data; the callers differ in how they choose
 * the place. The control keeps no copy of the tree, so results reflect the host's current items.
 */
#include "framework/app/tree_view.h"

#include <algorithm>
#include <cstring>

#include "framework/base/text_helpers.h"

namespace Archi_frame {
namespace {

// The host writes at most the limit and a terminator after it.
constexpr int32_t text_limit = 1000;

}  // namespace

int16_t Archi_tree_view::create() { return 0; }

int32_t Archi_tree_view::related_item(int32_t item, int16_t relation) const {
  return DGTreeViewGetItem(dialog_id(), get_item(), item, relation);
}

// The root, id 0, is not a visible item itself; its first child is the first top-level item.
int32_t Archi_tree_view::first_item() const { return related_item(0, DG_TVG_CHILD); }

int32_t Archi_tree_view::item_depth(int32_t item) const {
  int32_t depth = 0;
  for (;;) {
    // Climbs one parent at a time. For a child of a top-level item the first step raises depth to
    // 1, the second finds parent 0 and answers 2. An item with no parent, such as the root,
    // answers 0.
    const int32_t parent = related_item(item, DG_TVG_PARENT);
    if (parent == DG_TV_NO_ITEM) return depth;
    if (parent == 0) return depth + 1;
    ++depth;
    item = parent;
  }
}

std::string Archi_tree_view::item_text(int32_t item) const {
  // One byte more than the limit, for the terminator.
  char buffer[text_limit + 1] = {};
  const int32_t length = DGTreeViewGetItemText(dialog_id(), get_item(), item, buffer, text_limit);
  if (length <= 0) return {};
  // The reported length may exceed what fits, so it is capped: 1500 becomes 1000. The text also
  // ends at the first zero byte within that length.
  return std::string(buffer,
                     strnlen(buffer, static_cast<std::size_t>(std::min(length, text_limit))));
}

void Archi_tree_view::set_item_text(int32_t item, const std::string& text) {
  DGTreeViewSetItemText(dialog_id(), get_item(), item, text.c_str());
}

int16_t Archi_tree_view::item_icon(int32_t item, int16_t icon_kind) const {
  return DGTreeViewGetItemIconId(dialog_id(), get_item(), item, icon_kind);
}

void Archi_tree_view::set_item_icon(int32_t item, int16_t icon_id, int16_t icon_kind) {
  // The host takes the kind before the icon id, the reverse of this method's own order.
  DGTreeViewSetItemIconId(dialog_id(), get_item(), item, icon_kind, icon_id);
}

void Archi_tree_view::set_item_colour(int32_t item, uint16_t red, uint16_t green, uint16_t blue) {
  DGTreeViewSetItemColor(dialog_id(), get_item(), item, red, green, blue);
}

DGUserData Archi_tree_view::item_user_data(int32_t item) const {
  return DGTreeViewGetItemUserData(dialog_id(), get_item(), item);
}

int32_t Archi_tree_view::item_user_data_32(int32_t item) const {
  return static_cast<int32_t>(item_user_data(item));
}

void Archi_tree_view::set_item_user_data(int32_t item, DGUserData value) {
  DGTreeViewSetItemUserData(dialog_id(), get_item(), item, value);
}

void Archi_tree_view::set_item_user_data(int32_t item, int32_t value) {
  // The cast picks the DGUserData overload; passing the int32_t on would call this method again
  // without end. A value of -1 reads back as -1 through item_user_data_32.
  set_item_user_data(item, static_cast<DGUserData>(value));
}

int32_t Archi_tree_view::insert_child(int32_t parent, int32_t place, const std::string& text,
                                      DGUserData user_data) {
  // The place is DG_TV_FIRST, DG_TV_LAST or the id of the sibling to follow. Text and user data
  // need the new id, so they are set afterwards.
  const int32_t id = DGTreeViewInsertItem(dialog_id(), get_item(), parent, place);
  set_item_text(id, text);
  set_item_user_data(id, user_data);
  return id;
}

int32_t Archi_tree_view::insert_item(const std::string& text, DGUserData user_data) {
  return insert_child(0, DG_TV_FIRST, text, user_data);
}

int32_t Archi_tree_view::sorted_place(int32_t parent, const std::string& text) const {
  // Tracks the child to follow. With children "Ant" and "Cat", "Bee" passes "Ant", stops at "Cat"
  // and answers the id of "Ant". An equal text goes after the existing one. The children must
  // already be in order, since the walk stops at the first larger text.
  int32_t place = DG_TV_FIRST;
  for (int32_t child = related_item(parent, DG_TVG_CHILD); child != DG_TV_NO_ITEM;
       child = related_item(child, DG_TVG_NEXT)) {
    if (text < item_text(child)) return place;
    place = child;
  }
  return DG_TV_LAST;
}

int32_t Archi_tree_view::insert_item_sorted(int32_t parent, const std::string& text,
                                            DGUserData user_data) {
  // Only the comparison uses lower case; the item keeps the text as given. If no child is larger,
  // the place is the last child, or DG_TV_FIRST when the parent has none.
  const std::string key = lower_copy(text);
  int32_t place = DG_TV_FIRST;
  for (int32_t child = related_item(parent, DG_TVG_CHILD); child != DG_TV_NO_ITEM;
       child = related_item(child, DG_TVG_NEXT)) {
    if (key < lower_copy(item_text(child))) break;
    place = child;
  }
  return insert_child(parent, place, text, user_data);
}

int32_t Archi_tree_view::insert_item_at(int32_t parent, const std::string& text,
                                        DGUserData user_data, int32_t place, int16_t icon_id) {
  // 0 is the root's id and can never name a sibling, so it is free to ask for the sorted place,
  // which does regard case.
  if (place == 0) place = sorted_place(parent, text);
  const int32_t id = insert_child(parent, place, text, user_data);
  set_item_icon(id, icon_id, 0);
  return id;
}

void Archi_tree_view::delete_item(int32_t item) {
  DGTreeViewDeleteItem(dialog_id(), get_item(), item);
}

void Archi_tree_view::expand_item(int32_t item) {
  DGTreeViewExpandItem(dialog_id(), get_item(), item);
}

void Archi_tree_view::expand_subtree(int32_t item) {
  // The recursion goes as deep as the tree. Each item is expanded before its children.
  const int32_t first_child = related_item(item, DG_TVG_CHILD);
  expand_item(item);
  for (int32_t child = first_child; child != DG_TV_NO_ITEM;
       child = related_item(child, DG_TVG_NEXT))
    expand_subtree(child);
}

void Archi_tree_view::expand_all() {
  for (int32_t item = first_item(); item != DG_TV_NO_ITEM; item = related_item(item, DG_TVG_NEXT))
    expand_subtree(item);
}

void Archi_tree_view::select_item(int32_t item) {
  DGTreeViewSelectItem(dialog_id(), get_item(), item);
}

void Archi_tree_view::deselect_subtree(int32_t item) {
  // Descendants are deselected before the item itself, whether or not they were selected.
  for (int32_t child = related_item(item, DG_TVG_CHILD); child != DG_TV_NO_ITEM;
       child = related_item(child, DG_TVG_NEXT))
    deselect_subtree(child);
  DGTreeViewDeselectItem(dialog_id(), get_item(), item);
}

void Archi_tree_view::deselect_all() {
  for (int32_t item = first_item(); item != DG_TV_NO_ITEM; item = related_item(item, DG_TVG_NEXT))
    deselect_subtree(item);
}

int32_t Archi_tree_view::selection_count() const {
  return DGTreeViewGetSelCount(dialog_id(), get_item());
}

int32_t Archi_tree_view::selected_items(std::vector<int32_t>& items) const {
  items.clear();
  const int32_t count = selection_count();
  if (count <= 0) return 0;
  // Sized from the count just read, which is also passed to the host as the limit for writing.
  std::vector<int32_t> room(static_cast<std::size_t>(count), DG_TV_NO_ITEM);
  const int32_t written = DGTreeViewGetSelItems(dialog_id(), get_item(), room.data(), count);
  // The host may answer more than there was room for: only the ids asked for are taken.
  const int32_t taken = std::clamp(written, 0, count);
  items.assign(room.begin(), room.begin() + taken);
  return static_cast<int32_t>(items.size());
}

void Archi_tree_view::collect_at_depth(int32_t first, int32_t depth,
                                       std::vector<int32_t>& values) const {
  for (int32_t item = first; item != DG_TV_NO_ITEM; item = related_item(item, DG_TVG_NEXT)) {
    // Depth counts down by one per level. Asked for depth 2, the walk passes the top-level items,
    // enters each one's children with depth 1 and collects their data. A depth of 0 or less
    // collects nothing.
    if (depth >= 2) {
      const int32_t child = related_item(item, DG_TVG_CHILD);
      if (child != DG_TV_NO_ITEM) collect_at_depth(child, depth - 1, values);
    } else if (depth == 1) {
      values.push_back(item_user_data_32(item));
    }
  }
}

void Archi_tree_view::user_data_at_depth(int32_t depth, std::vector<int32_t>& values) const {
  collect_at_depth(first_item(), depth, values);
}

void Archi_tree_view::disable_redraw() { DGTreeViewDisableDraw(dialog_id(), get_item()); }
void Archi_tree_view::enable_redraw() { DGTreeViewEnableDraw(dialog_id(), get_item()); }

}  // namespace Archi_frame
