// The drafting arc (element type 21) as the free wall coverings draw it while the user picks a
// side, and the group element (type 28) that gathers the elements of one command.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

namespace arc_element {
constexpr uint32_t type = 21;
using pen = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using centre_x = field<double, 184>;
using centre_y = field<double, 192>;
using radius = field<double, 200>;
using field_208 = field<double, 208>;  // 0 for a circular arc
using ratio = field<double, 216>;      // 1 for a circular arc
using begin_angle = field<double, 224>;
using end_angle = field<double, 232>;
using field_240 = field<uint8_t, 240>;  // a covering's own byte
// What the arc class keeps and writes besides.
constexpr std::size_t copied_size = 272;
using pen_118 = field<int16_t, 118>;
using field_128 = field<double, 128>;
constexpr std::size_t id_offset = 136;
using field_241 = field<uint8_t, 241>;  // from an arc description; apart from 240
}  // namespace arc_element

namespace group_element {
constexpr uint32_t type = 28;
}  // namespace group_element

}  // namespace host
