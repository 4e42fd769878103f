// Slot numbers, function types and names generated from ops.def.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "host/codes.h"
#include "host/types.h"

namespace host {

constexpr int32_t slot_count = 344;
constexpr int32_t first_token_slot = 22;

#define HOST_RET_CODE int32_t
#define HOST_RET_BOOL bool
#define HOST_RET_VOID void
#define HOST_RET_VALUE int32_t
#define HOST_UNPAREN(...) __VA_ARGS__
#define HOST_TOKEN_FIRST(...) (host::module_token token __VA_OPT__(, ) __VA_ARGS__)
#define HOST_TOKEN_ARG_FIRST(...) (token __VA_OPT__(, ) __VA_ARGS__)

enum class slot : int32_t {
#define HOST_REG_OP(s, n, k, p, a) n = s,
#define HOST_OP(s, n, k, p, a) n = s,
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
};

// Where the list may put an operation: registration (called before initialize hands over the
// token) in slots 1 to 21, every other operation from slot 22 to the last slot, no slot twice.
namespace slot_checks {
constexpr bool registration_in_its_slots() {
#define HOST_REG_OP(s, n, k, p, a) \
  if (!((s) >= 1 && (s) < first_token_slot)) return false;
#define HOST_OP(s, n, k, p, a)
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
  return true;
}
constexpr bool the_rest_from_the_token_slot() {
#define HOST_REG_OP(s, n, k, p, a)
#define HOST_OP(s, n, k, p, a) \
  if (!((s) >= first_token_slot && (s) < slot_count)) return false;
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
  return true;
}
constexpr bool no_slot_twice() {
  std::array<int, slot_count> uses{};
#define HOST_REG_OP(s, n, k, p, a) \
  if ((s) < 0 || (s) >= slot_count || uses[s]++) return false;
#define HOST_OP(s, n, k, p, a) HOST_REG_OP(s, n, k, p, a)
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
  return true;
}
}  // namespace slot_checks
static_assert(slot_checks::registration_in_its_slots(),
              "a registration operation lies outside slots 1 to 21");
static_assert(slot_checks::the_rest_from_the_token_slot(),
              "an operation that takes the token lies outside slots 22 to 343");
static_assert(slot_checks::no_slot_twice(), "two operations share a slot");

// Function type of each slot, as the table holds it.
namespace fn {
#define HOST_REG_OP(s, n, k, p, a) using n = HOST_RET_##k(*) p;
#define HOST_OP(s, n, k, p, a) using n = HOST_RET_##k(*) HOST_TOKEN_FIRST p;
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
}  // namespace fn

// Whether a slot's operation takes the module token first.
constexpr bool takes_token(int32_t s) { return s >= first_token_slot; }

// Operation names by slot ("" for an empty slot), for the call log and fault injection.
inline constexpr std::array<std::string_view, slot_count> op_names = [] {
  std::array<std::string_view, slot_count> names{};
#define HOST_REG_OP(s, n, k, p, a) names[s] = #n;
#define HOST_OP(s, n, k, p, a) names[s] = #n;
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
  return names;
}();

// Slot of an operation name, or 0 when no operation has that name.
constexpr int32_t slot_of(std::string_view name) {
  for (int32_t i = 1; i < slot_count; ++i)
    if (op_names[i] == name) return i;
  return 0;
}

// The table the host hands to SetImportedFuncAddrs: one pointer per slot.
using operation_table = std::array<void*, slot_count>;
static_assert(sizeof(operation_table) == 2752);

}  // namespace host
