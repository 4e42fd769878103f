#include "Src/coverings/host_accessory.h"

#include <cstring>

#include "Src/coverings/engine/link_engine.h"
#include "Src/coverings/plates/roof_covering.h"
#include "Src/coverings/plates/slab_covering.h"
#include "Src/coverings/wall/wall_covering.h"
#include "Src/kinds/covering_kinds.h"
#include "framework/app/event.h"
#include "framework/app/undo_guard.h"
#include "host/codes.h"
#include "host/forwarders.h"
#include "host/records.h"

using namespace Archi_frame;

namespace {

namespace eh = host::element_header;

constexpr uint32_t object_type = 6;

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

// The command of a kind whose coverings this shell places; null for the column tool's.
int32_t (*command_of(int32_t kind))() {
  switch (kind) {
    case covering_kind::roof:
      return &coverings::roof_coverings_command;
    case covering_kind::slab:
      return &coverings::slab_coverings_command;
    case covering_kind::wall:
      return &coverings::wall_coverings_command;
    default:
      return nullptr;
  }
}

}  // namespace

bool host_accessory::on_menu_command(Archi_menu_event& event) {
  if (event.menu_id() != coverings_menu) return false;
  const covering_kind_facts* kind = kind_of_menu_item(event.item_index());
  int32_t (*command)() = kind ? command_of(kind->kind) : nullptr;
  run_in_undo_step("Create Coverings", [command] {
    if (command) command();
  });
  return command != nullptr;
}

uint32_t host_accessory::switches_for(const Archi_element_event& event) {
  const uint32_t type = uint32_t(event.element_type());
  const uint32_t routed = type == object_type ? host_type_of_object(event) : type;
  const covering_kind_facts* kind = kind_of_host_type(routed);
  switch (kind ? kind->kind : -1) {
    case covering_kind::wall:
      return wall_switch;
    case covering_kind::slab:
      return slab_switch;
    case covering_kind::roof:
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
