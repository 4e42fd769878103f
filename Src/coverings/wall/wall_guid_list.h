// An ordered list of wall GUIDs in a host memory handle (16 bytes an entry, as the host's lists
// hold them) with a hash set beside it, so asking whether a wall is listed scans nothing. The
// handle grows geometrically.
#pragma once
#include <cstdint>

#include "framework/base/guid_set.h"
#include "host/lib/memory.h"
#include "host/record.h"

namespace coverings {

class wall_guid_list {
 public:
  wall_guid_list() = default;
  wall_guid_list(const wall_guid_list&) = delete;
  wall_guid_list& operator=(const wall_guid_list&) = delete;

  // A new empty handle in place of any held; false when the host refuses.
  bool create();
  bool exists() const { return handle_ != nullptr; }
  // Appends the GUID; false, the list as it was, when the handle cannot grow.
  bool append(const host::guid& g);
  // Whether the GUID is one of the listed ones (guid_in_list over all of them).
  bool contains(const host::guid& g) const { return set_.count(g) != 0; }
  int32_t count() const { return count_; }
  // Entry i, 0 .. count - 1.
  host::guid at(int32_t i) const;
  HostHandle handle() const { return handle_; }
  // Frees the handle; the list is empty.
  void release();

 private:
  HostHandle handle_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  guid_set set_;
};

}  // namespace coverings
