// The host's item kinds that the framework's own dialogs make at run time. The numbers are the
// host dialog manager's; the item and window operations themselves are members of Archi_dialog.
#pragma once
#include <cstdint>

#include "framework/app/dialog.h"

namespace Archi_frame::dialog_item {

constexpr int16_t push_button = 1;       // subtype 1
constexpr int16_t multi_line_text = 12;  // subtype 10
constexpr int16_t static_text = 13;
constexpr int16_t icon = 16;

}  // namespace Archi_frame::dialog_item
