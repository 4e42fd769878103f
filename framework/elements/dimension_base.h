// The common base of the linear, radial, level and angle dimension classes: an element with no
// fields or operations of its own, whose store, create and reload each dimension class gives.
#pragma once
#include <cstdint>

#include "framework/elements/element.h"

namespace Archi_frame {

class Archi_dimension_base : public Archi_element {
 public:
  Archi_dimension_base() : Archi_element() {}
  explicit Archi_dimension_base(uint32_t type) : Archi_element(type) {}
  Archi_dimension_base(const host::element_header_record& header, Archi_drawing* drawing,
                       const host::neig_record* neig)
      : Archi_element(header, drawing, neig) {}
  Archi_dimension_base(const Archi_dimension_base& other) = default;
  ~Archi_dimension_base() override = default;
};

}  // namespace Archi_frame
