// The add-on's entry functions. Their full bodies come with the callbacks and the project context.
#include "Src/entry.h"

#include "host/forwarders.h"

int32_t check_environment(void*) { return 2; }
int32_t register_interface() { return 0; }
int32_t initialize() { return 0; }
int32_t free_data() { return 0; }
