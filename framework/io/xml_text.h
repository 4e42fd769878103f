// Text operations the XML writer and the settings files share.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

// The framework's 8-bit and UTF-16 conversions.
std::string narrow_copy(const std::u16string& text);
std::u16string wide_copy_of(const std::string& text);

// Escaped for XML: "&" always, the double quote, "'", "<" and ">" in full mode, and every
// character from 128 up as a decimal reference. A character XML cannot hold (a control below 32
// other than tab, LF and CR; U+FFFE, U+FFFF; a lone surrogate) is written as "&#65533;", so a
// written file always reads again.
std::u16string xml_escaped(const std::u16string& text, bool full);
// Whether a UTF-16 unit standing alone is a character of XML 1.0.
bool is_xml_character(uint32_t code);
// Whether the text is a name of XML 1.0 (an element or attribute name).
bool is_xml_name(const std::u16string& text);

// Without blanks, tabs, zeros and carriage returns at both ends (and line feeds when asked).
std::u16string trim_wide(const std::u16string& text, bool line_feeds);
// Only blanks, tabs, carriage returns and line feeds (true for the empty text).
bool is_blank_wide(const std::u16string& text);
// The part after the last c (with the c unless skip); the whole text without a c.
std::u16string text_after_last_wide(const std::u16string& text, char16_t c, bool skip);
std::u16string blank_run(int32_t count);
std::u16string concat_wide(const std::u16string& text, const std::u16string& tail);
std::u16string concat_wide(const std::u16string& text, const std::string& tail);

}  // namespace Archi_frame
