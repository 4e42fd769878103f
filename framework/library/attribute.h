// One host attribute (a pen, layer, line type, fill, composite structure ...) as the element
// classes see it: its type and index, and the sign its index carries in an element record.
#pragma once
#include <cstdint>

#include "host/attribute_records.h"

namespace Archi_frame {

namespace attribute_type {
constexpr uint32_t pen = 1, layer = 2, line_type = 3, fill = 4, composite = 5, material = 6,
                   city = 7, layer_combination = 8, zone_category = 9, font = 10;
}  // namespace attribute_type

class Archi_attribute {
 public:
  // An all-zero header carrying the type.
  explicit Archi_attribute(uint32_t type) { header_.set<host::attribute_header::type>(type); }
  Archi_attribute(const Archi_attribute&) = default;
  Archi_attribute& operator=(const Archi_attribute&) = default;
  virtual ~Archi_attribute() = default;

  uint32_t type() const { return header_.get<host::attribute_header::type>(); }
  bool is_type(uint32_t type) const { return this->type() == type; }
  int16_t index() const { return header_.get<host::attribute_header::index>(); }
  void set_index(uint16_t index) {
    header_.set<host::attribute_header::index>(static_cast<int16_t>(index));
  }

  // An element record holds index x sign: a composite structure answers -1, so that one field
  // holds a fill when positive and a composite when negative.
  virtual int16_t index_sign() const { return 1; }

 private:
  host::attribute_header_record header_;
};

}  // namespace Archi_frame
