// The bytes Windows reads of a bitmap behind its information header: the header with its colour
// table (and masks), and the pixel rows. For the simulated libraries that take DIBs.
#pragma once
#include <cstdint>

#include "host/picture_records.h"
#include "hostsim/records/layouts.h"

namespace hostsim {

struct dib_extent {
  uint64_t header_bytes = 0;
  uint64_t row_bytes = 0;
};

// The information header must be readable (40 bytes) before this is asked. The row count is the
// height given (a caller's source height, or the header's own).
inline dib_extent extent_of_dib(const unsigned char* info, int64_t rows) {
  namespace bi = hostsim::layout::bitmap_info;
  const uint64_t bits = host::read<bi::bit_count>(info);
  const uint32_t compression = host::read<bi::compression>(info);
  uint64_t colours = host::read<bi::colours_used>(info);
  if (colours == 0 && bits <= 8) colours = uint64_t(1) << bits;
  const int64_t width = host::read<bi::width>(info);
  dib_extent out;
  out.header_bytes =
      uint64_t(host::read<bi::header_size>(info)) + 4 * colours +
      (compression == host::bitmap_info::bitfields ? host::bitmap_info::mask_bytes : 0);
  if (compression == host::bitmap_info::rle8 || compression == host::bitmap_info::rle4) {
    out.row_bytes = host::read<bi::size_image>(info);
  } else {
    const uint64_t stride = (uint64_t(width < 0 ? -width : width) * bits + 31) / 32 * 4;
    out.row_bytes = stride * uint64_t(rows < 0 ? -rows : rows);
  }
  return out;
}

}  // namespace hostsim
