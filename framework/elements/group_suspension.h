// The host's group suspension: while it is on, an element counts as grouped only through its
// second link, not through its group.
#pragma once

namespace Archi_frame {

// A host failure reads as not suspended.
bool group_suspension();
// The host toggles the state, so it is asked only when the state differs from the wanted one.
bool set_group_suspension(bool wanted);

}  // namespace Archi_frame
