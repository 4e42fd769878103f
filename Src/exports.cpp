// Placeholder for the protocol exports.
extern "C" __attribute__((visibility("default"))) int GetExportedFuncAddrs(void*) { return 0; }
extern "C" __attribute__((visibility("default"))) int SetImportedFuncAddrs(void*) { return 0; }
