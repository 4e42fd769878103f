// A host file object (IOFileMake) owned from the moment the host makes it and disposed of on
// every way out; the disposal, which also closes an open file, cannot throw (host/quiet_call.h).
#pragma once
#include <cstdint>

#include "host/lib/files.h"
#include "host/quiet_call.h"
#include "host/records.h"

namespace Archi_frame {

class file_object {
 public:
  file_object(const host::file_location_record& location, int32_t not_found) {
    answer_ = IOFileMake(location.data(), not_found, &file_);
    made_ = answer_ == host::no_error;
  }
  file_object(const file_object&) = delete;
  file_object& operator=(const file_object&) = delete;
  ~file_object() { dispose(); }

  bool made() const { return made_; }
  // The host's answer to the making.
  int32_t answer() const { return answer_; }
  int32_t get() const { return file_; }
  void dispose() noexcept {
    if (!made_) return;
    made_ = false;
    host::release_quietly([this] { IOFileDispose(file_); });
  }

 private:
  int32_t file_ = 0;
  int32_t answer_ = host::no_error;
  bool made_ = false;
};

}  // namespace Archi_frame
