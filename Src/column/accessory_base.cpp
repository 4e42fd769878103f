/*
 * Turns the tool's menu item into a set of hosts and a settings object for placement. The command
 * resolves the host's selection to element guids, makes the floor plan current if it is not, and
 * lets collect_hosts load those elements into the set; only when the set holds something are
 * settings requested. The database current at the start stays in saved_database_, which placement
 * reads to go back. Element notifications go straight to the batch object.
 */
#include "Src/column/accessory_base.h"

#include <cstring>

#include "Src/settings/covering_settings.h"
#include "framework/app/application.h"
#include "framework/app/notify.h"
#include "framework/app/undo_guard.h"
#include "framework/base/text_helpers.h"
#include "framework/elements/element.h"
#include "framework/elements/memo_release.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/library/object.h"
#include "framework/library/project.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/lib/dg.h"
#include "host/lib/memory.h"
#include "host/view_records.h"

using namespace Archi_frame;

namespace {

namespace eh = host::element_header;
namespace di = host::database_info;

constexpr uint32_t section_element_type = 29;
// The element a section element stands for.
using section_parent = host::section_element::parent_guid;

}  // namespace

bool accessory_base::on_menu_command(Archi_menu_event& event) {
  if (event.menu_id() != coverings_menu || event.item_index() != menu_item()) return false;
  run_in_undo_step(name(), [this] { run(); });
  return true;
}

bool accessory_base::on_element_event(Archi_element_event& event) {
  events_.on_element_event(event);
  return false;
}

void accessory_base::run() {
  Archi_plan& plan = the_application().get_project().get_plan();
  Archi_select set(&plan, 20);
  if (!check_selection(set)) return;
  host::element_record record;
  host::element_memo_record memo;
  // The framework tool asks for the column covering's settings, whatever the tool.
  std::unique_ptr<Archi_object> settings;
  if (choose_covering_settings(covering_kind::column, record, memo) != -1) {
    try {
      settings = std::make_unique<Archi_object>(record, memo, &plan);
    } catch (...) {
      // An exception skips the release after this block, so the memo is released here before it
      // travels on.
      release_memo(memo);
      throw;
    }
  }
  release_memo(memo);
  // Ownership passes to place_coverings, which wraps the raw pointer again; a choice of -1 leaves
  // settings null and nothing is placed.
  if (settings) place_coverings(set, settings.release());
}

bool accessory_base::check_selection(Archi_select& set) {
  std::vector<host::guid> guids;
  host::selection_info_record info;
  HostHandle neigs = nullptr;
  host_selection_get(info.data(), &neigs, true);
  if (HostHandle region = info.get<host::selection_info::region>()) BMKillHandle(&region);
  // Recorded before the switch to the floor plan below, because placement needs the starting
  // database.
  saved_database_.clear();
  const bool have_database =
      host_database_call('GDAT', saved_database_.data(), nullptr, nullptr) == host::no_error;
  const int32_t window = saved_database_.get<di::type>();
  if (have_database && info.get<host::selection_info::kind>() != 0 && neigs) {
    // The number of selected entries is derived from the handle's byte size divided by the size of
    // one record.
    const int64_t count = int64_t(BMGetHandleSize(neigs)) / int64_t(host::neig::size);
    for (int64_t i = 0; i < count; ++i) {
      host::neig_record neig(*neigs + i * int64_t(host::neig::size));
      host::element_header_record header;
      if (host_utility_call('NTOE', neig.data(), header.data(), nullptr) != host::no_error) break;
      const uint32_t type = header.get<eh::type>();
      // In a window of type 2 a section element is exchanged for its parent's guid, so picking a
      // column there collects the column itself. The parent's type is not tested here;
      // collect_hosts filters it.
      if (window == 2 && type == section_element_type) {
        host::element_record section;
        section.set<eh::type>(section_element_type);
        section.set<eh::guid>(neig.get<host::neig::guid>());
        if (host_element_get(section.data(), 0) != host::no_error) break;
        guids.push_back(section.get<section_parent>());
      } else if (type == host_type()) {
        guids.push_back(neig.get<host::neig::guid>());
      }
    }
  }
  if (neigs) BMKillHandle(&neigs);
  if (!guids.empty()) {
    if (window != di::floor_plan) {
      host::database_info_record floor_plan;
      floor_plan.set<di::type>(di::floor_plan);
      host_database_call('CDAT', floor_plan.data(), nullptr, nullptr);
    }
    collect_hosts(set, guids);
  }
  // The set is counted, not the guids: a parent of another type is dropped during collection, so
  // guids may exist while the set is empty.
  if (set.count() > 0) return true;
  std::string title, message;
  load_localised_string(title, tool_strings, tool_.name_index);
  load_localised_string(message, tool_strings, tool_.message_index);
  Archi_notify notice(DG_ALERT_WARNING, title);
  notice.show_alert(DG_ALERT_WARNING, title, message, "OK", "", "");
  return false;
}

void accessory_base::collect_hosts(Archi_select& set, std::vector<host::guid> guids) {
  for (const host::guid& guid : guids) {
    std::unique_ptr<Archi_element> element = set.drawing()->get_element(guid, host_type());
    if (!element || !accept_host(*element)) continue;
    // The set owns what it accepts, so the pointer is let go only on true; a refused element is
    // deleted as the iteration ends.
    if (set.add(element.get(), false)) element.release();
  }
}

bool accessory_base::accept_host(Archi_element& element) {
  return element.get_type() == host_type();
}
