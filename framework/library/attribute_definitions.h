// An attribute's variable-size data as the host hands it out: handles in a definition record,
// read by whole records within the handle's size and freed on every way out.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/attribute_records.h"
#include "host/lib/memory.h"
#include "host/record.h"

namespace Archi_frame {

// Frees the handles a definition record (or an extended one) holds; when the host cannot, the
// handles are freed here, so none is left behind.
void release_attribute_definitions(void* definitions);

// The first `count` records of Size bytes that the handle wholly holds.
template <std::size_t Size>
std::vector<host::record<Size>> handle_records(GSHandle handle, int64_t count) {
  std::vector<host::record<Size>> out;
  if (!handle || !*handle || count <= 0) return out;
  const int64_t held = std::max<int64_t>(BMGetHandleSize(handle), 0) / int64_t(Size);
  const int64_t n = std::min(count, held);
  out.reserve(std::size_t(n));
  BMModifyHandleState(handle, 1, 0);
  for (int64_t i = 0; i < n; ++i) out.emplace_back(*handle + i * int64_t(Size));
  BMModifyHandleState(handle, 3, 0);
  return out;
}

}  // namespace Archi_frame
