// Escaping of text for XML: the replacing style turns the five reserved characters into
// entities; the single-pass style writes "&amp;" always, the other four only for markup, and
// every character outside ASCII as a numeric character reference.
#pragma once
#include <string>

namespace Archi_frame {

std::string xml_replace_reserved(const std::string& text);
std::u16string xml_replace_reserved_wide(const std::u16string& text);

// A narrow byte is referenced by its character in the code page (0x80 gives "&#8364;"); a wide
// surrogate pair by the code point it forms; a lone surrogate becomes "&#65533;".
std::string xml_escape(const std::string& text, bool markup);
std::u16string xml_escape_wide(const std::u16string& text, bool markup);

}  // namespace Archi_frame
