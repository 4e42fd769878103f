// The add-on's four entry functions, reached through the entry table's wrappers, and the three
// callbacks that initialize installs with the host.
#pragma once
#include <cstdint>

#include "host/types.h"

int32_t check_environment(void* environment);
int32_t register_interface();
int32_t initialize();
int32_t free_data();

// Each hands its request to the application inside the failure guard: no exception reaches the
// host; a failure is shown in the internal-error dialog and answered 0.
int32_t menu_command_handler(const void* menu_params);
int32_t module_command_handler(host::handle params, void* result_data, bool silent);
int32_t element_event_handler(const void* notification);
