/*
 * Changes a layer's hidden and locked bits and creates new layers in the host. The four public
 * switches go through change_flag, which calls the store only when the bit really changes.
 */
#include "framework/library/layer.h"

#include <new>

namespace Archi_frame {

Archi_layer::Archi_layer() { own().set<host::attribute::layer::initial>(1); }

bool Archi_layer::change_flag(uint16_t bit, bool set, Archi_specification& specification) {
  const auto now = static_cast<uint16_t>(flags());
  // With flags 3, show clears bit 1 and leaves 2, so the lock survives; with flags 2 it returns
  // false without storing.
  if (((now & bit) != 0) == set) return false;
  set_flags(set ? uint16_t(now | bit) : uint16_t(now & ~bit));
  return store(specification);
}

bool Archi_layer::show(Archi_specification& s) { return change_flag(layer_flag::hidden, false, s); }
bool Archi_layer::hide(Archi_specification& s) { return change_flag(layer_flag::hidden, true, s); }
bool Archi_layer::lock(Archi_specification& s) { return change_flag(layer_flag::locked, true, s); }
bool Archi_layer::unlock(Archi_specification& s) {
  return change_flag(layer_flag::locked, false, s);
}

Archi_layer* Archi_layer::create(host::attribute_record& record, Archi_specification* owner) {
  // A temporary default layer supplies the own data for the host call; the layer returned is then
  // built from the record.
  Archi_layer creator;
  if (!creator.create_in_host(record)) return nullptr;
  return new (std::nothrow) Archi_layer(record, owner);
}

}  // namespace Archi_frame
