/*
 * Every constructor hands its arguments straight to the object base, so a lamp differs from a
 * placed object in class alone.
 */
#include "framework/drafting/lamp.h"

#include <new>

#include "framework/drafting/pattern.h"

namespace Archi_frame {

Archi_lamp::Archi_lamp(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : Archi_object(record, drawing, neig) {}

Archi_lamp::Archi_lamp(const Archi_lamp& other) : Archi_object(other) {}

Archi_lamp::~Archi_lamp() = default;

Archi_element* Archi_lamp::creator(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig) {
  return new (std::nothrow) Archi_lamp(record, drawing, neig);
}

// The part's index goes into the record after the host's defaults are read, so it replaces
// whichever part those defaults name.
Archi_element* Archi_lamp::default_creator(const host::libpart_record& part, uint32_t variation) {
  return default_element<Archi_lamp, host::object::library_index>(type, part, variation);
}

}  // namespace Archi_frame
