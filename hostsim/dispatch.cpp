/*
 * Fills the operation table with one generated function per operation, each of which forwards to
 * the op_ member of the same name on the current Host. The operation list is expanded twice, first
 * to define the functions and then to store their addresses, so a slot and its function come from
 * the same entry. The table holds no host: dispatcher::call looks it up each time and answers an
 * error without one. The helper templates turn the arguments into log text and a family code, and
 * supply the answer when the operation does not run.
 */
#include "hostsim/dispatch.h"

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "hostsim/cp1252.h"
#include "hostsim/host.h"
#include "hostsim/host_names.h"

namespace hostsim {
namespace {

// The call log's view of one argument; pointers never show their value, so logs compare.
template <class T>
void summarize_one(std::string& out, T v) {
  // Each branch below adds at least one character, so a non-empty text means an argument came
  // before. The arguments 7, true and a null pointer give "7, true, null".
  if (!out.empty()) out += ", ";
  // bool and uint32_t are integral types too, so they must be tested before the general integer
  // case; likewise the two string types before other pointers.
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    out += fourcc_text(v);
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(v);
  } else if constexpr (std::is_same_v<T, const char*>) {
    out += v ? "\"" + cp1252::to_utf8(v) + "\"" : "null";
  } else if constexpr (std::is_same_v<T, const char16_t*>) {
    out += v ? "u\"" + cp1252::utf16_to_utf8(v) + "\"" : "null";
  } else if constexpr (std::is_pointer_v<T>) {
    out += v ? "ptr" : "null";
  } else {
    out += "?";
  }
}

template <class... A>
std::string summarize(A... args) {
  std::string out;
  (summarize_one(out, args), ...);
  return out;
}

template <class... A>
std::optional<host::fourcc> family_code(int32_t s, A... args) {
  // The outer test is separate because the first element of an empty tuple does not compile.
  if constexpr (sizeof...(A) > 0) {
    using first = std::tuple_element_t<0, std::tuple<A...>>;
    if constexpr (std::is_same_v<first, uint32_t>)
      if (is_family(s)) return std::get<0>(std::tuple<A...>(args...));
  }
  return std::nullopt;
}

// The answer of a call that never reaches its operation: nothing for void, false for bool, else
// the code itself.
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

}  // namespace

// Every slot call passes here: fault injection, the call log, the token check, then the host.
struct dispatcher {
  template <class R, class Impl, class... A>
  static R call(int32_t s, bool has_token, host::module_token token, Impl impl, A... args) {
    Host* h = Host::current();
    if (!h) return empty_answer<R>(host::err_generic);
    // Both faults are fetched before the log entry is made, so that it can mark the call as
    // faulted.
    const fault* f = h->match_fault(s, family_code(s, args...));
    auto processor = h->take_processor_fault(s, family_code(s, args...));
    if (h->opts_.call_log)
      h->calls_.push_back({s, std::string(host::op_names[s]), summarize(args...), token,
                           f != nullptr || processor.has_value()});
    // A wrong token is noted as a problem, but the call still goes on.
    if (has_token && token != h->issued_token_)
      h->problem(std::string(host::op_names[s]) + ": called with a token the host did not issue");
    if (processor) h->raise(*processor, s);
    if (f) return empty_answer<R>(f->answer);
    return impl(*h, args...);
  }

  // One stub per operation: what the table holds.
#define HOST_LEAD_COMMA(...) __VA_OPT__(, ) __VA_ARGS__
// For operations without a token, so the check is off. HOST_LEAD_COMMA turns (x, y) into ", x, y"
// and () into nothing, which leaves no stray comma after the lambda.
#define HOST_REG_OP(s, n, k, p, a)                                                               \
  static HOST_RET_##k stub_##n p {                                                               \
    return call<HOST_RET_##k>(                                                                   \
        s, false, nullptr, [](Host& h, auto... x) { return h.op_##n(x...); } HOST_LEAD_COMMA a); \
  }
// The token is taken as an extra parameter for the check and is not handed on to the op_ member.
#define HOST_OP(s, n, k, p, a)                                                                \
  static HOST_RET_##k stub_##n HOST_TOKEN_FIRST p {                                           \
    return call<HOST_RET_##k>(                                                                \
        s, true, token, [](Host& h, auto... x) { return h.op_##n(x...); } HOST_LEAD_COMMA a); \
  }
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
#undef HOST_LEAD_COMMA
};

// Stored as untyped pointers, so a caller has to cast each slot back to the signature its
// operation was declared with.
void install_stubs(host::operation_table& table) {
#define HOST_REG_OP(s, n, k, p, a) table[s] = reinterpret_cast<void*>(&dispatcher::stub_##n);
#define HOST_OP(s, n, k, p, a) table[s] = reinterpret_cast<void*>(&dispatcher::stub_##n);
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
}

}  // namespace hostsim
