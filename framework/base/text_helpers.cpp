/*
 * Supplies basic string operations with int32_t positions and two links to the host: reading
 * resource strings and writing report lines. load_string reads an item into a static buffer while
 * the resource scope is active, ends the scope, and only then formats the text with the arguments.
 * A failed read yields a message naming the list and index instead, so callers get a text either
 * way.
 */
#include "framework/base/text_helpers.h"

#include "framework/base/resource_scope.h"

#include <algorithm>
#include <array>

#include "framework/base/charset.h"
#include "framework/base/text_convert.h"
#include "host/forwarders.h"

std::string lower_copy(const std::string& text) { return Archi_frame::to_lower(text); }

std::string substring(const std::string& text, int32_t position, int32_t count) {
  // These tests come before the casts, since a negative value would turn into a huge size_t and
  // substr throws for a position past the end. A count that is too large is harmless: ("abc", 1,
  // 9) gives "bc".
  if (position < 0 || position >= string_length(text) || count <= 0) return {};
  return text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
}

bool starts_with(const std::string& text, const std::string& prefix, bool ignore_case) {
  if (prefix.size() > text.size()) return false;
  // An empty prefix gives an empty head, so it matches any text.
  const std::string head = substring(text, 0, string_length(prefix));
  return ignore_case ? lower_copy(head) == lower_copy(prefix) : head == prefix;
}

int32_t string_length(const std::string& text) { return static_cast<int32_t>(text.size()); }

std::string double_to_string_2(double value) { return Archi_frame::double_to_string(value); }

std::string blanks(int32_t n) {
  return n < 1 ? std::string() : std::string(static_cast<std::size_t>(n), ' ');
}

namespace text_helpers_detail {
namespace {

// Host resource strings are at most 255 characters; the buffer is far larger and always ends in a
// NUL, whatever the host writes.
constexpr std::size_t buffer_size = 10240;

// The host layer has no operation of its own for the fixed string lists yet: both kinds are read
// with the one string operation.
bool read_item(string_kind, char* buffer, int16_t list, int16_t index) {
  return host_resource_get_string(buffer, list, index);
}

}  // namespace

std::string& load_string(std::string& out, string_kind kind, int16_t list, int16_t index,
                         std::span<const Archi_frame::format_arg> args) {
  // Clearing first does not harm an argument made from out, because format_arg holds its own copy
  // of a text.
  out.clear();
  static std::array<char, buffer_size> localised_buffer;
  static std::array<char, buffer_size> fixed_buffer;
  auto& buffer = kind == string_kind::localised ? localised_buffer : fixed_buffer;
  // The buffers outlive the call, so the previous item is wiped before the read. They are also
  // shared by later calls, so two threads must not load the same kind at once.
  buffer.fill('\0');
  Archi_frame::Archi_resource_scope scope;
  const bool found = read_item(kind, buffer.data(), list, index);
  scope.restore();
  buffer.back() = '\0';
  if (found) {
    out = Archi_frame::format_text(buffer.data(), args);
  } else {
    out = std::string(kind == string_kind::localised
                          ? "Failed to load localised string resource (id = "
                          : "Failed to load fixed string resource (id = ") +
          Archi_frame::int32_to_string(list) + ", index = " + Archi_frame::int32_to_string(index) +
          ")";
  }
  return out;
}

}  // namespace text_helpers_detail

void trace_line(const std::string& text, int32_t level) {
  // Multiplied in 64 bits, since 3 x level can exceed int32_t: level 1000000000 is capped at
  // INT32_MAX. Level 2 gives 6 blanks.
  const int64_t indent = std::min<int64_t>(int64_t{3} * level, INT32_MAX);
  const std::string line = blanks(static_cast<int32_t>(indent)) + text;
  host_report_write(line.c_str(), 0);
}
