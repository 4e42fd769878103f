// The construction element classes by the host element type each wraps, handed to the element
// factory by the application at start-up.
#pragma once
#include <span>

#include "framework/elements/element_factory.h"

namespace Archi_frame {

std::span<const element_class> construction_element_classes();

}  // namespace Archi_frame
