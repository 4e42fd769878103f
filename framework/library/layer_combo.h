// A layer combination: the state of each layer, read from the host on first use.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/library/attribute_kind.h"

namespace Archi_frame {

// One layer's state: a copy of the host's 8-byte record, carried unread.
class Archi_layer_state {
 public:
  Archi_layer_state() = default;
  explicit Archi_layer_state(const host::layer_state_record& record) : record_(record) {}
  Archi_layer_state(const Archi_layer_state&) = default;
  Archi_layer_state& operator=(const Archi_layer_state&) = default;
  virtual ~Archi_layer_state() = default;

  const host::layer_state_record& record() const { return record_; }

 private:
  host::layer_state_record record_;
};

class Archi_layer_combo final
    : public Archi_attribute_kind<Archi_layer_combo, attribute_type::layer_combination,
                                  host::attribute::own_part::layer_combination> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;

  // Reads the states once; throws the layer combination memo error when the host gives none,
  // and asks again next time.
  bool read_memo();
  // Fills the state list from the host: at most the states the own part counts, never past the
  // records the host's handle holds.
  bool read_states();
  // State i from 0; an index outside the list throws the bad-index exception.
  const Archi_layer_state& layer(int32_t index);
  const std::vector<Archi_layer_state>& states() const { return states_; }

 private:
  std::vector<Archi_layer_state> states_;
};

}  // namespace Archi_frame
