/*
 * Converts between UTF-8 and UTF-16 by way of single code points: apart from a leading ASCII run,
 * each character is decoded, checked and passed to the put overload for the output's encoding. Bad
 * input does not stop a conversion; it becomes U+FFFD and decoding goes on at the next unit or
 * byte. Both append functions keep what out already holds.
 */
#include "framework/io/utf8.h"

#include <cstdint>

namespace Archi_frame {
namespace {

constexpr char32_t replacement = 0xFFFD;

// The lead byte shows the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
// Surrogates are not filtered here, so append_utf8 replaces lone ones first.
void put(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

void put(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += char16_t(cp);
  } else {
    // U+1F600 leaves F600, whose upper ten bits 3D and lower ten bits 200 give D83D DE00.
    cp -= 0x10000;
    out += char16_t(0xD800 + (cp >> 10));
    out += char16_t(0xDC00 + (cp & 0x3FF));
  }
}

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

void append_utf8(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      put(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put(out, replacement);
    } else {
      put(out, u);
    }
  }
}

std::string utf8_from_wide(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  append_utf8(out, text);
  return out;
}

void append_wide_from_utf8(std::u16string& out, std::string_view text) {
  // Plain ASCII, most of any settings file, goes over unit for unit in one step.
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  const std::size_t at = out.size();
  out.resize(at + i);
  char16_t* to = out.data() + at;
  for (std::size_t k = 0; k < i; ++k) to[k] = char16_t(static_cast<unsigned char>(text[k]));
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    // C0 and C1 could only start overlong forms, and F5 and up would lead past U+10FFFF, so they
    // are refused like a stray continuation byte.
    int extra = b < 0x80                ? 0
                : b >= 0xC2 && b < 0xE0 ? 1
                : b >= 0xE0 && b < 0xF0 ? 2
                : b >= 0xF0 && b < 0xF5 ? 3
                                        : -1;
    // Only one byte is skipped, so a cut-off E2 82 at the end gives two U+FFFD.
    if (extra < 0 || text.size() - i <= std::size_t(extra)) {
      put(out, replacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: five, four or three bits for one, two or three
    // further bytes.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + std::size_t(k)]);
      if (!continuation(c)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0, below the least value 0x800 for three bytes, so it is replaced.
    if (!ok || cp < least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      put(out, replacement);
      ++i;
      continue;
    }
    put(out, cp);
    i += std::size_t(extra) + 1;
  }
}

std::u16string wide_from_utf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  append_wide_from_utf8(out, text);
  return out;
}

}  // namespace Archi_frame
