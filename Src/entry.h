// The add-on's four entry functions, reached through the entry table's wrappers.
#pragma once
#include <cstdint>

int32_t check_environment(void* environment);
int32_t register_interface();
int32_t initialize();
int32_t free_data();
