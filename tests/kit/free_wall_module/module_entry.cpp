// The entry functions of the free wall coverings' test module: "Wall Coverings..." (menu 32500
// item 4) with nothing selected, inside the undoable operation "Create Coverings", placing the
// host's last library part with the wall covering's parameters. Nothing escapes into the host.
#include <cstring>
#include <iterator>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/free_wall.h"
#include "Src/module/entry.h"
#include "host/forwarders.h"
#include "host/library_records.h"
#include "host/object_records.h"
#include "host/records.h"

namespace {

namespace eh = host::element_header;
namespace hp = host::parameter;

constexpr int16_t menu = 32500;
constexpr int16_t wall_coverings = 4;

const char* const singles[] = {
    "ac_accessory_debug", "ac_refside",   "ac_wall_radius", "ac_wall_resol",
    "ac_wall_length",     "BEGA",         "ENDA",           "ac_wall_height",
    "ac_wall_thk1",       "ac_wall_thk2", "ac_left_mat",    "ac_right_mat",
    "ac_edge_mat",        "ac_wall_pen",  "ac_cont_pen",    "ac_back_pen",
    "ac_fill_pen",        "ac_fill_type", "ac_line_type"};
const char* const arrays[] = {"ac_angles", "ac_side_poly", "ac_wd_poly", "ac_bot_poly",
                              "ac_top_poly"};

// The covering's parameters, arrays of one cell; null when the host has no memory for them.
HostHandle covering_parameters() {
  const std::size_t n = std::size(singles) + std::size(arrays);
  HostHandle list = BMAllocateHandle(int32_t(hp::size * n), 2, 0);
  if (!list) return nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    char* r = *list + i * hp::size;
    host::write<hp::type_code>(r, 4);
    const bool single = i < std::size(singles);
    const char* name = single ? singles[i] : arrays[i - std::size(singles)];
    std::memcpy(r + hp::name_offset, name, std::strlen(name));
    if (single) continue;
    host::write<hp::type_modifier>(r, hp::array_modifier);
    host::write<hp::rows>(r, 1);
    host::write<hp::columns>(r, 1);
    HostHandle values = BMAllocateHandle(8, 2, 0);
    if (!values) {
      coverings::release_parameter_list(list);
      return nullptr;
    }
    std::memcpy(r + hp::value_offset, &values, sizeof values);
  }
  return list;
}

void place_free_coverings() {
  int32_t parts = 0;
  if (host_libpart_count(&parts) != host::no_error || parts < 1) return;
  host::element_record settings;
  settings.set<eh::type>(host::object::type);
  settings.set<eh::layer>(1);
  settings.set<host::object::library_index>(parts);
  host::element_memo_record memo;
  HostHandle list = covering_parameters();
  if (!list) return;
  memo.set<host::element_memo::parameters>(list);
  coverings::wall_place_free_coverings(true, settings, memo);
  list = memo.get<host::element_memo::parameters>();
  coverings::release_parameter_list(list);
}

int32_t menu_handler(const void* params) {
  try {
    if (host::read<host::menu_params::item_index>(params) != wall_coverings) return 0;
    if (host_undo_open(u"Create Coverings") != host::no_error) return 0;
    place_free_coverings();
    host_undo_close();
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
