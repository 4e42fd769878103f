// The older covering code's texts: items of the add-on's string lists, and its trouble reports as
// lines in the host's report window.
#pragma once
#include <cstdint>
#include <string>

namespace coverings {

// The covering messages: 11 memory short, 12 a notified element without a valid covering or
// host link, 13 an element with more than two links.
constexpr int16_t covering_messages = 32510;
constexpr int16_t memory_short = 11;
constexpr int16_t link_missing = 12;
constexpr int16_t too_many_links = 13;

// Reads the item with the add-on's own resource module active; the module that was active is
// made active again. False (and an empty text) when the item cannot be read.
bool load_resource_string(std::string& text, int16_t list, int16_t item);
// One line of the covering messages in the report window, with the report flag.
void report_line(int16_t item, int32_t flag);

}  // namespace coverings
