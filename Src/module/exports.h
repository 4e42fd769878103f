// The two functions the module exports for the host's add-on protocol.
#pragma once

#define ARCHI_EXPORT extern "C" __attribute__((visibility("default")))

ARCHI_EXPORT int GetExportedFuncAddrs(void* entry_table);
ARCHI_EXPORT int SetImportedFuncAddrs(const void* operation_table);
