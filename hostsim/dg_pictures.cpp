/*
 * Measures a picture that a caller names by an integer address, which is either the place of a
 * handle or a bitmap header with its rows behind it. Both paths check that memory is live before
 * reading it, then return the picture's byte count. A failed check logs an error under the
 * caller's name and returns no value.
 */
#include "hostsim/dg_pictures.h"

#include <cstring>
#include <string>

#include "host/lib/memory.h"
#include "host/picture_records.h"
#include "hostsim/dg_manager.h"
#include "hostsim/memory.h"

namespace hostsim::dg::detail {

std::optional<uint64_t> picture_at_place(const char* call, intptr_t place) {
  const auto* at = reinterpret_cast<const void*>(place);
  if (!memory::within_live_block(at, sizeof(GSHandle))) {
    error(std::string(call) + ": the picture's place lies in no live block");
    return std::nullopt;
  }
  GSHandle handle = nullptr;
  std::memcpy(&handle, at, sizeof handle);
  const auto size = memory::live_handle_size(handle);
  // The size test comes first because dereferencing the handle is only sound once it is known to
  // be live.
  if (!size || !memory::within_live_block(*handle, *size)) {
    error(std::string(call) + ": the picture's handle is not live");
    return std::nullopt;
  }
  return size;
}

std::optional<uint64_t> picture_at_header(const char* call, intptr_t header) {
  namespace bi = host::bitmap_info;
  const auto* info = reinterpret_cast<const unsigned char*>(header);
  if (!memory::within_live_block(info, bi::size)) {
    error(std::string(call) + ": the picture's header lies in no live block");
    return std::nullopt;
  }
  const uint64_t bits = host::read<bi::bit_count>(info);
  const uint32_t compression = host::read<bi::compression>(info);
  uint64_t colours = host::read<bi::colours_used>(info);
  // A zero colour count at 8 bits or fewer means a full table: 8 bits give 256 entries, so 1024
  // bytes.
  if (colours == 0 && bits <= 8) colours = uint64_t(1) << bits;
  const int64_t width = host::read<bi::width>(info);
  const int64_t height = host::read<bi::height>(info);
  // A negative height marks rows stored top-down; only its magnitude counts here.
  const uint64_t rows = uint64_t(height < 0 ? -height : height);
  // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
  // bytes.
  const uint64_t stride = (uint64_t(width < 0 ? -width : width) * bits + 31) / 32 * 4;
  uint64_t bytes = uint64_t(host::read<bi::header_size>(info)) + 4 * colours +
                   (compression == bi::bitfields ? bi::mask_bytes : 0);
  // Run-length rows have no fixed stride, so their size comes from the header.
  bytes += (compression == bi::rle8 || compression == bi::rle4) ? host::read<bi::size_image>(info)
                                                                : stride * rows;
  if (!memory::within_live_block(info, bytes)) {
    error(std::string(call) + ": the picture's rows lie past its block");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace hostsim::dg::detail
