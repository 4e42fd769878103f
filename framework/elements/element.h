// One host element: a copy of its host header and the database it was read through.
#pragma once
#include <cstdint>

#include "host/records.h"

namespace Archi_frame {

class Archi_drawing;

class Archi_element {
 public:
  Archi_element(const host::element_header_record& header, Archi_drawing* drawing)
      : header_(header), drawing_(drawing) {}
  virtual ~Archi_element() = default;

  host::guid get_guid() const { return header_.get<host::element_header::guid>(); }
  uint32_t get_type() const {
    return static_cast<uint32_t>(header_.get<host::element_header::type>());
  }
  Archi_drawing* drawing() const { return drawing_; }

 private:
  host::element_header_record header_;
  Archi_drawing* drawing_;  // not owned
};

}  // namespace Archi_frame
