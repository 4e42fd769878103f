#include "Src/coverings/host_accessory.h"

#include <cstring>

#include "Src/coverings/engine/link_engine.h"
#include "Src/coverings/plates/roof_covering.h"
#include "Src/coverings/plates/slab_covering.h"
#include "Src/coverings/wall/wall_covering.h"
#include "framework/app/event.h"
#include "framework/app/undo_guard.h"
#include "host/codes.h"
#include "host/forwarders.h"
#include "host/records.h"

using namespace Archi_frame;

namespace {

namespace eh = host::element_header;

constexpr uint32_t wall_type = 1, object_type = 6, slab_type = 8, roof_type = 9;

// The type of the host an object notification concerns: that of the one element the object
// (for a copy, the object it was copied from) is linked to; 0 when it cannot be told.
uint32_t host_type_of_object(const Archi_element_event& event) {
  host::element_record record;
  const host::element_header_record header = event.element_header();
  std::memcpy(record.data(), header.data(), eh::size);
  const int32_t read = host_element_get(record.data(), 0);
  if (read != host::no_error && read != host::err_deleted) return 0;
  if (event.event_code() == 2) {
    host::element_record source;
    if (host_notify_get_parent_element(source.data(), nullptr, 0) == host::no_error)
      record = source;
  }
  return coverings::host_type_of_covering(record.data());
}

}  // namespace

bool host_accessory::on_menu_command(Archi_menu_event& event) {
  if (event.menu_id() != coverings_menu) return false;
  Archi_undo_guard undo("Create Coverings");
  bool handled = true;
  switch (event.item_index()) {
    case 2:
      coverings::roof_coverings_command();
      break;
    case 3:
      coverings::slab_coverings_command();
      break;
    case 4:
      coverings::wall_coverings_command();
      break;
    default:
      handled = false;
      break;
  }
  undo.close();
  return handled;
}

uint32_t host_accessory::switches_for(const Archi_element_event& event) {
  const uint32_t type = uint32_t(event.element_type());
  const uint32_t routed = type == object_type ? host_type_of_object(event) : type;
  switch (routed) {
    case wall_type:
      return wall_switch;
    case slab_type:
      return slab_switch;
    case roof_type:
      return roof_switch;
    default:
      // An object linked to no single covered host reaches no switch.
      return type == object_type ? 0 : roof_switch | slab_switch | wall_switch;
  }
}

bool host_accessory::on_element_event(Archi_element_event& event) {
  const uint32_t switches = switches_for(event);
  if (switches & roof_switch) coverings::roof_on_element_event(event);
  if (switches & slab_switch) coverings::slab_on_element_event(event);
  if (switches & wall_switch) coverings::wall_on_element_event(event);
  return false;
}
