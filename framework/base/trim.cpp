/*
 * Both trims take the text by value and shorten that copy, sharing one test for what counts as
 * blank.
 */
#include "framework/base/trim.h"

#include <utility>

namespace Archi_frame {
namespace {

bool is_blank(char c, bool line_feeds) {
  return c == ' ' || c == '\t' || c == '\0' || c == '\r' || (line_feeds && c == '\n');
}

}  // namespace

std::string trim_left(std::string text, bool line_feeds) {
  std::size_t n = 0;
  while (n < text.size() && is_blank(text[n], line_feeds)) ++n;
  text.erase(0, n);
  return text;
}

// Stops at the first character that is not blank: without line_feeds, "a\r\n" stays whole because
// the '\n' shields the '\r'.
std::string trim_right(std::string text, bool line_feeds) {
  while (!text.empty() && is_blank(text.back(), line_feeds)) text.pop_back();
  return text;
}

std::string trim(std::string text, bool line_feeds) {
  return trim_right(trim_left(std::move(text), line_feeds), line_feeds);
}

}  // namespace Archi_frame
