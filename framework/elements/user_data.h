// The add-on's user data on an element: the host's 24-byte record (version, the platform sign
// 0x5757, flags, a handle of the data bytes). Copies share the data handle; its owner frees it.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"
#include "host/records.h"

namespace Archi_frame {

class element_user_data {
 public:
  explicit element_user_data(uint16_t version = 0);

  // Sizes the data handle (made when there is none) and copies that many bytes from the
  // source's data; false when the host gives no handle.
  bool set_data(HostHandle source, uint32_t size);
  void set_version(uint16_t version) { record_.set<host::user_data::version>(version); }
  void set_flags(uint32_t flags) { record_.set<host::user_data::flags>(flags); }
  HostHandle get_handle() const { return record_.get<host::user_data::data>(); }
  uint16_t get_version() const { return record_.get<host::user_data::version>(); }
  uint16_t get_platform() const { return record_.get<host::user_data::platform>(); }
  uint32_t get_flags() const { return record_.get<host::user_data::flags>(); }

  host::user_data_record& record() { return record_; }
  const host::user_data_record& record() const { return record_; }

 private:
  host::user_data_record record_;
};

}  // namespace Archi_frame
