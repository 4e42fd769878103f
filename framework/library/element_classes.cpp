/*
 * Ties element type 6 and the object library-part kind to the creators of Archi_object, in two
 * static tables handed out as spans that stay valid for the whole run.
 */
#include "framework/library/element_classes.h"

#include "framework/library/object.h"

namespace Archi_frame {
namespace {

constexpr element_class classes[] = {{6, &Archi_object::creator}};
constexpr libpart_kind kinds[] = {{Archi_lib_part::object_kind, &Archi_object::default_creator}};

}  // namespace

std::span<const element_class> library_element_classes() { return classes; }
std::span<const libpart_kind> library_libpart_kinds() { return kinds; }

}  // namespace Archi_frame
