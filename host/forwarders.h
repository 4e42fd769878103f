// The add-on's forwarders to the host operation table: host_<name>, one per operation.
#pragma once
#include "host/ops.h"

#define HOST_REG_OP(s, n, k, p, a) HOST_RET_##k host_##n p;
#define HOST_OP(s, n, k, p, a) HOST_RET_##k host_##n p;
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP

namespace host {

// The add-on's copy of the host's table and the module token.
void import_table(const void* table);
bool table_imported();
void* table_slot(int32_t s);
void set_token(module_token token);
module_token token();
// Forgets the table and the token; used when the module is taken down.
void reset_table();

}  // namespace host
