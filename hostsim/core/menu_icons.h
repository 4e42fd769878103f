// The icons menu items name: "^<id>" among an item's codes names the add-on's icon resource of
// that id, which the host shows beside the item.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/resources.h"

namespace hostsim::menu_icons {

// The icon ids an item names, in order ("Wall Coverings...^ES^E3^32553" -> 32553).
std::vector<int32_t> named_in(const std::string& item);
// What is wrong with an icon resource as the host would show it: missing, not a bitmap file,
// or a bitmap whose pixels its bytes do not hold; nothing when it can be shown.
std::optional<std::string> fault_of(const host::resource_entry* icon);

}  // namespace hostsim::menu_icons
