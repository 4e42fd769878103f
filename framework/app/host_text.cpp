/*
 * Widens a byte text to UTF-16, one unit per byte, ending at the first zero byte.
 */
#include "framework/app/host_text.h"

namespace Archi_frame {

std::u16string to_host_utf16(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) {
    if (c == '\0') break;
    // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9 instead of 0x00E9.
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  return wide;
}

}  // namespace Archi_frame
