// Narrow texts are bytes in the host's ANSI code page (Windows-1252), wide texts UTF-16.
// Conversion between them and the case changes use the code page's own table.
#pragma once
#include <string>

namespace Archi_frame {

// One byte of the code page as UTF-16, and back (false when the unit has no byte).
char16_t ansi_to_unicode(unsigned char byte);
bool unicode_to_ansi(char16_t unit, unsigned char& byte);

// Both stop at the first NUL; a wide unit without a byte becomes '?', as does a surrogate pair.
std::u16string widen(const std::string& text);
std::u16string& widen_to(std::u16string& target, const std::string& text);
std::u16string wide_from_c(const char* text);
std::string narrow(const std::u16string& text);
std::string& narrow_to(std::string& target, const std::u16string& text);
std::string narrow_from_c(const char16_t* text);

// Case changes of narrow texts stop at an embedded NUL, as the host's copy does.
std::string to_upper(const std::string& text);
std::string to_lower(const std::string& text);
std::string capitalise(const std::string& text);
std::string upper_copy(const std::string& text);
std::u16string to_upper_wide(const std::u16string& text);
std::u16string to_lower_wide(const std::u16string& text);
std::u16string capitalise_wide(const std::u16string& text);

}  // namespace Archi_frame
