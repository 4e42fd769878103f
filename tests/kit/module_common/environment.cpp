// The environment check of the test modules: the add-on's name and description from its
// resources, for application code 0 only.
#include "Src/module/entry.h"
#include "host/forwarders.h"
#include "host/records.h"

int32_t check_environment(void* env) {
  if (host::read<host::environment::application_code>(env) != 0) return 0;
  const int32_t previous = host_resource_module_activate();
  auto* bytes = static_cast<char*>(env);
  host_resource_get_string(bytes + host::environment::name_offset, 32000, 1);
  host_resource_get_string(bytes + host::environment::description_offset, 32000, 2);
  host_resource_module_restore(previous);
  return 2;
}
