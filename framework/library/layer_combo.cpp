/*
 * Loads a layer combination's states from the host on demand and gives access to them by position.
 * The loaded flag is set only after a successful read, so a read that throws is tried again on the
 * next call.
 */
#include "framework/library/layer_combo.h"

#include "framework/base/exception.h"
#include "framework/library/attribute_definitions.h"

namespace Archi_frame {

bool Archi_layer_combo::read_memo() {
  if (memo_loaded()) return true;
  // read_states appends to the list, so it has to be emptied first.
  states_.clear();
  if (!read_states()) throw Archi_exception("", "Error retrieving layer combination memo data.");
  set_memo_loaded(true);
  return true;
}

// The state handle is the add-on's to kill; anything else the host put in goes back to it.
bool Archi_layer_combo::read_states() {
  std::vector<host::layer_state_record> records;
  const int16_t count = own_part().get<host::attribute::layer_combination::state_count>();
  if (!read_definition_records<host::attribute_extended_definitions::layer_states,
                               host::layer_state::size>(kind_type, index(), count,
                                                        definition_handle::killed, records))
    return false;
  for (const auto& r : records) states_.emplace_back(r);
  return true;
}

const Archi_layer_state& Archi_layer_combo::layer(int32_t index) {
  // Loading comes before the range check, which would otherwise refuse every index on first use;
  // this call can therefore also throw the memo error.
  read_memo();
  if (index < 0 || int64_t(index) >= int64_t(states_.size()))
    throw Archi_except_badindex("Archi_layer_combo::layer");
  return states_[std::size_t(index)];
}

}  // namespace Archi_frame
