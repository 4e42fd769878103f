// A material: its colour and the path of its texture file.
#pragma once
#include <cstdint>
#include <string>

#include "framework/library/attribute_kind.h"

namespace Archi_frame {

class Archi_material final : public Archi_attribute_kind<Archi_material, attribute_type::material,
                                                         host::attribute::own_part::material> {
 public:
  // A new material: own part zero but its record's type.
  Archi_material();
  using Archi_attribute_kind::Archi_attribute_kind;

  // The path of the texture's host file location; empty without a location or when the host
  // cannot make a path of it.
  std::string texture_path() const;
  // Each component times 255, truncated toward zero; a component outside 0 to 1 is held at the
  // nearer end, so a stray host value never leaves the byte's range.
  void get_colour(uint8_t& red, uint8_t& green, uint8_t& blue) const;
  // The index and name of the own part's copy of the header.
  int32_t record_index() const;
  std::string record_name() const;
};

}  // namespace Archi_frame
