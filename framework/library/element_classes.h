// The library's own element class, the placed object (host element type 6), and its library-part
// kind (4, every part of no other kind); the application hands both to their factories at
// start-up.
#pragma once
#include <span>

#include "framework/elements/element_factory.h"
#include "framework/library/lib_part.h"

namespace Archi_frame {

std::span<const element_class> library_element_classes();
std::span<const libpart_kind> library_libpart_kinds();

}  // namespace Archi_frame
