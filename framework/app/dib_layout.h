// Where the parts of a Windows bitmap file lie, read only after every header field it rests on
// is known to lie within the bytes. Picture files and picture parts come with projects and
// libraries, so their headers are outside input.
#pragma once
#include <cstdint>
#include <optional>

namespace Archi_frame {

struct Dib_layout {
  int32_t width = 0;
  int32_t height = 0;       // the row count: the height of a top-down picture too
  int64_t bits_offset = 0;  // of the pixel rows, from the information header
  int64_t colours = 0;      // entries of the colour table
};

// The layout of the bitmap file held in the first `size` bytes, or none when they do not hold a
// whole picture the drawing can take: "BM", an information header of at least 40 bytes,
// one plane, a width and height from 1 to 32767, and, by compression, the colour table, the
// masks and the pixel rows (or the compressed data) within the bytes.
std::optional<Dib_layout> dib_layout(const unsigned char* data, int64_t size);

}  // namespace Archi_frame
