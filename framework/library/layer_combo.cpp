#include "framework/library/layer_combo.h"

#include "framework/base/exception.h"
#include "framework/base/host_handle.h"
#include "framework/library/attribute_definitions.h"
#include "host/forwarders.h"

namespace Archi_frame {

bool Archi_layer_combo::read_memo() {
  if (memo_loaded()) return true;
  states_.clear();
  if (!read_states()) throw Archi_exception("", "Error retrieving layer combination memo data.");
  set_memo_loaded(true);
  return true;
}

bool Archi_layer_combo::read_states() {
  host::attribute_extended_definitions_record definitions;
  const int32_t code =
      host_attribute_get_extended_definitions(int32_t(kind_type), index(), definitions.data());
  const GSHandle handle = definitions.get<host::attribute_extended_definitions::layer_states>();
  const bool ok = code == host::no_error && handle;
  if (ok) {
    const int16_t count = own_part().get<host::attribute::layer_combination::state_count>();
    for (const auto& state : handle_entries<host::layer_state::size>(handle, count))
      states_.emplace_back(state);
  }
  // The state handle is the add-on's to kill; anything else the host put in goes back to it.
  kill_handle(handle);
  definitions.set<host::attribute_extended_definitions::layer_states>(nullptr);
  release_attribute_definitions(definitions.data());
  return ok;
}

const Archi_layer_state& Archi_layer_combo::layer(int32_t index) {
  read_memo();
  if (index < 0 || int64_t(index) >= int64_t(states_.size()))
    throw Archi_except_badindex("Archi_layer_combo::layer");
  return states_[std::size_t(index)];
}

}  // namespace Archi_frame
