// The simulated host's environment, interface, database and action codes: group suspension,
// printing, the view option, menu item texts and flags, the 'STVS' switch and the library
// locations. Installed as family handlers of every fresh host; a test's own handler for a code
// replaces the default.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/env_records.h"

namespace hostsim {
class Host;
}

namespace hostsim::environment {

struct menu_item {
  std::string text;  // narrow Windows-1252
  int32_t flags = 0;
};

struct state {
  bool groups_suspended = false;
  int32_t suspension_toggles = 0;  // 'SUSP' requests taken
  std::vector<host::print_params_record> print_requests;
  host::view_options_record view_options;  // what 'GDOP' fills, 'CDOP' replaces
  int32_t view_attribute = 1;              // the index 'GDOP' fills
  std::map<std::pair<int16_t, int32_t>, menu_item> menu_items;  // (menu resource id, item)
  int32_t stvs = 1;                                             // the 'STVS' switch as last set
  std::vector<std::string> libraries = {"X:\\Host\\Libraries\\Project Library"};
  int32_t library_index = 0;  // the location 'GLIB' reports to use
  // Set: 'GLIB' raises the single-location flag and names this folder through a location the
  // host keeps (single_record), besides the list.
  std::optional<std::string> single_library;
  host::file_location_record single_record;
};

state& current();
// Installs the default handlers of the codes on a host.
void install(Host& host);
// The element tool's 'SUSP': toggles group suspension.
int32_t toggle_suspension();
void reset();

}  // namespace hostsim::environment
