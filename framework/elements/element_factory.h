// The map from host element type to the creator of its element class. The element classes live
// on the floors above the element model: the application hands each floor's table over at
// start-up, and the first drawing made fills the map from them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "host/records.h"

namespace Archi_frame {

class Archi_element;
class Archi_drawing;

// A new element of the class, owned by the caller, built from the record's header and its part
// of the record; null when the allocation fails.
using element_creator = Archi_element* (*)(const host::element_record& record,
                                           Archi_drawing* drawing, const host::neig_record* neig);

// One element class: the host element type it wraps and its creator.
struct element_class {
  uint32_t type;
  element_creator creator;
};

class element_factory {
 public:
  // Takes a floor's table of element classes, which must outlive the program's use of the map;
  // a table handed over again is taken once.
  static void add_classes(std::span<const element_class> classes);
  // Fills the map from the tables handed over when it is still empty.
  static void fill();
  static bool filled();
  // The creator of the type; null for a type without an element class or outside the map.
  static element_creator creator(uint32_t type);
  // The record's wrapper through its type's creator; null without one.
  static std::unique_ptr<Archi_element> make(const host::element_record& record,
                                             Archi_drawing* drawing, const host::neig_record* neig);
};

}  // namespace Archi_frame
