// StretchDIBits in the recording device context: the call is written down with the pixel rows'
// place as an offset from the header, and the header with its colour table and the rows it
// would read must lie within one live host block.
#include <algorithm>
#include <cstdint>
#include <sstream>

#include "host/lib/windows.h"
#include "host/picture_records.h"
#include "hostsim/records/layouts.h"
#include "hostsim/system/dib_extent.h"
#include "hostsim/system/gdi.h"
#include "hostsim/core/library_call.h"
#include "hostsim/core/memory.h"

using namespace hostsim::gdi;

int32_t StretchDIBits(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t source_x,
                      int32_t source_y, int32_t source_width, int32_t source_height,
                      const void* bits, const void* info, uint32_t usage, uint32_t operation) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "StretchDIBits");
  const auto* header = static_cast<const unsigned char*>(info);
  const auto* rows = static_cast<const unsigned char*>(bits);
  std::ostringstream line;
  line << "StretchDIBits " << label(dc) << ' ' << x << ' ' << y << ' ' << width << ' ' << height
       << ' ' << source_x << ' ' << source_y << ' ' << source_width << ' ' << source_height
       << " rows=header+" << (reinterpret_cast<intptr_t>(rows) - reinterpret_cast<intptr_t>(header))
       << ' ' << usage << " 0x" << std::hex << operation;
  log_call(line.str());
  bool inside = header && rows &&
                hostsim::memory::within_live_block(header, hostsim::layout::bitmap_info::size);
  if (inside) {
    const auto [header_bytes, row_bytes] = hostsim::extent_of_dib(header, source_height);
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
