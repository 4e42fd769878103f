// The entry functions of the wall faces' test module: menu 32500 item 4 runs the face steps on
// the first side of every wall, one report line each ("face of wall #1: ends 45 90; junctions
// ...; outline 0,0 5,0 5,3 0,3"). Nothing escapes into the host.
#include <string>

#include "Src/module/entry.h"
#include "host/forwarders.h"
#include "host/records.h"
#include "kit/wall_face_steps.h"

namespace {

namespace eh = host::element_header;

constexpr int16_t menu = 32500;
constexpr int16_t wall_faces = 4;
constexpr uint32_t wall_type = 1;

void trace_every_wall() {
  int32_t count = 0;
  if (host_element_count(wall_type, 0, &count) != host::no_error) return;
  for (int32_t i = 1; i <= count; ++i) {
    host::element_record wall;
    wall.set<eh::type>(wall_type);
    wall.set<eh::index>(i);
    if (host_element_get(wall.data(), 0) != host::no_error) continue;
    std::string shown;
    const int32_t answer = testkit::wall_face_steps(wall.get<eh::guid>(), true, shown);
    const std::string line = "face of wall #" + std::to_string(i) + ": " +
                             (answer == 0 ? shown : "answer " + std::to_string(answer));
    host_report_write(line.c_str(), 0);
  }
}

int32_t menu_handler(const void* params) {
  try {
    if (host::read<host::menu_params::item_index>(params) != wall_faces) return 0;
    trace_every_wall();
  } catch (...) {
  }
  return 0;
}

}  // namespace

int32_t register_interface() { return host_register_menu(menu, 32501, 0, 0); }

int32_t initialize() {
  host_keep_loaded(true);
  return host_install_menu_handler(menu, &menu_handler);
}

int32_t free_data() { return 0; }

// Unused: the handler above is installed instead.
int32_t menu_command_handler(const void* params) { return menu_handler(params); }
int32_t module_command_handler(host::handle, void*, bool) { return 0; }
