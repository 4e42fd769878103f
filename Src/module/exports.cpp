// The add-on protocol: the entry table the host reads and the host table the add-on keeps.
#include "Src/module/exports.h"

#include <cstring>

#include "Src/module/entry.h"
#include "host/forwarders.h"
#include "host/records.h"

namespace {

// Until the host has handed over its table, nothing may reach an operation.
int32_t check_environment_wrapper(void* env) {
  if (!host::table_imported()) return 0;
  return check_environment(env);
}
int32_t register_interface_wrapper() {
  if (!host::table_imported()) return host::err_generic;
  return register_interface();
}
int32_t initialize_wrapper(host::module_token token) {
  if (!host::table_imported()) return host::err_generic;
  host::set_token(token);
  return initialize();
}
int32_t free_data_wrapper() {
  if (!host::table_imported()) return host::err_generic;
  int32_t result = free_data();
  host::set_token(nullptr);
  return result;
}

}  // namespace

int GetExportedFuncAddrs(void* table) {
  std::memset(table, 0, host::entry_table::size);
  host::write<host::entry_table::version>(table, host::entry_table::version_value);
  host::write<host::entry_table::check_environment>(table, &check_environment_wrapper);
  host::write<host::entry_table::register_interface>(table, &register_interface_wrapper);
  host::write<host::entry_table::initialize>(table, &initialize_wrapper);
  host::write<host::entry_table::free_data>(table, &free_data_wrapper);
  host::write<host::entry_table::host_version>(table, host::entry_table::host_version_value);
  return 0;
}

int SetImportedFuncAddrs(const void* table) {
  host::import_table(table);
  return 0;
}
