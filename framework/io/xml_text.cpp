/*
 * Tests UTF-16 text and makes trimmed, joined, converted or escaped copies of it, mostly for XML.
 * The functions share no state and leave their arguments as they were, so they can be called in
 * any order. Name checking joins surrogate pairs into code points, while the character test and
 * trimming look at one unit at a time.
 */
#include "framework/io/xml_text.h"

#include "framework/base/charset.h"
#include "framework/base/xml_escape.h"

namespace Archi_frame {
namespace {

bool trimmed_away(char16_t c, bool line_feeds) {
  return c == u' ' || c == u'\t' || c == 0 || c == u'\r' || (line_feeds && c == u'\n');
}

bool in(uint32_t c, uint32_t low, uint32_t high) { return c >= low && c <= high; }

bool is_name_start(uint32_t c) {
  // 0xD7, 0xF7 and 0x37E fall between the ranges, so the multiplication sign, the division sign
  // and the Greek question mark are refused anywhere in a name.
  return c == ':' || c == '_' || in(c, 'A', 'Z') || in(c, 'a', 'z') || in(c, 0xC0, 0xD6) ||
         in(c, 0xD8, 0xF6) || in(c, 0xF8, 0x2FF) || in(c, 0x370, 0x37D) || in(c, 0x37F, 0x1FFF) ||
         in(c, 0x200C, 0x200D) || in(c, 0x2070, 0x218F) || in(c, 0x2C00, 0x2FEF) ||
         in(c, 0x3001, 0xD7FF) || in(c, 0xF900, 0xFDCF) || in(c, 0xFDF0, 0xFFFD) ||
         in(c, 0x10000, 0xEFFFF);
}

bool is_name_char(uint32_t c) {
  return is_name_start(c) || c == '-' || c == '.' || in(c, '0', '9') || c == 0xB7 ||
         in(c, 0x300, 0x36F) || in(c, 0x203F, 0x2040);
}

}  // namespace

bool is_xml_name(const std::u16string& text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool first = i == 0;
    uint32_t c = text[i];
    // A high surrogate counts only with a low one after it: D83D DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = 0x1F600. The extra step of i skips the low half.
    if (in(c, 0xD800, 0xDBFF) && i + 1 < text.size() && in(text[i + 1], 0xDC00, 0xDFFF)) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (in(c, 0xD800, 0xDFFF)) {
      return false;
    }
    if (!(first ? is_name_start(c) : is_name_char(c))) return false;
  }
  return true;
}

std::string narrow_copy(const std::u16string& text) { return narrow(text); }

std::u16string wide_copy_of(const std::string& text) { return widen(text); }

bool is_xml_character(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD);
}

std::u16string xml_escaped(const std::u16string& text, bool full) {
  // The escape writes U+FFFD and lone surrogates as "&#65533;"; the other characters XML cannot
  // hold become U+FFFD first.
  std::u16string held = text;
  // Surrogates fail the character test too but are spared here, because replacing each half would
  // destroy valid pairs.
  for (char16_t& u : held)
    if (!is_xml_character(u) && !(u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFD;
  return xml_escape_wide(held, full);
}

// Without line_feeds a line feed stops the trim, so "a", LF, blank loses only the blank.
std::u16string trim_wide(const std::u16string& text, bool line_feeds) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && trimmed_away(text[begin], line_feeds)) ++begin;
  while (end > begin && trimmed_away(text[end - 1], line_feeds)) --end;
  return text.substr(begin, end - begin);
}

// A zero is not blank here, although trim_wide removes it.
bool is_blank_wide(const std::u16string& text) {
  for (char16_t c : text)
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
  return true;
}

std::u16string text_after_last_wide(const std::u16string& text, char16_t c, bool skip) {
  auto at = text.rfind(c);
  if (at == std::u16string::npos) return text;
  // For "a.b.xml" and a dot this gives "xml" with skip and ".xml" without.
  return text.substr(skip ? at + 1 : at);
}

std::u16string blank_run(int32_t count) {
  // A negative count cast to size_t would ask for an enormous string.
  return count > 0 ? std::u16string(std::size_t(count), u' ') : std::u16string();
}

std::u16string concat_wide(const std::u16string& text, const std::u16string& tail) {
  return text + tail;
}

std::u16string concat_wide(const std::u16string& text, const std::string& tail) {
  return text + widen(tail);
}

}  // namespace Archi_frame
