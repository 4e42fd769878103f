// How the host names what it shows in its transcript, protocol and call log.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/codes.h"

namespace hostsim {

// 'UPAC' when the four bytes are printable, else 0x55504143.
std::string fourcc_text(host::fourcc c);
// Small codes in decimal, the host's error codes in hex (0x81060068).
std::string code_text(int32_t c);

// A menu string list names the menu and its submenu first; the commands follow, counted from 1.
constexpr std::size_t menu_path_items = 2;
// Menu text without the host's menu codes ("Wall Coverings...^ES^E3" -> "Wall Coverings...").
std::string menu_text(const std::string& item);

}  // namespace hostsim
