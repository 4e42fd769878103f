/*
 * Converts between narrow Windows-1252 text, Unicode code points, UTF-8 and UTF-16, and folds and
 * compares narrow characters. Text conversions go one character at a time through a code point:
 * to_unicode and from_unicode are the two directions of the same table, and append_utf8 writes the
 * result. The exported CH functions for single characters are thin wrappers over that pair.
 * Nothing here keeps state, so the calls may come in any order.
 */
#include "hostsim/core/cp1252.h"

#include <array>

#include "host/lib/charset.h"

namespace hostsim::cp1252 {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte's high bits tell the length, and each later byte carries six bits. U+20AC takes
// the three-byte branch: 0xE2, 0x82, 0xAC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t to_unicode(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char32_t(byte);
}

// Outside 0x80..0x9F, byte and code point are equal; the rest is searched in the table, so U+20AC
// gives 0x80. U+0080 itself is in neither place and gives nothing.
std::optional<unsigned char> from_unicode(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < high.size(); ++i)
    if (high[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string to_utf8(std::string_view narrow) {
  std::string out;
  for (char c : narrow) append_utf8(out, to_unicode(static_cast<unsigned char>(c)));
  return out;
}

// One bad or unmappable character rejects the whole text; no partial result is returned. Empty
// input gives an empty text, which differs from nothing.
std::optional<std::string> from_utf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // character, such as 0x80.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    // This must precede the inner loop, which reads up to s[i + extra] without a check of its own.
    if (extra < 0 || i + extra >= s.size()) return std::nullopt;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    auto byte = from_unicode(cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate counts as half of a pair only when a low one follows: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step of i skips the low half.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    append_utf8(out, cp);
  }
  return out;
}

}  // namespace hostsim::cp1252

char16_t CHAnsiToUnicode(unsigned char byte) {
  return static_cast<char16_t>(hostsim::cp1252::to_unicode(byte));
}

// On failure the output byte is left untouched. The unit is looked up alone, so a surrogate half
// has no byte.
bool CHUnicodeToAnsi(char16_t unit, unsigned char* byte) {
  auto b = hostsim::cp1252::from_unicode(unit);
  if (!b) return false;
  *byte = *b;
  return true;
}

unsigned char CHAnsiToUpper(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 32);
  // 0xF7 is the division sign, not a letter. 0xFF is left to the switch, since subtracting 32
  // would give 0xDF, the sharp s.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 32);
  switch (b) {
    case 0x9A:
      return 0x8A;  // s caron
    case 0x9C:
      return 0x8C;  // oe
    case 0x9E:
      return 0x8E;  // z caron
    case 0xFF:
      return 0x9F;  // y diaeresis
    default:
      return b;
  }
}

unsigned char CHAnsiToLower(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  // 0xD7 is the multiplication sign, the counterpart of the exception in CHAnsiToUpper.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
  switch (b) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return b;
  }
}

int32_t CHCompareASCII(const char* a, const char* b, int32_t mode) {
  // Two nulls are equal, and a null sorts before any text, even an empty one.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  // Only A to Z fold, and only with the lowest bit of mode set; accented letters keep their case.
  auto fold = [mode](unsigned char c) -> int32_t {
    return (mode & 1) && c >= 'A' && c <= 'Z' ? c + 32 : c;
  };
  for (;; ++a, ++b) {
    const int32_t x = fold(static_cast<unsigned char>(*a));
    const int32_t y = fold(static_cast<unsigned char>(*b));
    if (x != y) return x < y ? -1 : 1;
    // Both characters are equal here, so a zero means that both texts end together. A shorter text
    // has already lost above, its terminator being the smaller value.
    if (!x) return 0;
  }
}
