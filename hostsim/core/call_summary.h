// The call log's view of a call's arguments: numbers, codes and texts as they are, pointers only
// as ptr or null, so that logs compare between runs.
#pragma once
#include <string>
#include <type_traits>

#include "hostsim/core/cp1252.h"
#include "hostsim/core/names.h"

namespace hostsim {

// Slots pass four-character codes as their 32-bit unsigned arguments; library functions do not.
template <bool Fourcc, class T>
void summarize_one(std::string& out, const T& v) {
  if (!out.empty()) out += ", ";
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (Fourcc && std::is_same_v<T, uint32_t>) {
    out += fourcc_text(v);
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    out += std::to_string(v);
  } else if constexpr (std::is_same_v<T, const char*>) {
    out += v ? "\"" + cp1252::to_utf8(v) + "\"" : "null";
  } else if constexpr (std::is_same_v<T, std::string>) {
    out += "\"" + cp1252::to_utf8(v) + "\"";
  } else if constexpr (std::is_same_v<T, const char16_t*>) {
    out += v ? "u\"" + cp1252::utf16_to_utf8(v) + "\"" : "null";
  } else if constexpr (std::is_pointer_v<T>) {
    out += v ? "ptr" : "null";
  } else {
    out += "?";
  }
}

template <bool Fourcc, class... A>
std::string summarize(const A&... args) {
  std::string out;
  (summarize_one<Fourcc>(out, args), ...);
  return out;
}

}  // namespace hostsim
