// StretchDIBits in the recording device context: the call is written down with the pixel rows'
// place as an offset from the header, and the header with its colour table and the rows it
// would read must lie within one live host block.
#include <algorithm>
#include <cstdint>
#include <sstream>

#include "host/lib/windows.h"
#include "host/picture_records.h"
#include "hostsim/gdi.h"
#include "hostsim/library_call.h"
#include "hostsim/memory.h"

using namespace hostsim::gdi;

namespace {

// The bytes Windows reads of the header and of the rows, or false when the header itself does
// not lie within one live block.
bool read_extent(const unsigned char* info, int32_t source_height, uint64_t& header_bytes,
                 uint64_t& row_bytes) {
  namespace bi = host::bitmap_info;
  if (!hostsim::memory::within_live_block(info, bi::size)) return false;
  const uint64_t size = host::read<bi::header_size>(info);
  const uint32_t bits = host::read<bi::bit_count>(info);
  const uint32_t compression = host::read<bi::compression>(info);
  uint64_t colours = host::read<bi::colours_used>(info);
  if (colours == 0 && bits <= 8) colours = uint64_t(1) << bits;
  header_bytes = size + 4 * colours + (compression == bi::bitfields ? bi::mask_bytes : 0);
  const int64_t width = host::read<bi::width>(info);
  if (compression == bi::rle8 || compression == bi::rle4) {
    row_bytes = host::read<bi::size_image>(info);
  } else {
    const uint64_t stride = uint64_t((width < 0 ? -width : width) * bits + 31) / 32 * 4;
    row_bytes = stride * uint64_t(source_height < 0 ? -int64_t(source_height) : source_height);
  }
  return true;
}

}  // namespace

int32_t StretchDIBits(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t source_x,
                      int32_t source_y, int32_t source_width, int32_t source_height,
                      const void* bits, const void* info, uint32_t usage, uint32_t operation) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "StretchDIBits");
  const auto* header = static_cast<const unsigned char*>(info);
  const auto* rows = static_cast<const unsigned char*>(bits);
  std::ostringstream line;
  line << "StretchDIBits " << label(dc) << ' ' << x << ' ' << y << ' ' << width << ' ' << height
       << ' ' << source_x << ' ' << source_y << ' ' << source_width << ' ' << source_height
       << " rows=header+" << (rows - header) << ' ' << usage << " 0x" << std::hex << operation;
  log_call(line.str());
  uint64_t header_bytes = 0, row_bytes = 0;
  bool inside = header && rows && read_extent(header, source_height, header_bytes, row_bytes);
  if (inside) {
    const auto begin =
        std::min(reinterpret_cast<uintptr_t>(header), reinterpret_cast<uintptr_t>(rows));
    const auto end = std::max(reinterpret_cast<uintptr_t>(header) + header_bytes,
                              reinterpret_cast<uintptr_t>(rows) + row_bytes);
    inside = hostsim::memory::within_live_block(reinterpret_cast<const void*>(begin), end - begin);
  }
  if (!inside) {
    problem("StretchDIBits reads outside a live block");
    return 0;
  }
  return source_height;
}
