// One library part as the host describes it.
#pragma once
#include <cstdint>
#include <string>

#include "host/codes.h"
#include "host/library_records.h"
#include "host/lib/memory.h"
#include "host/types.h"

namespace Archi_frame {

class Archi_libpart_definition : public host::host_allocated {
 public:
  Archi_libpart_definition() = default;
  explicit Archi_libpart_definition(const host::libpart_record& record) : record_(record) {}
  virtual ~Archi_libpart_definition() = default;

  uint32_t type_code() const { return record_.get<host::libpart::type_code>(); }
  std::u16string file_name() const;
  // The host's file location of the part; the host owns it.
  const void* file_location() const { return record_.get<host::libpart::location>(); }

  // The data of one section of the part, or null when the part has none of that kind. Section
  // data are not read from the host yet.
  host::handle section(host::fourcc type, int16_t sub_id) const;

 private:
  host::libpart_record record_;
};

}  // namespace Archi_frame
