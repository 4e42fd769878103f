// The simulated GDI and USER drawing services: device contexts that record every call, objects
// with handles from a counter, and text measured by one fixed rule. Nothing is painted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/lib/windows.h"
#include "host/records.h"

namespace hostsim::gdi {

// A character is this wide and a line this high, whatever the font.
constexpr int32_t char_width = 6;
constexpr int32_t line_height = 13;
// GetSysColor answers this for every index.
constexpr COLORREF system_colour = 0x00D4D0C8;

enum class kind { device_context, pen, brush, font, icon, module, resource };

// A device context as it stands: what is selected in it, and its background colour.
struct device_context {
  HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr;
  COLORREF background = 0x00FFFFFF;
};

// A fresh device context with the stock black pen, white brush and system font selected.
HDC open_dc();
// Ends a drawing: a pen or brush selected other than the one it found is a problem. The device
// context goes.
void close_dc(HDC dc);
const device_context* find_dc(HDC dc);

// The host's record for drawing a user item with the item's edges in dialog coordinates.
host::user_item_draw_record drawing_record(HDC dc, int16_t left, int16_t top, int16_t right,
                                           int16_t bottom);

// Every call as text with its arguments, handles by their labels ("dc1", "stock8", "brush1",
// "font16" ...), colours as 0x00BBGGRR.
const std::vector<std::string>& calls();
// Deleted stock objects, deleted objects still selected, unknown handles, drawings that did not
// restore their pen or brush.
const std::vector<std::string>& problems();
// Brushes made and not deleted.
std::size_t live_brushes();
// A handle's label, "null" or "unknown".
std::string label(const void* handle);

// For the other stand-ins: a handle of a kind, made once per (kind, number) when shared.
HANDLE make(kind k, int32_t number);
HANDLE shared(kind k, int32_t number);
kind kind_of(const void* handle, bool* known = nullptr);
int32_t number_of(const void* handle);
void log_call(std::string line);
void problem(std::string line);

// Forgets every object, device context, call and problem.
void reset();

}  // namespace hostsim::gdi
