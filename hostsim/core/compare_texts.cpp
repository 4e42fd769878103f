// The host's comparison of two narrow texts: byte order of the code page, case folded by the
// host's own case map for case type 1. Like the other table lookups of the character set it
// takes no faults.
#include <algorithm>
#include <string_view>

#include "host/lib/charset.h"

namespace {

std::string_view text_of(const char* text, int32_t length) {
  if (!text) return {};
  if (length < 0) return std::string_view(text);
  return std::string_view(text, static_cast<std::size_t>(length));
}

}  // namespace

int32_t CHCompareTexts(const char* first, int32_t first_length, const char* second,
                       int32_t second_length, int32_t case_type, int32_t) {
  const std::string_view a = text_of(first, first_length);
  const std::string_view b = text_of(second, second_length);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (case_type == 1) {
      x = CHAnsiToLower(x);
      y = CHAnsiToLower(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
