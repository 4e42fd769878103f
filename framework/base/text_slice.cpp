/*
 * Cuts texts at a character or a length and forwards the remaining conversions to text_convert and
 * the charset functions. Each cut returns a new string and leaves its input unchanged.
 */
#include "framework/base/text_slice.h"

#include "framework/base/text_helpers.h"
#include "framework/base/charset.h"
#include "framework/base/text_convert.h"

namespace Archi_frame {

bool ends_with(const std::string& text, const std::string& ending, bool ignore_case) {
  // Without this test the subtraction below would wrap around for an ending longer than the text.
  if (ending.size() > text.size()) return false;
  const std::string tail = text.substr(text.size() - ending.size());
  return ignore_case ? lower_copy(tail) == lower_copy(ending) : tail == ending;
}

std::string text_before_first(const std::string& text, char c, bool exclude) {
  const auto p = text.find(c);
  if (p == std::string::npos) return text;
  return text.substr(0, exclude ? p : p + 1);
}

std::string text_before_last(const std::string& text, char c, bool exclude) {
  if (text.empty()) return {};
  // The search stops at index 0 without testing it, so p == 0 means either a c at the front or
  // none at all. The last line tells them apart when c is kept: with '/', "/a" gives "/" and "abc"
  // gives the empty text.
  std::size_t p = text.size() - 1;
  while (p > 0 && text[p] != c) --p;
  if (exclude) return text.substr(0, p);
  return text.substr(0, text[p] == c ? p + 1 : p);
}

std::string text_from_first(const std::string& text, char c, bool drop) {
  const auto p = text.find(c);
  if (p == std::string::npos) return {};
  // A c at the very end makes p + 1 equal to the size, which substr accepts and answers with an
  // empty text.
  return text.substr(drop ? p + 1 : p);
}

std::string text_tail(const std::string& text, uint32_t count) {
  return count >= text.size() ? text : text.substr(text.size() - count);
}

int32_t string_to_int(const std::string& text) { return string_to_long(text); }
std::string uint_to_string_into(uint32_t value) { return uint_to_string(value); }
std::u16string wide_from_string(const std::string& text) { return widen(text); }
std::u16string wide_from_c_string(const char* text) { return wide_from_c(text); }
std::string string_from_wide_c(const char16_t* text) { return narrow_from_c(text); }

}  // namespace Archi_frame
