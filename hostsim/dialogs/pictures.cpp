/*
 * Measures pictures only after checking their addresses against the live memory blocks, so a bad
 * address becomes a noted error and an empty result. One function follows a stored handle, the
 * other starts at a bitmap header.
 */
#include "hostsim/dialogs/pictures.h"

#include <cstring>
#include <string>

#include "host/lib/memory.h"
#include "host/picture_records.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/records/layouts.h"
#include "hostsim/system/dib_extent.h"
#include "hostsim/core/memory.h"

namespace hostsim::dg::detail {

std::optional<uint64_t> picture_at_place(const char* call, intptr_t place) {
  const auto* at = reinterpret_cast<const void*>(place);
  if (!memory::within_live_block(at, sizeof(HostHandle))) {
    error(std::string(call) + ": the picture's place lies in no live block");
    return std::nullopt;
  }
  HostHandle handle = nullptr;
  std::memcpy(&handle, at, sizeof handle);
  const auto size = memory::live_handle_size(handle);
  // The handle is dereferenced only once a size was found for it.
  if (!size || !memory::within_live_block(*handle, *size)) {
    error(std::string(call) + ": the picture's handle is not live");
    return std::nullopt;
  }
  return size;
}

std::optional<uint64_t> picture_at_header(const char* call, intptr_t header) {
  namespace bi = hostsim::layout::bitmap_info;
  const auto* info = reinterpret_cast<const unsigned char*>(header);
  // The fixed header is checked first because the extent is computed from its fields. With 1064
  // header bytes and 4096 row bytes, the second check then needs 5160 live bytes.
  if (!memory::within_live_block(info, bi::size)) {
    error(std::string(call) + ": the picture's header lies in no live block");
    return std::nullopt;
  }
  const dib_extent extent = extent_of_dib(info, host::read<bi::height>(info));
  const uint64_t bytes = extent.header_bytes + extent.row_bytes;
  if (!memory::within_live_block(info, bytes)) {
    error(std::string(call) + ": the picture's rows lie past its block");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace hostsim::dg::detail
