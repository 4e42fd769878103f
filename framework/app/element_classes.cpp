/*
 * Hands the element classes of the construction, drafting and library floors to the element
 * factory, and the part kinds of the latter two to Archi_lib_part; the construction floor adds no
 * part kinds here.
 */
#include "framework/app/element_classes.h"

#include "framework/construction/element_classes.h"
#include "framework/drafting/element_classes.h"
#include "framework/elements/element_factory.h"
#include "framework/library/element_classes.h"
#include "framework/library/lib_part.h"

namespace Archi_frame {

void register_element_classes() {
  element_factory::add_classes(construction_element_classes());
  element_factory::add_classes(drafting_element_classes());
  element_factory::add_classes(library_element_classes());
  Archi_lib_part::add_kinds(drafting_libpart_kinds());
  Archi_lib_part::add_kinds(library_libpart_kinds());
}

}  // namespace Archi_frame
