/*
 * Keeps wall GUIDs in order in a host memory handle and mirrors them in a hash set for lookups.
 * The handle, the counts and the set change together, and create must succeed before anything can
 * be appended.
 */
#include "Src/coverings/wall/wall_guid_list.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace coverings {

namespace {
constexpr int64_t entry = 16;
}

bool wall_guid_list::create() {
  release();
  handle_ = BMAllocateHandle(0, 2, 0);
  return handle_ != nullptr;
}

bool wall_guid_list::append(const host::guid& g) {
  if (!handle_) return false;
  if (count_ == capacity_) {
    // Capacity runs 8, 16, 32 and so on, worked out in 64 bits so the byte size can be checked
    // before it is narrowed.
    const int64_t wanted = std::max<int64_t>(8, int64_t(capacity_) * 2);
    if (wanted * entry > std::numeric_limits<int32_t>::max()) return false;
    HostHandle grown = BMReallocHandle(handle_, int32_t(wanted * entry), 2, 0);
    if (!grown) return false;
    handle_ = grown;
    capacity_ = int32_t(wanted);
  }
  if ((int64_t(count_) + 1) * entry > int64_t(BMGetHandleSize(handle_))) return false;
  std::memcpy(*handle_ + int64_t(count_) * entry, g.bytes.data(), entry);
  ++count_;
  set_.insert(g);
  return true;
}

host::guid wall_guid_list::at(int32_t i) const {
  host::guid g{};
  // An index out of range gives an all-zero GUID, not an error.
  if (!handle_ || i < 0 || i >= count_ ||
      (int64_t(i) + 1) * entry > int64_t(BMGetHandleSize(handle_)))
    return g;
  std::memcpy(g.bytes.data(), *handle_ + int64_t(i) * entry, entry);
  return g;
}

void wall_guid_list::release() {
  if (handle_) BMKillHandle(&handle_);
  handle_ = nullptr;
  count_ = 0;
  capacity_ = 0;
  set_.clear();
}

}  // namespace coverings
