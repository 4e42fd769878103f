/*
 * Makes two host calls on one item, the second built on the first's result; when_unread decides
 * whether a failed read stops before the write.
 */
#include "framework/app/menu_item_flags.h"

#include "host/forwarders.h"

namespace Archi_frame {

int32_t change_menu_item_flag(host::menu_item_ref_record& item, int32_t flag, bool on,
                              unread_menu_flags when_unread) {
  int32_t flags = 0;
  const int32_t read = host_interface_call('GMIF', item.data(), &flags, nullptr);
  if (read != host::no_error && when_unread == unread_menu_flags::leave) return read;
  flags = on ? flags | flag : flags & ~flag;
  const int32_t written = host_interface_call('SMIF', item.data(), &flags, nullptr);
  // A failed read is reported even when the write succeeded.
  return read != host::no_error ? read : written;
}

}  // namespace Archi_frame
