// Host error codes and four-character codes shared by the add-on and the simulated host.
#pragma once
#include <cstdint>

namespace host {

// The host's codes are 32-bit signed values written in hex.
constexpr int32_t code(uint32_t v) { return static_cast<int32_t>(v); }

constexpr int32_t no_error = 0;
constexpr int32_t err_generic = code(0x81060001);      // not initialised / general failure
constexpr int32_t err_cancel = code(0x81060003);       // the user cancelled
constexpr int32_t err_memory_full = code(0x8106000a);  // host memory exhausted
constexpr int32_t err_bad_parameter = code(0x81060068);
constexpr int32_t err_not_editable = code(0x810600cf);
constexpr int32_t err_deleted = code(0x8106012e);
constexpr int32_t err_hidden_layer = code(0x81060130);
constexpr int32_t err_filtered = code(0x81060132);
constexpr int32_t err_no_operation = code(0x81060387);  // the host lacks the operation
constexpr int32_t err_invalid_location =
    code(0x81060385);  // the add-on's own file location is not valid

// A four-character code is a multi-character constant ('ROTZ'); in records it is stored as the
// constant's four bytes in memory order.
using fourcc = uint32_t;

}  // namespace host
