// What the list box, tree view and pop-up calls share.
#include <cstring>

#include "hostsim/dialogs/manager.h"

namespace hostsim::dg {

const tree_item* tree_state::item(int32_t id) const {
  auto it = items.find(id);
  return it == items.end() ? nullptr : &it->second;
}

std::vector<int32_t> tree_state::in_order() const {
  std::vector<int32_t> out;
  const tree_item* root = item(0);
  if (!root) return out;
  // Depth first with an explicit stack: children pushed in reverse come out in order.
  std::vector<int32_t> stack(root->children.rbegin(), root->children.rend());
  while (!stack.empty()) {
    const int32_t id = stack.back();
    stack.pop_back();
    out.push_back(id);
    if (const tree_item* i = item(id))
      stack.insert(stack.end(), i->children.rbegin(), i->children.rend());
  }
  return out;
}

namespace detail {

item_state* item_of_type(int16_t dialog, int16_t item, int16_t type) {
  item_state* i = item_mut(dialog, item);
  return i && i->type == type ? i : nullptr;
}

int32_t copy_row_text(const std::string& text, char* buffer, int32_t size) {
  if (!buffer) return static_cast<int32_t>(text.size());
  if (size < 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int32_t>(n);
}

}  // namespace detail
}  // namespace hostsim::dg
