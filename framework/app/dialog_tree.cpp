// The tree-view operations of a dialog, the tree of product records among them. Every walk over
// tree items ends at -1 or at an item it has seen before.
#include <set>

#include "framework/app/dialog.h"
#include "framework/app/host_text.h"
#include "framework/base/text_helpers.h"
#include "framework/io/product_list.h"
#include "framework/io/product_record.h"

namespace Archi_frame {

// Reads, extends and fills the tree views of a dialog, where the host names each entry by a 32-bit
// id and links it to its parent, first child and next sibling. The sibling walks follow those
// links and remember the ids they met, so a chain that loops back still ends. tree_insert is the
// one way entries are made here, and tree_fill_products calls it for each product record it shows
// and calls itself for records that hold a list.
std::string Archi_dialog::tree_item_text(int16_t item, int32_t tree_item) {
  return read_host_text([&](char* buffer, int32_t size) {
    return DGTreeViewGetItemText(dialog_id_, item, tree_item, buffer, size);
  });
}

int16_t Archi_dialog::tree_selection(int16_t item, std::vector<int32_t>& ids) {
  // The count sizes the buffer; with nothing selected ids is left untouched.
  const int32_t asked = DGTreeViewGetSelCount(dialog_id_, item);
  if (asked <= 0) return 0;
  std::vector<int32_t> buffer(static_cast<std::size_t>(asked), 0);
  int32_t got = DGTreeViewGetSelItems(dialog_id_, item, buffer.data(), asked);
  // The host's answer is held between 0 and the buffer size, so the copy below stays inside the
  // buffer: if 3 were asked for and 5 reported, 3 are copied.
  if (got < 0) got = 0;
  if (got > asked) got = asked;
  // Appends, so ids the caller already had stay in front.
  ids.insert(ids.end(), buffer.begin(), buffer.begin() + got);
  return int16_t(got);
}

int32_t Archi_dialog::tree_related_item(int16_t item, int32_t tree_item) {
  // The relation asked for is the parent, whatever the method's name leaves open.
  return DGTreeViewGetItem(dialog_id_, item, tree_item, DG_TVG_PARENT);
}

bool Archi_dialog::tree_has_children(int16_t item, int32_t tree_item) {
  return DGTreeViewGetItem(dialog_id_, item, tree_item, DG_TVG_CHILD) > 0;
}

int32_t Archi_dialog::tree_children(int16_t item, int32_t tree_item,
                                    std::vector<int32_t>& children) {
  int32_t child = DGTreeViewGetItem(dialog_id_, item, tree_item, DG_TVG_CHILD);
  if (child == DG_TV_NO_ITEM) return 0;
  std::set<int32_t> seen;
  // The insert reports false for an id already seen, which ends a looping chain before that child
  // is added twice.
  while (child != DG_TV_NO_ITEM && seen.insert(child).second) {
    children.push_back(child);
    child = DGTreeViewGetItem(dialog_id_, item, child, DG_TVG_NEXT);
  }
  return int32_t(children.size());
}

int32_t Archi_dialog::tree_sorted_position(int16_t item, int32_t parent, const std::string& text) {
  // Tracks the sibling to insert behind. With children "Beam" and "Wall", the text "Door" passes
  // "Beam" and stops at "Wall", so the id of "Beam" is returned. This relies on the children being
  // in order already; equal texts go after the existing one.
  int32_t previous = DG_TV_FIRST;
  std::set<int32_t> seen;
  for (int32_t child = DGTreeViewGetItem(dialog_id_, item, parent, DG_TVG_CHILD);
       child != DG_TV_NO_ITEM && seen.insert(child).second;
       child = DGTreeViewGetItem(dialog_id_, item, child, DG_TVG_NEXT)) {
    // std::string orders its bytes unsigned, a prefix first.
    if (text < tree_item_text(item, child)) return previous;
    previous = child;
  }
  return DG_TV_LAST;
}

int32_t Archi_dialog::tree_insert(int16_t item, int32_t parent, const std::string& text,
                                  int16_t icon_id, int32_t position) {
  // Position 0 asks for the sorted place among the parent's children; other values go to the host
  // as they are.
  if (position == 0) position = tree_sorted_position(item, parent, text);
  const int32_t id = DGTreeViewInsertItem(dialog_id_, item, parent, position);
  DGTreeViewSetItemText(dialog_id_, item, id, text.c_str());
  DGTreeViewSetItemIconId(dialog_id_, item, id, 0, icon_id);
  // The id is returned unchecked, so a caller that builds on it has to test it, as
  // tree_fill_products does.
  return id;
}

void Archi_dialog::tree_fill_products(int16_t item, const Archi_product_list* records,
                                      bool with_names, int32_t parent, int16_t branch_icon,
                                      int16_t leaf_icon) {
  // Parent 0 marks the outermost call, which clears the tree even when there are no records to
  // show. The nested calls pass a branch above 0 and so keep what is there.
  if (parent == 0) DGTreeViewDeleteItem(dialog_id_, item, 0);
  if (!records || product_db_child_count(records) == 0) return;
  for (uint32_t index = 0; index < records->size(); ++index) {
    const Archi_product_record* record = records->at(index);
    if (!record) continue;
    // With names on, a text record "Type" of value "oak" shows as "Type - oak"; otherwise only the
    // value is shown.
    std::string row = with_names ? record->name() + " - " : std::string();
    const product_record_type type = product_db_record_type(*record);
    if (type == product_type::string) {
      std::string value;
      record->get_text(value);
      tree_insert(item, parent, row + value, leaf_icon, DG_TV_LAST);
    } else if (type == product_type::number || type == product_type::decimal) {
      double value = 0;
      record->get_number(value);
      tree_insert(item, parent, row + double_to_string_2(value), leaf_icon, DG_TV_LAST);
    } else if (type == product_type::vector) {
      // A list record becomes a branch under its bare name, with or without with_names, as it has
      // no value of its own to show. Types not handled in this chain add no row.
      const int32_t branch = tree_insert(item, parent, record->name(), branch_icon, DG_TV_LAST);
      const Archi_product_list* children = nullptr;
      // If no list is set here, children stays null and the nested call returns at once.
      record->get_vector(children);
      // A branch the host did not make (0 would clear the whole tree) takes no children.
      if (branch > 0)
        tree_fill_products(item, children, with_names, branch, branch_icon, leaf_icon);
    }
  }
}

}  // namespace Archi_frame
