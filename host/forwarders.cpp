/*
 * Keeps the add-on's copy of the host's operation table and generates a host_ function for each
 * entry of host/ops.def. Each function looks up its slot on every call, so import_table and
 * reset_table take effect at once. While a slot is null, the function returns a fallback instead
 * of calling.
 */
#include "host/forwarders.h"

#include <cstring>

namespace host {
namespace {
operation_table g_table{};
bool g_imported = false;
module_token g_token = nullptr;
}  // namespace

// Takes no length: the source must be readable for the whole size of g_table.
void import_table(const void* table) {
  std::memcpy(g_table.data(), table, sizeof g_table);
  g_imported = true;
}
bool table_imported() { return g_imported; }
// Slot 0 and numbers outside the table answer null, like an unfilled slot, so one test covers all
// three.
void* table_slot(int32_t s) { return s > 0 && s < slot_count ? g_table[s] : nullptr; }
void set_token(module_token t) { g_token = t; }
module_token token() { return g_token; }
void reset_table() {
  g_table.fill(nullptr);
  g_imported = false;
  g_token = nullptr;
}

}  // namespace host

// Only the CODE kind reports a missing operation distinctly; false or 0 can also be a real answer.
#define HOST_EMPTY_CODE return host::err_no_operation;
#define HOST_EMPTY_BOOL return false;
#define HOST_EMPTY_VOID return;
#define HOST_EMPTY_VALUE return 0;

#define HOST_REG_OP(s, n, k, p, a)                               \
  HOST_RET_##k host_##n p {                                      \
    auto f = reinterpret_cast<host::fn::n>(host::table_slot(s)); \
    if (!f) {                                                    \
      HOST_EMPTY_##k                                             \
    }                                                            \
    return f a;                                                  \
  }
// Unlike HOST_REG_OP, this fetches the current module token on each call for the argument list.
#define HOST_OP(s, n, k, p, a)                                   \
  HOST_RET_##k host_##n p {                                      \
    auto f = reinterpret_cast<host::fn::n>(host::table_slot(s)); \
    if (!f) {                                                    \
      HOST_EMPTY_##k                                             \
    }                                                            \
    [[maybe_unused]] host::module_token token = host::token();   \
    return f HOST_TOKEN_ARG_FIRST a;                             \
  }
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
