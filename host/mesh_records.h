// The record fields of a mesh (element type 10), with offsets from the start of the element
// record: its attribute fields, its ID text and the counts of its outline and level lines, whose
// arrays lie in the memo.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

namespace mesh {
constexpr uint32_t type = 10;
constexpr std::size_t copied_size = 288;  // the leading bytes the mesh keeps
using pen_1 = field<int16_t, 104>;
using pen_2 = field<int16_t, 106>;
using line_type = field<int16_t, 108>;
using fill = field<int16_t, 110>;  // a composite's index stored negative
using pen_3 = field<int16_t, 112>;
using pen_4 = field<int16_t, 114>;
using pen_5 = field<int16_t, 116>;
using material_1 = field<int16_t, 118>;
using material_2 = field<int16_t, 120>;
using material_3 = field<int16_t, 122>;
constexpr std::size_t id_offset = 152;            // 16 bytes: at most 15 characters and a zero
constexpr std::size_t counts_offset = 208;        // the outline's polygon counts
constexpr std::size_t level_counts_offset = 232;  // the level lines' counts
}  // namespace mesh

}  // namespace host
