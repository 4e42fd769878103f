// The host's user-control library: its exported function table `ucFt`, whose operations are
// named by their entry number from 0. Declared here as the add-on uses it; the host (here:
// hostsim) implements it.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"

// The callback of a user-control item, handed the library's callback record.
using UCCallBack = void (*)(void* record);

// Entry 0: the item's callback.
using uc_set_callback = void (*)(int16_t dialog, int16_t item, UCCallBack callback);
// Entry 10: the item's user data, kept for the add-on.
using uc_set_user_data = void (*)(int16_t dialog, int16_t item, void* data);
// Entry 11: the user data back.
using uc_get_user_data = void* (*)(int16_t dialog, int16_t item);

constexpr int32_t uc_entry_count = 16;
constexpr int32_t uc_op_set_callback = 0;
constexpr int32_t uc_op_set_user_data = 10;
constexpr int32_t uc_op_get_user_data = 11;

extern "C" HOST_LIB void* const ucFt[uc_entry_count];
