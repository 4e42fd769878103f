// The host's interactive input records, exchanged through host_interface_call with their
// four-character codes. Each starts with the 256-byte prompt text (at most 255 characters and
// the terminator). Cursor sets are eight 32-bit cursor codes whose meaning is the host's.
#pragma once
#include <array>

#include "host/codes.h"
#include "host/record.h"

namespace host {

constexpr std::size_t prompt_size = 256;
using cursor_set = std::array<int32_t, 8>;

// 'IPOI': one point, and what was picked there.
namespace point_input {
constexpr fourcc code = 'IPOI';
constexpr std::size_t size = 448;
using flag_256 = field<uint8_t, 256>;
using flag = field<uint8_t, 257>;
using cursors = field<cursor_set, 280>;
using x = field<double, 360>;
using y = field<double, 368>;
using z = field<double, 376>;
constexpr std::size_t neig_offset = 384;  // the host_neig of what was picked, 32 bytes
}  // namespace point_input
using point_input_record = record<point_input::size>;

// 'ILIN': the end of a line from a given start.
namespace line_input {
constexpr fourcc code = 'ILIN';
constexpr std::size_t size = 416;
using flag = field<uint8_t, 257>;
using cursors = field<cursor_set, 280>;
using start_x = field<double, 336>;
using start_y = field<double, 344>;
using start_z = field<double, 352>;
using end_x = field<double, 360>;
using end_y = field<double, 368>;
using end_z = field<double, 376>;
}  // namespace line_input
using line_input_record = record<line_input::size>;

// 'IARC': the end of an arc about a given centre from a given start.
namespace arc_input {
constexpr fourcc code = 'IARC';
constexpr std::size_t size = 400;
using flag_a = field<uint8_t, 256>;
using sense = field<uint8_t, 257>;  // answered: non-zero for a clockwise arc
using flag_b = field<uint8_t, 258>;
using cursors = field<cursor_set, 264>;
using centre_x = field<double, 296>;
using centre_y = field<double, 304>;
using centre_z = field<double, 312>;
using start_x = field<double, 320>;
using start_y = field<double, 328>;
using start_z = field<double, 336>;
using end_x = field<double, 344>;
using end_y = field<double, 352>;
using end_z = field<double, 360>;
}  // namespace arc_input
using arc_input_record = record<arc_input::size>;

// 'IPOL': the rest of a polygon from a given first point. The answer is a host memory handle of
// vertex entries, each two doubles (x, y), entry 0 unused, and the host's vertex count.
namespace polygon_input {
constexpr fourcc code = 'IPOL';
constexpr std::size_t size = 424;
using field_260 = field<int32_t, 260>;
using first_x = field<double, 320>;
using first_y = field<double, 328>;
using first_z = field<double, 336>;
using vertices = field<char**, 344>;
using count = field<int32_t, 360>;
// The polyline form (mode 3): its arcs (host::arc records, the caller's to release), their
// count, and a byte that is 0 when the polyline was closed.
using arcs = field<char**, 352>;
using arc_count = field<int32_t, 364>;
using open = field<uint8_t, 412>;
constexpr int32_t polyline_mode = 3;
}  // namespace polygon_input
using polygon_input_record = record<polygon_input::size>;

}  // namespace host
