// Text helpers the covering tools share with the framework: case-folded copies and prefix tests
// for part parameter names, formatted texts from the add-on's string lists, and indented lines in
// the host's report window.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "framework/base/text_format.h"

std::string lower_copy(const std::string& text);
// Empty when position is negative or at or past the end; otherwise at most count characters.
std::string substring(const std::string& text, int32_t position, int32_t count);
bool starts_with(const std::string& text, const std::string& prefix, bool ignore_case);
int32_t string_length(const std::string& text);
std::string double_to_string_2(double value);
// n blanks; empty for n below 1.
std::string blanks(int32_t n);

namespace text_helpers_detail {
enum class string_kind { localised, fixed };
// Reads the item with the add-on's resource module active and formats it with the arguments;
// a missing item gives the "Failed to load ..." text.
std::string& load_string(std::string& out, string_kind kind, int16_t list, int16_t index,
                         std::span<const Archi_frame::format_arg> args);
}  // namespace text_helpers_detail

// The item of a localised string list used as a printf format for the arguments.
template <class... A>
std::string& load_localised_string(std::string& out, int16_t list, int16_t index,
                                   const A&... args) {
  const std::array<Archi_frame::format_arg, sizeof...(A)> list_args{
      Archi_frame::format_arg(args)...};
  return text_helpers_detail::load_string(out, text_helpers_detail::string_kind::localised, list,
                                          index, list_args);
}

// The same for the fixed (not localised) string lists.
template <class... A>
std::string& load_fixed_string(std::string& out, int16_t list, int16_t index, const A&... args) {
  const std::array<Archi_frame::format_arg, sizeof...(A)> list_args{
      Archi_frame::format_arg(args)...};
  return text_helpers_detail::load_string(out, text_helpers_detail::string_kind::fixed, list, index,
                                          list_args);
}

// Writes 3 x level blanks and the text as one line to the host's report window.
void trace_line(const std::string& text, int32_t level);
