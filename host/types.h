// Plain host types passed across the boundary.
#pragma once
#include <cstdint>

namespace host {

// A relocatable host memory block: a pointer to the master pointer of the data.
using handle = char**;

// The module token that the host hands to initialize; every operation from slot 22 on gets it.
using module_token = void*;

// The add-on's callbacks, installed through the operation table.
using menu_handler = int32_t (*)(const void* menu_params);
using element_event_handler = int32_t (*)(const void* notification);
using module_command_handler = int32_t (*)(handle params, void* result, bool silent);

// The four entry functions reached through the entry table.
using check_environment_fn = int32_t (*)(void* environment);
using register_interface_fn = int32_t (*)();
using initialize_fn = int32_t (*)(module_token token);
using free_data_fn = int32_t (*)();

}  // namespace host
