// Tree views: 32-bit item ids from a counter, never reused; 0 is the root, -1 none. Deleting an
// item deletes its subtree, deleting the root clears the tree.
#include <algorithm>
#include <optional>

#include "host/lib/dg.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/library_call.h"

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

namespace {

// The tree of a tree-view item, with its root made on first use.
tree_state* tree_of(int16_t dialog, int16_t item) {
  // A null here means no tree view at that dialog and item; node and user_item pass it on as a
  // missing item, so the functions built on them need no check of their own.
  item_state* i = item_of_type(dialog, item, tree_view_type);
  if (!i) return nullptr;
  // The root must exist before a first insert under parent 0 can find its parent. Testing with
  // count leaves a root that already has children as it is.
  if (!i->tree.items.count(0)) i->tree.items[0].id = 0;
  return &i->tree;
}

// A null tree and an unknown id both answer null, so callers can pass tree_of's result straight in
// and test once.
tree_item* node(tree_state* t, int32_t id) {
  if (!t) return nullptr;
  auto it = t->items.find(id);
  return it == t->items.end() ? nullptr : &it->second;
}

// An item below the root, else null.
tree_item* user_item(int16_t dialog, int16_t item, int32_t id) {
  // Refusing id 0 keeps the root out of every function that reads or changes an item's text, icon,
  // colour, user data or flags. Functions that must accept the root, such as insert, call node
  // directly.
  return id == 0 ? nullptr : node(tree_of(dialog, item), id);
}

// Uses its own work list in place of recursion, so a deep tree costs no call stack. It does not
// touch the parent's child list: the caller has to unlink id itself. With 5 holding 6 and 7, it
// erases 5, then 7, then 6.
void erase_subtree(tree_state& t, int32_t id) {
  std::vector<int32_t> work{id};
  while (!work.empty()) {
    const int32_t next = work.back();
    work.pop_back();
    auto it = t.items.find(next);
    if (it == t.items.end()) continue;
    // The child ids are copied out before the erase, which destroys the list they come from.
    work.insert(work.end(), it->second.children.begin(), it->second.children.end());
    t.items.erase(it);
  }
}

}  // namespace

int32_t DGTreeViewGetItem(int16_t dialog, int16_t item, int32_t tree_item_id, int16_t relation) {
  auto call = dg_call("DGTreeViewGetItem", dialog, item, tree_item_id, relation);
  // A failed call answers 0 rather than DG_TV_NO_ITEM, and returns before the tree is looked at.
  if (call.failed()) return 0;
  tree_state* t = tree_of(dialog, item);
  const tree_item* i = node(t, tree_item_id);
  // Stands as the answer for an unknown id, an item without children, a last sibling, the next of
  // the root and a relation not handled below.
  int32_t found = DG_TV_NO_ITEM;
  if (i) {
    if (relation == DG_TVG_PARENT) {
      found = i->parent;
    } else if (relation == DG_TVG_CHILD) {
      if (!i->children.empty()) found = i->children.front();
    } else if (relation == DG_TVG_NEXT && i->id != 0) {
      // The parent is used without a null check. That holds because an insert needs an existing
      // parent and a delete takes the whole subtree, so an item below the root has its parent in
      // the map.
      const auto& siblings = node(t, i->parent)->children;
      auto it = std::find(siblings.begin(), siblings.end(), i->id);
      // Testing for the end first keeps it + 1 valid. With siblings 3, 5, 8 the next of 5 is 8,
      // and 8 has none.
      if (it != siblings.end() && it + 1 != siblings.end()) found = *(it + 1);
    }
  }
  return answered("DGTreeViewGetItem", found);
}

// Inserts under parent, which may be the root, at the front, at the end or right after the sibling
// whose id is place. An unknown parent, or a place that is not a child of that parent, inserts
// nothing and answers DG_TV_NO_ITEM.
int32_t DGTreeViewInsertItem(int16_t dialog, int16_t item, int32_t parent, int32_t place) {
  auto call = dg_call("DGTreeViewInsertItem", dialog, item, parent, place);
  if (call.failed()) return 0;
  tree_state* t = tree_of(dialog, item);
  tree_item* p = node(t, parent);
  int32_t id = DG_TV_NO_ITEM;
  if (p) {
    std::vector<int32_t>& children = p->children;
    // Stays empty when place names no position, which is different from index 0, the front.
    std::optional<std::size_t> at;
    if (place == DG_TV_FIRST)
      at = 0;
    else if (place == DG_TV_LAST)
      at = children.size();
    else if (auto it = std::find(children.begin(), children.end(), place); it != children.end())
      at = static_cast<std::size_t>(it - children.begin()) + 1;
    if (at) {
      // The id is drawn only once the position is known, so a refused insert uses none up. With
      // children 4, 7 and place 4 the index is 0 + 1, and a new id 9 gives 4, 9, 7.
      id = t->next_id++;
      children.insert(children.begin() + static_cast<std::ptrdiff_t>(*at), id);
      // The map gains its entry after the child list is updated, so the reference into the parent
      // is no longer needed when the map changes.
      tree_item& n = t->items[id];
      n.id = id;
      n.parent = parent;
    }
  }
  return answered("DGTreeViewInsertItem", id);
}

void DGTreeViewDeleteItem(int16_t dialog, int16_t item, int32_t tree_item_id) {
  // The calls without a result pass no_failure and go on without asking failed().
  auto call =
      dg_call(library_call::no_failure{}, "DGTreeViewDeleteItem", dialog, item, tree_item_id);
  tree_state* t = tree_of(dialog, item);
  tree_item* i = node(t, tree_item_id);
  if (!i) return;
  if (tree_item_id == 0) {
    // erase_subtree leaves the root's own child list alone, so the list is cleared afterwards. The
    // root entry stays, ready for new items.
    for (int32_t child : std::vector<int32_t>(i->children)) erase_subtree(*t, child);
    i->children.clear();
    return;
  }
  auto& siblings = node(t, i->parent)->children;
  // Unlinking comes before the erase, because i, which names the parent, dies with the subtree.
  // Without it DGTreeViewGetItem would still answer the deleted id as a child or sibling.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), tree_item_id), siblings.end());
  erase_subtree(*t, tree_item_id);
}

int32_t DGTreeViewGetItemText(int16_t dialog, int16_t item, int32_t tree_item_id, char* buffer,
                              int32_t size) {
  auto call = dg_call("DGTreeViewGetItemText", dialog, item, tree_item_id,
                      static_cast<const void*>(buffer), size);
  if (call.failed()) return 0;
  // For a text of four characters a null buffer answers 5, for an empty text 1; a missing item or
  // the root answers 0 either way.
  const tree_item* i = user_item(dialog, item, tree_item_id);
  // Without a buffer the length counts the terminator.
  const int32_t own = !i       ? 0
                      : buffer ? copy_row_text(i->text, buffer, size)
                               : static_cast<int32_t>(i->text.size() + 1);
  return answered("DGTreeViewGetItemText", own);
}

void DGTreeViewSetItemText(int16_t dialog, int16_t item, int32_t tree_item_id, const char* text) {
  auto call = dg_call(library_call::no_failure{}, "DGTreeViewSetItemText", dialog, item,
                      tree_item_id, text);
  // A null text clears the item's text.
  if (tree_item* i = user_item(dialog, item, tree_item_id)) i->text = text ? text : "";
}

int16_t DGTreeViewGetItemIconId(int16_t dialog, int16_t item, int32_t tree_item_id, int16_t kind) {
  auto call = dg_call("DGTreeViewGetItemIconId", dialog, item, tree_item_id, kind);
  if (call.failed()) return 0;
  // An item without an icon of this kind answers 0, the same as a missing item. The lookup uses
  // find, so reading adds no entry.
  int16_t icon = 0;
  if (const tree_item* i = user_item(dialog, item, tree_item_id))
    if (auto it = i->icons.find(kind); it != i->icons.end()) icon = it->second;
  return answered("DGTreeViewGetItemIconId", icon);
}

void DGTreeViewSetItemIconId(int16_t dialog, int16_t item, int32_t tree_item_id, int16_t kind,
                             int16_t icon) {
  auto call = dg_call(library_call::no_failure{}, "DGTreeViewSetItemIconId", dialog, item,
                      tree_item_id, kind, icon);
  // Each kind has one icon; setting it again replaces the earlier one.
  if (tree_item* i = user_item(dialog, item, tree_item_id)) i->icons[kind] = icon;
}

void DGTreeViewSetItemColor(int16_t dialog, int16_t item, int32_t tree_item_id, uint16_t red,
                            uint16_t green, uint16_t blue) {
  auto call = dg_call(library_call::no_failure{}, "DGTreeViewSetItemColor", dialog, item,
                      tree_item_id, red, green, blue);
  if (tree_item* i = user_item(dialog, item, tree_item_id)) i->colour_ = colour{red, green, blue};
}

DGUserData DGTreeViewGetItemUserData(int16_t dialog, int16_t item, int32_t tree_item_id) {
  auto call = dg_call("DGTreeViewGetItemUserData", dialog, item, tree_item_id);
  if (call.failed()) return 0;
  const tree_item* i = user_item(dialog, item, tree_item_id);
  // A missing item and an item holding 0 answer alike.
  return answered("DGTreeViewGetItemUserData", i ? i->user_data : DGUserData{0});
}

void DGTreeViewSetItemUserData(int16_t dialog, int16_t item, int32_t tree_item_id,
                               DGUserData value) {
  auto call = dg_call(library_call::no_failure{}, "DGTreeViewSetItemUserData", dialog, item,
                      tree_item_id, value);
  if (tree_item* i = user_item(dialog, item, tree_item_id)) i->user_data = value;
}

void DGTreeViewExpandItem(int16_t dialog, int16_t item, int32_t tree_item_id) {
  auto call =
      dg_call(library_call::no_failure{}, "DGTreeViewExpandItem", dialog, item, tree_item_id);
  if (tree_item* i = user_item(dialog, item, tree_item_id)) i->expanded = true;
}

void DGTreeViewSelectItem(int16_t dialog, int16_t item, int32_t tree_item_id) {
  auto call =
      dg_call(library_call::no_failure{}, "DGTreeViewSelectItem", dialog, item, tree_item_id);
  // Other items keep their flag, so several can be selected at once; DGTreeViewDeselectItem clears
  // them one by one.
  if (tree_item* i = user_item(dialog, item, tree_item_id)) i->selected = true;
}

void DGTreeViewDeselectItem(int16_t dialog, int16_t item, int32_t tree_item_id) {
  auto call =
      dg_call(library_call::no_failure{}, "DGTreeViewDeselectItem", dialog, item, tree_item_id);
  if (tree_item* i = user_item(dialog, item, tree_item_id)) i->selected = false;
}

namespace {

// Collects the selected ids in the order in_order gives, not the order in which they were
// selected. Both the count and the list come from here, so they agree as long as the tree is
// unchanged between the calls.
std::vector<int32_t> selection(int16_t dialog, int16_t item) {
  std::vector<int32_t> out;
  if (const tree_state* t = tree_of(dialog, item))
    for (int32_t id : t->in_order())
      if (t->item(id)->selected) out.push_back(id);
  return out;
}

}  // namespace

int32_t DGTreeViewGetSelCount(int16_t dialog, int16_t item) {
  auto call = dg_call("DGTreeViewGetSelCount", dialog, item);
  if (call.failed()) return 0;
  return answered("DGTreeViewGetSelCount", static_cast<int32_t>(selection(dialog, item).size()));
}

int32_t DGTreeViewGetSelItems(int16_t dialog, int16_t item, int32_t* ids, int32_t count) {
  auto call = dg_call("DGTreeViewGetSelItems", dialog, item, static_cast<const void*>(ids), count);
  if (call.failed()) return 0;
  const std::vector<int32_t> selected = selection(dialog, item);
  // The sign is tested before the cast, since a negative count would become a huge size. With five
  // items selected and a count of 3, the first three are copied and 3 is answered; a null ids
  // gives 0, so nothing is written through it.
  const std::size_t n =
      ids && count > 0 ? std::min(selected.size(), static_cast<std::size_t>(count)) : 0;
  std::copy_n(selected.begin(), n, ids);
  return answered("DGTreeViewGetSelItems", static_cast<int32_t>(n));
}

void DGTreeViewDisableDraw(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGTreeViewDisableDraw", dialog, item);
  if (tree_state* t = tree_of(dialog, item)) t->draw_disabled = true;
}

void DGTreeViewEnableDraw(int16_t dialog, int16_t item) {
  auto call = dg_call(library_call::no_failure{}, "DGTreeViewEnableDraw", dialog, item);
  if (tree_state* t = tree_of(dialog, item)) t->draw_disabled = false;
}
