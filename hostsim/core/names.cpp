/*
 * Turns codes and menu items into short text, without any state.
 */
#include "hostsim/core/names.h"

#include <algorithm>
#include <cstdio>

namespace hostsim {

std::string fourcc_text(host::fourcc c) {
  // The highest byte comes first, so 0x55504143 reads 'UPAC'.
  char b[4] = {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
  bool printable = std::all_of(b, b + 4, [](char ch) { return ch >= 0x20 && ch < 0x7f; });
  if (printable) return "'" + std::string(b, 4) + "'";
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", c);
  return hex;
}

std::string code_text(int32_t c) {
  // From -999 to 999 in decimal; 1000 becomes 0x000003E8.
  if (c == 0 || (c > -1000 && c < 1000)) return std::to_string(c);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(c));
  return hex;
}

// Without a caret find gives npos, and the whole item is kept.
std::string menu_text(const std::string& item) { return item.substr(0, item.find('^')); }

}  // namespace hostsim
