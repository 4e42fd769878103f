// Pictures as the dialog manager and the picture conversion take them: the picture record with a
// format and a memory handle, and the Windows bitmap file a DIB picture's handle holds.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/record.h"
#include "host/types.h"

namespace host {

namespace picture {
constexpr std::size_t size = 16;
using format = field<int32_t, 0>;
using data = field<handle, 8>;
}  // namespace picture
using picture_record = record<picture::size>;

namespace picture_format {
constexpr int32_t none = 0, dib = 1, gif = 2, tiff = 3, jpeg = 4, pict = 5;
}  // namespace picture_format

// The 14-byte file header in front of a DIB.
namespace bitmap_file {
constexpr std::size_t size = 14;
constexpr uint16_t signature = 0x4D42;  // "BM"
using type = field<uint16_t, 0>;
using file_size = field<uint32_t, 2>;
using reserved1 = field<uint16_t, 6>;
using reserved2 = field<uint16_t, 8>;
using bits_offset = field<uint32_t, 10>;
}  // namespace bitmap_file

// The bitmap information header, offsets from its own start.
namespace bitmap_info {
constexpr std::size_t size = 40;
using header_size = field<uint32_t, 0>;
using width = field<int32_t, 4>;
using height = field<int32_t, 8>;  // negative: rows top down
using planes = field<uint16_t, 12>;
using bit_count = field<uint16_t, 14>;
using compression = field<uint32_t, 16>;
using size_image = field<uint32_t, 20>;
using colours_used = field<uint32_t, 32>;
constexpr uint32_t rgb = 0, rle8 = 1, rle4 = 2, bitfields = 3;
constexpr std::size_t mask_bytes = 12;  // the three colour masks of bitfields
}  // namespace bitmap_info

// StretchDIBits's colour use and raster operation as the images pass them.
constexpr uint32_t dib_rgb_colors = 0;
constexpr uint32_t srccopy = 0xCC0020;

}  // namespace host
