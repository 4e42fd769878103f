// A layer: shown, hidden, locked and unlocked by its two flag bits, each change stored at once.
#pragma once
#include <cstdint>

#include "framework/library/attribute_kind.h"

namespace Archi_frame {

namespace layer_flag {
constexpr uint16_t hidden = 1, locked = 2;
}  // namespace layer_flag

class Archi_layer final : public Archi_attribute_kind<Archi_layer, attribute_type::layer,
                                                      host::attribute::own_part::layer> {
 public:
  // A new layer: own part zero but the host's word at 296, which a new layer carries as 1.
  Archi_layer();
  using Archi_attribute_kind::Archi_attribute_kind;

  // Each changes its one bit and stores the layer when the bit must change; false when nothing
  // needed changing or the store failed.
  bool show(Archi_specification& specification);
  bool hide(Archi_specification& specification);
  bool lock(Archi_specification& specification);
  bool unlock(Archi_specification& specification);

  // Creates the layer the record's header names in the host, all other layer data zero, and
  // answers it; null when the host refuses (the record then holds what the host left).
  static Archi_layer* create(host::attribute_record& record, Archi_specification* owner);

 private:
  bool change_flag(uint16_t bit, bool set, Archi_specification& specification);
};

}  // namespace Archi_frame
