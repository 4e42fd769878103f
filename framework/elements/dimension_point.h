// One point of an element as the host names it for dimensions and the neig-to-coordinate query
// answers it: a byte copy of the host's dimension-point record.
#pragma once
#include <cstring>

#include "host/drafting_records.h"
#include "host/geometry_records.h"

namespace Archi_frame {

class Archi_dimension_point {
 public:
  Archi_dimension_point() = default;
  explicit Archi_dimension_point(const host::dimension_point_record& record) : record_(record) {}
  Archi_dimension_point(const Archi_dimension_point&) = default;
  Archi_dimension_point& operator=(const Archi_dimension_point& other) {
    if (this != &other) record_ = other.record_;
    return *this;
  }
  virtual ~Archi_dimension_point() = default;

  // The coordinate at offset 40, read and written in place.
  host_coord& position() {
    return *reinterpret_cast<host_coord*>(record_.data() + host::dimension_point::position_offset);
  }
  const host::dimension_point_record& record() const { return record_; }

 private:
  host::dimension_point_record record_;
};

}  // namespace Archi_frame
