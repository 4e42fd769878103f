#include "framework/app/charset.h"

#include <array>
#include <new>

namespace Archi_frame {
namespace {

// Bytes 0x80..0x9F. The five bytes the code page leaves undefined map to the control characters
// of the same value, so every byte survives a round trip.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

unsigned char upper_byte(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 32);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 32);
  switch (b) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return b;
  }
}

unsigned char lower_byte(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
  switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return b;
  }
}

// A wide unit changes case when it is a letter of the code page's repertoire.
char16_t upper_unit(char16_t u) {
  unsigned char b;
  if (!unicode_to_ansi(u, b)) return u;
  return ansi_to_unicode(upper_byte(b));
}

char16_t lower_unit(char16_t u) {
  unsigned char b;
  if (!unicode_to_ansi(u, b)) return u;
  return ansi_to_unicode(lower_byte(b));
}

// The text up to its first NUL, as the host's C-string copy gives it.
std::string c_copy(const std::string& text) { return std::string(text.c_str()); }

}  // namespace

char16_t ansi_to_unicode(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? high_controls[byte - 0x80] : char16_t(byte);
}

bool unicode_to_ansi(char16_t unit, unsigned char& byte) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
    byte = static_cast<unsigned char>(unit);
    return true;
  }
  for (std::size_t i = 0; i < high_controls.size(); ++i) {
    if (high_controls[i] == unit) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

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
  target = widen(text);
  return target;
}

std::u16string wide_from_c(const char* text) { return text ? widen(text) : std::u16string(); }

std::string narrow(const std::u16string& text) {
  try {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t u = text[i];
      if (u == 0) break;
      unsigned char b;
      if (unicode_to_ansi(u, b)) {
        out += static_cast<char>(b);
      } else {
        out += '?';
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
  if (!out.empty()) out[0] = static_cast<char>(upper_byte(static_cast<unsigned char>(out[0])));
  return out;
}

std::string upper_copy(const std::string& text) { return to_upper(text); }

std::u16string to_upper_wide(const std::u16string& text) {
  std::u16string out = text;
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
