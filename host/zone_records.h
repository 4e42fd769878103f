// Record fields of zones (element type 17), hotspots (24), cameras (26) and groups (28), offsets
// from the start of the element record. A camera's and a group's fields are the host's own: their
// classes keep the leading bytes whole.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

namespace zone {
constexpr uint32_t type = 17;
constexpr std::size_t copied_size = 592;
using pen = field<int16_t, 104>;
using category = field<int16_t, 106>;  // a zone category (attribute type 9)
constexpr std::size_t id_offset = 112;
using library_index = field<uint32_t, 480>;  // the zone stamp
constexpr std::size_t counts_offset = 488;   // the outline's polygon counts
static_assert(counts_offset + 24 <= copied_size);
}  // namespace zone

namespace hotspot {
constexpr uint32_t type = 24;
constexpr std::size_t copied_size = 144;
using pen = field<int16_t, 104>;
using x = field<double, 112>;
using y = field<double, 120>;
}  // namespace hotspot

namespace camera {
constexpr uint32_t type = 26;
constexpr std::size_t copied_size = 408;
}  // namespace camera

namespace group {
constexpr uint32_t type = 28;
constexpr std::size_t copied_size = 232;
}  // namespace group

}  // namespace host
