// Copies of a text without its leading (trim_left), trailing (trim_right) or both (trim) blanks:
// space, tab, NUL and carriage return, and line feed only when line_feeds is true.
#pragma once
#include <string>

namespace Archi_frame {

std::string trim_left(std::string text, bool line_feeds);
std::string trim_right(std::string text, bool line_feeds);
std::string trim(std::string text, bool line_feeds);

}  // namespace Archi_frame
