// The drafting and view element classes by the host element type each wraps, and the
// library-part kinds whose default elements are drafting classes (window, door, light, zone);
// the application hands both to their factories at start-up.
#pragma once
#include <span>

#include "framework/elements/element_factory.h"
#include "framework/library/lib_part.h"

namespace Archi_frame {

std::span<const element_class> drafting_element_classes();
std::span<const libpart_kind> drafting_libpart_kinds();

}  // namespace Archi_frame
