// Texts the host hands out in two calls (the length without a buffer, then the text into a
// buffer of that many bytes), and the host's comparison of two texts.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

}  // namespace Archi_frame
