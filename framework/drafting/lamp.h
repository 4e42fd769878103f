// A host lamp (element type 7): a placed light library part (kind 5). In every respect the
// framework uses it is a placed object; its own class lets the factories hand lamps out as such.
#pragma once
#include <cstdint>

#include "framework/library/object.h"

namespace Archi_frame {

class Archi_lamp : public Archi_object {
 public:
  static constexpr uint32_t type = 7;

  Archi_lamp(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  // Not loaded, whatever the source's state: its data is read again on first need.
  Archi_lamp(const Archi_lamp& other);
  Archi_lamp& operator=(const Archi_lamp&) = delete;
  ~Archi_lamp() override;

  // The element factory's creator of type 7; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  // Kind 5 of the library-part factory: the lamp tool's defaults placing the part.
  static Archi_element* default_creator(const host::libpart_record& part, uint32_t variation);
  static Archi_lamp* from_element(Archi_element* element) {
    return dynamic_cast<Archi_lamp*>(element);
  }
};

}  // namespace Archi_frame
