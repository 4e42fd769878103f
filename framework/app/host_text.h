// Texts the host hands out in two calls (the length without a buffer, then the text into a
// buffer of that many bytes), and the host's comparison of two texts.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/text_helpers.h"
#include "host/lib/charset.h"

namespace Archi_frame {

// `read` (buffer, size) is the host call. A length of 0 or less reads no more; the buffer has a
// spare byte for a host that puts its terminator after `size` bytes, and the text ends within
// the length whatever the second call answers.
template <class Read>
std::string read_host_text(Read read) {
  const int32_t length = read(nullptr, 0);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  read(buffer.data(), length);
  return std::string(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(length)));
}

// The host's comparison of two whole texts: -1, 0 or 1. Case type 1 ignores case.
inline int32_t compare_texts(const std::string& first, const std::string& second, int32_t case_type,
                             int32_t char_code) {
  return CHCompareTexts(first.c_str(), -1, second.c_str(), -1, case_type, char_code);
}

// Of rows 1 to count read by `text_of` (row): the first the text sorts before or equals without
// case, or -1.
template <class TextOf>
int16_t sorted_row(int32_t count, const std::string& text, TextOf text_of) {
  for (int32_t row = 1; row <= count; ++row)
    if (compare_texts(text, text_of(int16_t(row)), 1, 0) <= 0) return int16_t(row);
  return -1;
}

// The first row whose text equals the text once both are lower-cased, or -1.
template <class TextOf>
int16_t row_without_case(int32_t count, const std::string& text, TextOf text_of) {
  const std::string sought = lower_copy(text);
  for (int32_t row = 1; row <= count; ++row)
    if (lower_copy(text_of(int16_t(row))) == sought) return int16_t(row);
  return -1;
}

}  // namespace Archi_frame
