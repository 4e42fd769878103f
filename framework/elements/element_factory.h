// The map from host element type to the creator of its element class, filled once, when the
// first drawing is made.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "host/records.h"

namespace Archi_frame {

class Archi_element;
class Archi_drawing;

// A new element of the class, owned by the caller, built from the record's header and its part
// of the record; null when the allocation fails.
using element_creator = Archi_element* (*)(const host::element_record& record,
                                           Archi_drawing* drawing, const host::neig_record* neig);

class element_factory {
 public:
  // Fills the map from the table of element classes when it is still empty.
  static void fill();
  static bool filled();
  // The creator of the type; null for a type without an element class or outside the map.
  static element_creator creator(uint32_t type);
  // The record's wrapper through its type's creator; null without one.
  static std::unique_ptr<Archi_element> make(const host::element_record& record,
                                             Archi_drawing* drawing, const host::neig_record* neig);
};

}  // namespace Archi_frame
