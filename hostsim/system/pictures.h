// The host's picture conversion ('CPIC', utility family): a picture of a form of our own becomes
// a 24-bit DIB in a new handle in the add-on's name. The form is the text
// "SIMPIC <width> <height> <rrggbb>" (hexadecimal colour), whatever format the record names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hostsim {
class Host;
}

namespace hostsim::pictures {

// The picture form of our own.
std::string picture_form(int32_t width, int32_t height, uint32_t rgb);
// The 24-bit bitmap file the conversion makes of it, for comparison.
std::string converted(int32_t width, int32_t height, uint32_t rgb);

// From now on the conversion answers these bytes as the DIB (none: its own work again).
void answer_with(std::optional<std::string> bytes);
// From now on the conversion answers this error (0: its own work again).
void fail_with(int32_t code);
// Conversions asked since the host was made.
int32_t conversions();

void install(Host& host);

}  // namespace hostsim::pictures
