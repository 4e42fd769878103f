// UTF-8, the form of XML files, to and from the UTF-16 of the texts in memory.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Archi_frame {

// A lone surrogate becomes U+FFFD.
std::string utf8_from_wide(std::u16string_view text);
void append_utf8(std::string& out, std::u16string_view text);
// A byte sequence that is not UTF-8 becomes U+FFFD, one per byte that cannot start a character.
std::u16string wide_from_utf8(std::string_view text);
void append_wide_from_utf8(std::u16string& out, std::string_view text);
// The same into out, which has room for text.size() units (no character takes more units than
// bytes); the number of units written.
std::size_t wide_units_from_utf8(std::string_view text, char16_t* out);

}  // namespace Archi_frame
