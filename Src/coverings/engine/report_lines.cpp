/*
 * Fetches texts from the add-on's string lists and writes covering messages to the host's report
 * window, where an unreadable message still goes out as an empty text.
 */
#include "Src/coverings/engine/report_lines.h"

#include <array>
#include <cstring>

#include "host/forwarders.h"

namespace coverings {

bool load_resource_string(std::string& text, int16_t list, int16_t item) {
  // A resource string is at most 255 characters and its terminator.
  std::array<char, 256> buffer{};
  const int32_t previous = host_resource_module_activate();
  const bool found = host_resource_get_string(buffer.data(), list, item);
  host_resource_module_restore(previous);
  // Ends the text within the buffer even if all 256 bytes were filled.
  buffer.back() = 0;
  text = found ? std::string(buffer.data()) : std::string();
  return found;
}

void report_line(int16_t item, int32_t flag) {
  std::string text;
  load_resource_string(text, covering_messages, item);
  host_report_write(text.c_str(), flag);
}

}  // namespace coverings
