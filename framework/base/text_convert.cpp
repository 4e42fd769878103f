/*
 * Turns numbers into text through format_values, and the wide variants then widen that result.
 * Parsing runs the other way through strtod_l and strtoll_l with one shared "C" locale, after wide
 * text has been reduced to bytes of the same length. Host texts for times and GUIDs are collected
 * in zeroed local buffers and copied out as strings. The helpers that take raw pointers test for
 * null first, because neither the C parsers nor std::string accept it.
 */
#include "framework/base/text_convert.h"

#include <locale.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

#include "framework/base/text_helpers.h"
#include "framework/base/charset.h"
#include "host/lib/root.h"
#include "framework/base/text_format.h"

namespace Archi_frame {
namespace {

// Copies each char to one UTF-16 unit without decoding, so it fits only ASCII, such as printed
// numbers; other text needs widen().
std::u16string ascii_wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Parsing follows the "C" locale whatever locale the host process has set.
locale_t c_locale() {
  // Created on the first call and kept for the life of the process, so callers must not free it.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// strtoll_l already stops at the 64-bit bounds, and this narrows the result further: "99999999999"
// ends as 2147483647 instead of wrapping.
int32_t clamp32(long long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The wide text as bytes one for one: ASCII stays, anything else stops a number.
std::string number_bytes(const char16_t* text, std::size_t length) {
  // One byte per unit keeps offsets equal in both texts, which wide_c_to_double relies on. Plain
  // truncation would be wrong: U+0131 would become 0x31, the digit '1', whereas '\x01' is neither
  // a digit nor white space.
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i)
    bytes[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '\x01';
  return bytes;
}

}  // namespace

std::string int32_to_string(int32_t value) { return format_values("%i", value); }
std::string float_to_string(float value) {
  // Six significant digits: 100000 prints as "100000", but 1000000 as "1e+006", with the
  // formatter's three-digit exponent.
  return format_values("%.6g", static_cast<double>(value));
}
std::string double_to_string(double value) { return format_values("%.14g", value); }
std::string int_to_string(int64_t value) { return format_values("%lli", value); }
// A single "l" does not select 64 bits in format_text; the value prints at 32 bits, which is the
// full range of the parameter.
std::string uint_to_string(uint32_t value) { return format_values("%lu", value); }
std::u16string wide_int32_to_string(int32_t value) { return ascii_wide(int32_to_string(value)); }
std::u16string wide_float_to_string(float value) { return ascii_wide(float_to_string(value)); }
std::u16string wide_double_to_string(double value) { return ascii_wide(double_to_string(value)); }
std::u16string wide_int_to_string(int64_t value) { return ascii_wide(int_to_string(value)); }
std::u16string wide_uint_to_string(uint32_t value) { return ascii_wide(uint_to_string(value)); }

double c_string_to_double(const char* text, char** stop) {
  if (!text) {
    if (stop) *stop = nullptr;
    return 0;
  }
  return strtod_l(text, stop, c_locale());
}

double string_to_double(const std::string& text) {
  return c_string_to_double(text.c_str(), nullptr);
}
double text_to_double(const std::string& text) { return string_to_double(text); }

int32_t string_to_long(const std::string& text) {
  return clamp32(strtoll_l(text.c_str(), nullptr, 10, c_locale()));
}

double wide_c_to_double(const char16_t* text, const char16_t** stop) {
  if (!text) {
    if (stop) *stop = nullptr;
    return 0;
  }
  std::size_t length = 0;
  while (text[length]) ++length;
  const std::string bytes = number_bytes(text, length);
  char* end = nullptr;
  const double value = strtod_l(bytes.c_str(), &end, c_locale());
  // The byte offset is also the offset in the wide text. For "1.5x", end is 3 bytes in and *stop
  // points at the 'x'; without a number *stop is text itself.
  if (stop) *stop = text + (end - bytes.c_str());
  return value;
}

double wide_to_double(const std::u16string& text) {
  return wide_c_to_double(text.c_str(), nullptr);
}

int32_t wide_to_long(const std::u16string& text) {
  const std::string bytes = number_bytes(text.c_str(), text.size());
  return clamp32(strtoll_l(bytes.c_str(), nullptr, 10, c_locale()));
}

// Tests characters, not form, and is narrower than the parsers: "1e5", "+5" and " 5" are refused
// here although string_to_double reads them. A '-' counts only at index 0.
bool is_number(const std::string& text, bool integer_only) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' && i == 0) continue;
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && !integer_only) continue;
    return false;
  }
  return true;
}

std::string guid_to_string(const host::guid& id) {
  char buffer[255] = {};
  // A result other than 0 is taken as failure and gives the empty text, whatever the buffer holds.
  if (HostRoot_GuidToString(id.bytes.data(), buffer, sizeof buffer) != 0) return {};
  return buffer;
}

std::string time_to_string(int32_t time, uint32_t flags) {
  // The zero fill makes the buffer read as an empty text if the host writes nothing.
  char buffer[1024] = {};
  TIGetTimeString(time, flags, buffer, sizeof buffer);
  return buffer;
}

std::u16string time_to_wide_string(int32_t time, uint32_t flags) {
  return widen(time_to_string(time, flags));
}

std::u16string guid_to_wide_string(const host::guid& id) { return widen(guid_to_string(id)); }

// No arguments are passed on, so a placeholder in the item stays as written, while "%%" still
// becomes "%".
std::string string_from_resource(int16_t list, int16_t item, bool localised) {
  std::string text;
  if (localised)
    load_localised_string(text, list, item);
  else
    load_fixed_string(text, list, item);
  return text;
}

std::string& path_up(std::string& path, int32_t levels) {
  if (path.empty() || levels < 1) return path;
  // The root of a drive is never cut.
  const std::size_t root =
      path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
              ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))
          ? 3
          : 0;
  // Starts on the last character and steps back before searching, so a trailing backslash does not
  // count as a level: "C:\a\b" and "C:\a\b\" both give "C:\a\" for one level.
  std::ptrdiff_t i = static_cast<std::ptrdiff_t>(path.size()) - 1;
  for (int32_t level = 0; level < levels && i > 0; ++level) {
    --i;
    while (i > 0 && path[static_cast<std::size_t>(i)] != '\\') --i;
  }
  // Keeps the backslash that ended the search. If the search ran to index 0 without one, nothing
  // is kept, so "a\b" cut by two levels becomes empty unless the drive root below holds it.
  if (path[static_cast<std::size_t>(i)] == '\\') ++i;
  std::size_t keep = static_cast<std::size_t>(i);
  if (keep < root) keep = root;
  path.resize(keep);
  return path;
}

std::string concat_c_string(const std::string& text, const char* tail) {
  return tail ? text + tail : text;
}

std::string first_chars(const char* text, std::size_t count) {
  // strnlen reads no further than count, so the text needs no NUL if count characters are
  // readable.
  return text ? std::string(text, strnlen(text, count)) : std::string();
}

std::string string_from_c_2(const char* text) { return text ? std::string(text) : std::string(); }
std::string copy_string_2(const std::string& text) { return text; }
std::string copy_string_3(const std::string& text) { return text; }

std::string& assign_string(std::string& target, const std::string& source) {
  target = source;
  return target;
}

std::u16string wide_from_wide_c(const char16_t* text) {
  return text ? std::u16string(text) : std::u16string();
}
std::u16string copy_wide_string(const std::u16string& text) { return text; }
std::u16string copy_wide_string_2(const std::u16string& text) { return text; }

}  // namespace Archi_frame
