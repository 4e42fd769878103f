// The probe's entry functions and callbacks. Menu 32500 items choose what the handler does.
#include <cstring>
#include <stdexcept>
#include <string>

#include "Src/module/entry.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/records.h"

namespace {

HostHandle g_kept = nullptr;  // item 5 keeps a handle; free_data does not release it

void report(const std::string& text) { host_report_write(text.c_str(), 0); }

int32_t menu_handler(const void* params) {
  auto list = host::read<host::menu_params::menu_list>(params);
  auto item = host::read<host::menu_params::item_index>(params);
  report("menu " + std::to_string(list) + "/" + std::to_string(item));
  switch (item) {
    case 2:
      host_undo_open(u"Probe Step");
      break;  // left open
    case 3:
      throw std::runtime_error("probe");  // escapes into the host
    case 4: {                             // a well-behaved step
      int32_t open = host_undo_open(u"Probe Step");
      if (open == 0) host_undo_close();
      break;
    }
    case 5:
      g_kept = BMAllocateHandle(24, 0, 0);
      break;  // leaked at unload
  }
  return 100 + item;
}

int32_t element_handler(const void* rec) {
  auto code = host::read<host::notification::event_code>(rec);
  std::string line = "event " + std::to_string(code);
  if (code == 7) host_undo_open(u"Probe Step");  // left open
  if (code == 4) {
    host::transform_record t;
    int32_t r = host_notify_get_transform(t.data());
    line +=
        r == 0 ? " transform " + std::to_string(t.get<host::transform::d<1>>()) : " no transform";
  }
  report(line);
  return code;
}

// Without a result to fill, the command opens a step and leaves it open.
int32_t command_handler(host::handle params, void* result, bool silent) {
  if (!result) {
    host_undo_open(u"Probe Step");
    return 3;
  }
  int32_t value = params ? BMGetHandleSize(params) : -1;
  if (result) std::memcpy(result, &value, sizeof value);
  return silent ? 1 : 2;
}

}  // namespace

// Reads its name and description like a real add-on: inside the resource bracket.
int32_t check_environment(void* env) {
  if (host::read<host::environment::application_code>(env) != 0) return 0;
  int32_t previous = host_resource_module_activate();
  auto* bytes = static_cast<char*>(env);
  host_resource_get_string(bytes + host::environment::name_offset, 32000, 1);
  host_resource_get_string(bytes + host::environment::description_offset, 32000, 2);
  host_resource_module_restore(previous);
  return 2;
}

int32_t register_interface() {
  host_register_builtin_library();
  host_register_menu(32500, 32501, 0, 0);
  host_register_object_type('VWCV', 132, 1, 32514, 0, 0, 1, 0, 132);
  return host_register_module_command('UPAC', 1);
}

int32_t initialize() {
  host_keep_loaded(true);
  host_install_menu_handler(32500, &menu_handler);
  host_install_element_event_handler(&element_handler);
  return host_install_module_command_handler('UPAC', 1, &command_handler);
}

int32_t free_data() { return 0; }
