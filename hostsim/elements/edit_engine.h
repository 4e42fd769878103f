// The edit engine of `element_edit`, for the user's own edits of the scripted actions.
#pragma once
#include "host/records.h"
#include "hostsim/elements/elements.h"

namespace hostsim {

// Moves the element as `element_edit` would; false, changing nothing, for a code or an element
// kind the engine does not move.
bool apply_edit(stored_element& element, const host::edit_params_record& params);

}  // namespace hostsim
