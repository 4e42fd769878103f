// The host's narrow code page, Windows-1252, from a table of our own.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hostsim::cp1252 {

// Unicode code point of a byte. The five bytes the code page leaves undefined map to the C1
// control of the same value, so every byte round-trips.
char32_t to_unicode(unsigned char byte);
// Byte of a code point, or nothing when the code page cannot show it.
std::optional<unsigned char> from_unicode(char32_t cp);

// Narrow host text to UTF-8.
std::string to_utf8(std::string_view narrow);
// UTF-8 to narrow host text; nothing when the input is not UTF-8 or holds a character the code
// page cannot show.
std::optional<std::string> from_utf8(std::string_view utf8);
// UTF-16 to UTF-8 (unpaired surrogates become U+FFFD).
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace hostsim::cp1252
