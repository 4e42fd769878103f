/*
 * Carries each operation's call from its table slot to the matching op_ method of the current
 * host. The operation list is expanded twice: once into typed stubs, once into the assignments
 * that put them in the table. A stub hands its arguments to one shared template, which consults
 * the fault registry first, then checks the token, and reaches the host only if no fault answers.
 * The host must be current at the time of the call, not when the table is filled.
 */
#include "hostsim/core/dispatch.h"

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "hostsim/core/call_summary.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/host.h"

namespace hostsim {
namespace {

// A code is reported only when the slot is a family and its first argument is a uint32_t. Other
// slots may lead with a uint32_t that is no code, hence the test of s.
template <class... A>
std::optional<host::fourcc> family_code(int32_t s, A... args) {
  if constexpr (sizeof...(A) > 0) {
    using first = std::tuple_element_t<0, std::tuple<A...>>;
    if constexpr (std::is_same_v<first, uint32_t>)
      if (is_family(s)) return std::get<0>(std::tuple<A...>(args...));
  }
  return std::nullopt;
}

// Bool and void operations cannot carry an error code, so it is dropped for them; a bool answers
// false whatever the code.
template <class R>
R empty_answer(int32_t code) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, bool>) {
    return false;
  } else {
    return code;
  }
}

// The kinds of operation of host/ops.def.
enum class op_kind { CODE, BOOL, VOID, VALUE };

// What the add-on's forwarder answers for an empty slot: 0x81060387, false, nothing, 0.
template <class R, op_kind K>
R absent_answer() {
  return empty_answer<R>(K == op_kind::CODE ? host::err_no_operation : 0);
}

}  // namespace

// Every slot call passes here: the fault registry and the call log, the token check, then the
// host at work.
struct dispatcher {
  template <class R, op_kind K, class Impl, class... A>
  static R call(int32_t s, bool has_token, host::module_token token, Impl impl, A... args) {
    Host* h = Host::current();
    if (!h) return empty_answer<R>(host::err_generic);
    // The text is built only while the log is on, as it would otherwise be thrown away.
    const std::string summary = faults::call_log_on() ? summarize<true>(args...) : std::string();
    // The pointer leads into the registry's own list, so it is read before the host's work can
    // change that list.
    const fault* f = faults::enter(s, host::op_names[s], family_code(s, args...), summary, token,
                                   h->in_callback_, true)
                         .fired;
    // A wrong token is reported but does not stop the call, and it is reported even when a fault
    // then answers.
    if (has_token && token != h->issued_token_)
      h->problem(std::string(host::op_names[s]) + ": called with a token the host did not issue");
    if (f) {
      switch (f->kind) {
        case fault_answer::processor_fault:
          h->fault_in_call(uint32_t(f->answer), host::op_names[s]);
        case fault_answer::code:
          return empty_answer<R>(f->answer);
        case fault_answer::out_of_memory:
          return empty_answer<R>(host::err_memory_full);
        case fault_answer::absent:
          return absent_answer<R, K>();
      }
    }
    // While this lives, library calls made by the host's own code are neither counted for faults
    // nor logged.
    faults::host_work busy;
    return impl(*h, args...);
  }

  // One stub per operation: what the table holds.
#define HOST_LEAD_COMMA(...) __VA_OPT__(, ) __VA_ARGS__
// Operations without a token pass false and null, which skips the token check.
#define HOST_REG_OP(s, n, k, p, a)                                                               \
  static HOST_RET_##k stub_##n p {                                                               \
    return call<HOST_RET_##k, op_kind::k>(                                                       \
        s, false, nullptr, [](Host& h, auto... x) { return h.op_##n(x...); } HOST_LEAD_COMMA a); \
  }
#define HOST_OP(s, n, k, p, a)                                                                \
  static HOST_RET_##k stub_##n HOST_TOKEN_FIRST p {                                           \
    return call<HOST_RET_##k, op_kind::k>(                                                    \
        s, true, token, [](Host& h, auto... x) { return h.op_##n(x...); } HOST_LEAD_COMMA a); \
  }
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
#undef HOST_LEAD_COMMA
};

// The slots hold untyped pointers, so a caller must cast each back to the exact signature of its
// stub before calling.
void install_stubs(host::operation_table& table) {
#define HOST_REG_OP(s, n, k, p, a) table[s] = reinterpret_cast<void*>(&dispatcher::stub_##n);
#define HOST_OP(s, n, k, p, a) table[s] = reinterpret_cast<void*>(&dispatcher::stub_##n);
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
}

}  // namespace hostsim
