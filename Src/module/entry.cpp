// The add-on's entry functions and host callbacks: the add-on's start-up, its registrations with
// the host, and the one place where failures are caught.
#include "Src/module/entry.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "Src/column/column_accessory.h"
#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/host_accessory.h"
#include "Src/coverings/wall/wall_covering.h"
#include "Src/kinds/covering_kinds.h"
#include "Src/kinds/menus.h"
#include "Src/settings/covering_settings.h"
#include "Src/upgrade/accessory_update.h"
#include "addon_resources.h"
#include "framework/app/addon_module.h"
#include "framework/app/application.h"
#include "framework/app/exception_dlg.h"
#include "framework/app/fault.h"
#include "framework/app/fault_signals.h"
#include "framework/base/exception.h"
#include "framework/base/resource_scope.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/records.h"

using namespace Archi_frame;

namespace {

using Archi_frame::addon_strings;
using menus::coverings_prompts;
using menus::upgrade_prompts;
constexpr int16_t coverings_menu = menus::coverings;
constexpr int16_t upgrade_menu = menus::upgrade;
constexpr host::fourcc upgrade_command = 'UPAC';
constexpr int32_t upgrade_command_version = 1;

// The add-on's identity.
constexpr const char* short_name = "Coverings";
constexpr const char* product_name = "Veltrane Coverings";
constexpr const char* file_name = "VeltraneCoverings.apx";
constexpr uint32_t release = 180;
constexpr const char* version = "14.0.104.0";

// A task in host memory, handed to the application only once it is listed.
template <class T>
void add_new_task(Archi_application& app) {
  std::unique_ptr<T> task(new T);
  app.add_task(task.get(), false);
  task.release();
}

// The failure's details: the framework's own text, a standard-library exception wrapped, or
// nothing known. Called only from inside a catch clause.
std::string details_of_current_exception() {
  try {
    throw;
  } catch (const Archi_exception& e) {
    return e.details();
  } catch (const std::exception& e) {
    return Archi_except_std(e).details();
  } catch (...) {
    return "No internal error information is available.";
  }
}

void show_internal_error(std::string details) {
  Archi_exception_dlg dialog(std::move(details));
  dialog.run_modal();
}

// The failure guard of the three callbacks. A failure answers 0: the add-on has reported it in
// its own dialog already, and a non-zero answer would make the host report it a second time.
// Real processor faults of the callback's thread are caught for as long as the guard runs.
template <class F>
int32_t guarded(F&& call) {
  Archi_fault_scope faults;
  std::string details;
  try {
    host_keep_loaded(true);
    install_fault_translator();
    return call();
  } catch (...) {
    details = details_of_current_exception();
  }
  // A stack overflow borrowed stack to unwind; the dialog and the next command need the reserve
  // in place again.
  Archi_fault_scope::rearm();
  // The dialog itself may fail (the host out of memory); nothing may reach the host even then.
  try {
    show_internal_error(std::move(details));
  } catch (...) {
  }
  return 0;
}

}  // namespace

int32_t check_environment(void* environment) {
  if (host::read<host::environment::application_code>(environment) != 0) return 0;
  host::write<host::environment::field_4>(environment, int16_t(10));
  host::write<host::environment::field_6>(environment, int16_t(-1));
  Archi_frame::Archi_resource_scope own_resources;
  auto* bytes = static_cast<char*>(environment);
  host_resource_get_string(bytes + host::environment::name_offset, addon_strings, 1);
  host_resource_get_string(bytes + host::environment::description_offset, addon_strings, 2);
  own_resources.restore();
  return 2;
}

int32_t register_interface() {
  host_register_builtin_library();
  host_register_menu(coverings_menu, coverings_prompts, 0, 0);
  host_register_menu(upgrade_menu, upgrade_prompts, 0, 4);
  for (const covering_kind_facts& k : covering_kinds)
    host_register_object_type(k.signature, k.file_id, 1, k.type_strings, 0, 0, 1, 0, k.file_id);
  return host_register_module_command(upgrade_command, upgrade_command_version);
}

int32_t initialize() {
  Archi_application& app = the_application();
  app.init(short_name, product_name, file_name, addon_resources::local_id,
           addon_resources::local_id, release, version);
  host_keep_loaded(true);
  // No exception may cross into the host. A task that cannot be had fails the start; the tasks
  // added before it stay with the application, which deletes them at unload.
  try {
    add_new_task<column_accessory>(app);
    add_new_task<host_accessory>(app);
    add_new_task<accessory_update>(app);
  } catch (const std::bad_alloc&) {
    return host::err_memory_full;
  }
  host_install_menu_handler(coverings_menu, &menu_command_handler);
  host_install_menu_handler(upgrade_menu, &menu_command_handler);
  host_install_element_event_handler(&element_event_handler);
  return host_install_module_command_handler(upgrade_command, upgrade_command_version,
                                             &module_command_handler);
}

int32_t free_data() {
  coverings::release_batch_copies();
  coverings::release_changed_walls();
  covering_settings::release_cache();
  the_application().exit();
  return 0;
}

int32_t menu_command_handler(const void* menu_params) {
  return guarded([&] { return the_application().on_menu_command(menu_params); });
}

int32_t module_command_handler(host::handle params, void* result_data, bool silent) {
  return guarded([&] {
    return the_application().on_module_command(upgrade_command, upgrade_command_version, params,
                                               result_data, silent);
  });
}

int32_t element_event_handler(const void* notification) {
  return guarded([&] { return the_application().on_element_event(notification); });
}
