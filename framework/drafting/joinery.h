// What the walls use of their doors and windows: the test that an element is one, and its copy
// into another wall. No class derives from it yet, so no element is a door or window.
#pragma once
#include "framework/elements/element.h"
#include "host/record.h"

namespace Archi_frame {

class Archi_joinery {
 public:
  virtual ~Archi_joinery() = default;

  // The element as a door or window, or null.
  static Archi_joinery* from_element(Archi_element* element) {
    return dynamic_cast<Archi_joinery*>(element);
  }
  // A new host copy of the opening owned by the wall (when the GUID is not null), its second
  // GUID cleared; the caller owns it. Null on failure.
  virtual Archi_element* copy_to_wall(const host::guid& wall) = 0;
};

}  // namespace Archi_frame
