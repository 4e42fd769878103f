/*
 * Converts texts between the host's code page and UTF-16 one character at a time, and changes
 * their case. The pointer and target forms all end in widen or narrow, so those two decide how a
 * NUL, a unit without a byte and a failed allocation inside the conversion come out. Narrow case
 * changes work on a copy cut at the first NUL and go byte by byte through the code page, while the
 * wide ones keep the full length and any NUL inside.
 */
#include "framework/base/charset.h"

#include <new>

#include "host/lib/charset.h"

namespace Archi_frame {
namespace {

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

unsigned char upper_byte(unsigned char b) { return CHAnsiToUpper(b); }
unsigned char lower_byte(unsigned char b) { return CHAnsiToLower(b); }

// Wide texts change case unit by unit through the host's Unicode mapping, not the code page.
char16_t upper_unit(char16_t u) { return HostRoot::touupper(u); }
char16_t lower_unit(char16_t u) { return HostRoot::toulower(u); }

// The text up to its first NUL, as the host's C-string copy gives it.
std::string c_copy(const std::string& text) { return std::string(text.c_str()); }

}  // namespace

// The code page is the host's.
char16_t ansi_to_unicode(unsigned char byte) { return CHAnsiToUnicode(byte); }

bool unicode_to_ansi(char16_t unit, unsigned char& byte) { return CHUnicodeToAnsi(unit, &byte); }

// A conversion that cannot get its memory answers the empty text.
std::u16string widen(const std::string& text) {
  try {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
      if (c == '\0') break;
      out += ansi_to_unicode(static_cast<unsigned char>(c));
    }
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::u16string& widen_to(std::u16string& target, const std::string& text) {
  // When the conversion runs out of memory, target loses its old text and ends up empty.
  target = widen(text);
  return target;
}

std::u16string wide_from_c(const char* text) { return text ? widen(text) : std::u16string(); }

std::string narrow(const std::u16string& text) {
  try {
    std::string out;
    // One unit gives at most one byte, so this reservation covers the whole result.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t u = text[i];
      if (u == 0) break;
      unsigned char b;
      if (unicode_to_ansi(u, b)) {
        out += static_cast<char>(b);
      } else {
        out += '?';
        // The low half is skipped together with its high half, so D83D DE00 gives one '?', not
        // two; a lone surrogate also gives one.
        if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) ++i;
      }
    }
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::string& narrow_to(std::string& target, const std::u16string& text) {
  target = narrow(text);
  return target;
}

std::string narrow_from_c(const char16_t* text) {
  return text ? narrow(std::u16string(text)) : std::string();
}

std::string to_upper(const std::string& text) {
  std::string out = c_copy(text);
  for (char& c : out) c = static_cast<char>(upper_byte(static_cast<unsigned char>(c)));
  return out;
}

std::string to_lower(const std::string& text) {
  std::string out = c_copy(text);
  for (char& c : out) c = static_cast<char>(lower_byte(static_cast<unsigned char>(c)));
  return out;
}

std::string capitalise(const std::string& text) {
  std::string out = c_copy(text);
  // A text that starts with NUL is empty after the copy, so there is no first letter to change.
  if (!out.empty()) out[0] = static_cast<char>(upper_byte(static_cast<unsigned char>(out[0])));
  return out;
}

std::string upper_copy(const std::string& text) { return to_upper(text); }

std::u16string to_upper_wide(const std::u16string& text) {
  std::u16string out = text;
  // One unit replaces one unit, so the length stays the same and a letter whose capital needs two
  // units cannot expand.
  for (char16_t& u : out) u = upper_unit(u);
  return out;
}

std::u16string to_lower_wide(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& u : out) u = lower_unit(u);
  return out;
}

std::u16string capitalise_wide(const std::u16string& text) {
  std::u16string out = text;
  if (!out.empty()) out[0] = upper_unit(out[0]);
  return out;
}

}  // namespace Archi_frame
