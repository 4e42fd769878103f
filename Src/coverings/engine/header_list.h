// A one-entry list of element headers, the form the host takes deletions in.
#pragma once
#include <cstdint>
#include <cstring>

#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace coverings {

class header_list {
 public:
  header_list() : handle_(BMAllocateHandle(int32_t(host::element_header::size), 2, 0)) {}
  ~header_list() {
    if (handle_) BMKillHandle(&handle_);
  }
  header_list(const header_list&) = delete;
  header_list& operator=(const header_list&) = delete;
  bool ok() const { return handle_ != nullptr; }
  // Deletes the element the header names; only on a list that is ok().
  int32_t remove(const void* header) {
    std::memcpy(*handle_, header, host::element_header::size);
    return host_element_delete(handle_, 1);
  }

 private:
  HostHandle handle_;
};

}  // namespace coverings
