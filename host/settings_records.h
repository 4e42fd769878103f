// Host records of the covering settings: the settings dialog of an object type ('SETD'), the
// team workspace ('WSPS') and the identifier of a built-in library part ('GLUI').
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/record.h"
#include "host/types.h"

namespace host {

// 'SETD' (interface family): the host's settings dialog of one tool, named by element type and
// variation. Answers 0 when the user accepted (the tool's defaults then hold the new settings)
// and 0x81060003 when the user cancelled.
constexpr fourcc settings_dialog_code = 'SETD';
namespace settings_dialog {
constexpr std::size_t size = 8;
using type = field<uint32_t, 0>;
using variation = field<uint32_t, 4>;
}  // namespace settings_dialog
using settings_dialog_record = record<settings_dialog::size>;

// 'WSPS' (environment family), asked with the address of the user id of the project information
// and a zeroed record: the layers of the user's workspace in a shared project, as u16 layer
// indices in a handle the caller releases with dispose_workspace_info.
constexpr fourcc workspace_code = 'WSPS';
namespace workspace_info {
constexpr std::size_t size = 192;
using layer_count = field<uint32_t, 4>;
using layers = field<handle, 48>;
}  // namespace workspace_info
using workspace_info_record = record<workspace_info::size>;

// 'GLUI' (utility family): par1 the address of a FILE resource id of the add-on's built-in
// library, par2 a 128-byte field that receives the identifier of the part that file holds.
constexpr fourcc builtin_part_id_code = 'GLUI';
constexpr std::size_t builtin_part_id_size = 128;

}  // namespace host
