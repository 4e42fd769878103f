// One flag of a host menu item changed in place: the item's flags are read ('GMIF'), the one flag
// is set or cleared, and the flags are written back ('SMIF').
#pragma once
#include <cstdint>

#include "host/env_records.h"

namespace Archi_frame {

// What the change does when the host cannot read the item's flags.
enum class unread_menu_flags {
  write_anyway,  // write what the read left (the flags start as 0)
  leave,         // write nothing: the item's other flags would be lost
};

// The first host error of the read or the write, else 0.
int32_t change_menu_item_flag(host::menu_item_ref_record& item, int32_t flag, bool on,
                              unread_menu_flags when_unread);

}  // namespace Archi_frame
