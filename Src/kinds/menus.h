// The add-on's two menus, as string lists of its resources (resources/menus.res): each names the
// menu, its submenu and then the commands; a list of prompts stands beside each.
#pragma once
#include <cstdint>

namespace menus {

constexpr int16_t coverings = 32500;  // "Column Coverings...", "Roof ...", "Slab ...", "Wall ..."
constexpr int16_t coverings_prompts = 32501;
constexpr int16_t upgrade = 32502;  // "Upgrade Coverings"
constexpr int16_t upgrade_prompts = 32503;

}  // namespace menus
