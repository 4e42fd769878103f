// The layer of a covering the link engine must delete or rebuild on a hidden layer: shown for the
// change, its flags word written back as it was afterwards.
#pragma once
#include <cstdint>

#include "host/attribute_records.h"

namespace coverings {

// What showing a layer changed, for hide_layer to undo.
struct layer_edit {
  host::attribute_record record;  // the layer as it was
  bool shown = false;
};

// A locked layer (flag 2) turns the result into 0x810600cf and stays as it is; otherwise only the
// hidden flag (1) is cleared, every other flag kept.
layer_edit show_layer_for_edit(int16_t layer, int32_t& result);
// Writes back the flags word the layer had before it was shown (asked twice when refused once).
void hide_layer(const layer_edit& edit);

// Group suspension ('ISSG', 'CSPG'): switched on when it was off; true when this call switched
// it. restore_groups switches it off again only then, asking twice when the host refuses once.
bool suspend_groups();
void restore_groups(bool switched_on);

}  // namespace coverings
