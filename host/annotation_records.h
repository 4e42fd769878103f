// Record fields of texts, labels and the four dimensions, with offsets from the start of the
// element record, and the text description a text can be built from. Fields whose meaning is the
// host's own are named by their offset.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

// A text block (element type 15).
namespace text {
constexpr uint32_t type = 15;
constexpr std::size_t copied_size = 272;
using pen = field<int16_t, 104>;
using at_106 = field<uint16_t, 106>;
using font = field<int16_t, 108>;
using anchor = field<uint32_t, 112>;  // 0 to 8, row by row from the top left
using at_116 = field<uint32_t, 116>;
using at_120 = field<double, 120>;  // the box height again
using angle = field<double, 136>;
using anchor_x = field<double, 184>;
using anchor_y = field<double, 192>;
using width = field<double, 200>;   // millimetres on paper
using height = field<double, 208>;  // millimetres on paper
using at_216 = field<unsigned char, 216>;
using at_220 = field<uint32_t, 220>;
}  // namespace text

// What a text is built from.
namespace text_description {
constexpr std::size_t size = 80;
using font = field<uint16_t, 22>;
using at_24 = field<uint16_t, 24>;
using anchor = field<uint32_t, 28>;
using at_32 = field<uint32_t, 32>;
using anchor_x = field<double, 40>;
using anchor_y = field<double, 48>;
using height = field<double, 56>;
using width = field<double, 64>;
using angle = field<double, 72>;
}  // namespace text_description
using text_description_record = record<text_description::size>;

// A label (element type 16): a text label or a symbol label (a placed library part).
namespace label {
constexpr uint32_t type = 16;
constexpr std::size_t copied_size = 544;
constexpr uint32_t symbol_kind = 'SYMB';
constexpr uint32_t text_kind_code = 'TEXT';
using pen = field<int16_t, 104>;
using font = field<int16_t, 108>;
using symbol_flag = field<unsigned char, 123>;
using symbol_value = field<double, 128>;
using library_index = field<uint32_t, 264>;
using kind = field<uint32_t, 328>;
using setting_336 = field<uint32_t, 336>;
using text_kind = field<uint32_t, 340>;  // of a text label: 0 keeps the text in the memo
using font_index = field<int16_t, 362>;
using setting_364 = field<int16_t, 364>;
using setting_368 = field<double, 368>;
using pen_2 = field<int16_t, 384>;
using setting_386 = field<int16_t, 386>;
using setting_388 = field<unsigned char, 388>;
using setting_389 = field<unsigned char, 389>;
using setting_390 = field<unsigned char, 390>;
using setting_392 = field<uint32_t, 392>;
using pen_1 = field<int16_t, 398>;
using setting_400 = field<double, 400>;
using parent_type = field<uint32_t, 440>;
using parent_guid = field<host::guid, 448>;
using first_x = field<double, 464>;
using first_y = field<double, 472>;
using second_x = field<double, 480>;
using second_y = field<double, 488>;
using third_x = field<double, 496>;
using third_y = field<double, 504>;
}  // namespace label

// A linear dimension chain (element type 11), its points in the memo.
namespace dimension {
constexpr uint32_t type = 11;
constexpr std::size_t copied_size = 584;
using pen_1 = field<int16_t, 104>;
using point_code = field<uint32_t, 124>;  // copied to 264 of every new point
using point_value = field<double, 128>;   // copied to 256 of every new point
using pen_3 = field<int16_t, 136>;
using font = field<int16_t, 140>;
using pen_2 = field<int16_t, 318>;
using point_count = field<uint32_t, 472>;
}  // namespace dimension

// Radial (12), level (13) and angle (14) dimensions.
namespace radial_dimension {
constexpr uint32_t type = 12;
constexpr std::size_t copied_size = 488;
using pen_1 = field<int16_t, 104>;
using pen_2 = field<int16_t, 134>;
using pen_3 = field<int16_t, 176>;
}  // namespace radial_dimension
namespace level_dimension {
constexpr uint32_t type = 13;
constexpr std::size_t copied_size = 576;
using pen_1 = field<int16_t, 104>;
using pen_2 = field<int16_t, 160>;
}  // namespace level_dimension
namespace angle_dimension {
constexpr uint32_t type = 14;
constexpr std::size_t copied_size = 752;
using pen_1 = field<int16_t, 104>;
using pen_2 = field<int16_t, 134>;
using pen_3 = field<int16_t, 176>;
}  // namespace angle_dimension

}  // namespace host
