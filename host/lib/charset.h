// The host's character-set services: its narrow code page (Windows-1252) and case mapping.
#pragma once
#include "host/lib/memory.h"

// UTF-16 unit of a narrow byte; every byte has one.
HOST_LIB char16_t CHAnsiToUnicode(unsigned char byte);
// Narrow byte of a UTF-16 unit; false when the code page cannot show it.
HOST_LIB bool CHUnicodeToAnsi(char16_t unit, unsigned char* byte);
// Case mapping of a narrow byte within the code page.
HOST_LIB unsigned char CHAnsiToUpper(unsigned char byte);
HOST_LIB unsigned char CHAnsiToLower(unsigned char byte);
// Compares two zero-terminated narrow texts as strcmp does (<0, 0, >0); mode 1 takes the ASCII
// letters without case, mode 0 compares byte for byte.
HOST_LIB int32_t CHCompareASCII(const char* a, const char* b, int32_t mode);

// Case mapping of a UTF-16 unit over the whole of Unicode; a unit without another case (a
// surrogate among them) is answered unchanged.
namespace HostRoot {
HOST_LIB char16_t touupper(char16_t unit);
HOST_LIB char16_t toulower(char16_t unit);
}  // namespace HostRoot

// Compares two texts of the host's code page byte by byte; a length of -1 runs to the
// terminator. Case type 1 ignores letter case (the host's case map). Answers -1, 0 or 1.
HOST_LIB int32_t CHCompareTexts(const char* first, int32_t first_length, const char* second,
                                int32_t second_length, int32_t case_type, int32_t char_code);
