// Numbers, identifiers and resource items to text and back, paths, and the small copying and
// joining chores. Numbers print through format_text, as the host platform's runtime prints them.
#pragma once
#include <cstdint>
#include <string>

#include "host/record.h"

namespace Archi_frame {

std::string int32_to_string(int32_t value);  // "%i"
std::string float_to_string(float value);    // "%.6g"
std::string double_to_string(double value);  // "%.14g"
std::string int_to_string(int64_t value);    // "%lli"
std::string uint_to_string(uint32_t value);  // "%lu"
std::u16string wide_int32_to_string(int32_t value);
std::u16string wide_float_to_string(float value);
std::u16string wide_double_to_string(double value);
std::u16string wide_int_to_string(int64_t value);
std::u16string wide_uint_to_string(uint32_t value);

// Leading-number parsing: leading white space is skipped, the number ends at the first character
// that cannot continue it, and a text without a number gives 0. Independent of the locale.
double string_to_double(const std::string& text);
double text_to_double(const std::string& text);
double c_string_to_double(const char* text, char** stop);
int32_t string_to_long(const std::string& text);  // saturates at the 32-bit bounds
double wide_to_double(const std::u16string& text);
double wide_c_to_double(const char16_t* text, const char16_t** stop);
int32_t wide_to_long(const std::u16string& text);

// Every character a digit, a '.' (unless integer_only) or a '-' at the front; "" is a number.
bool is_number(const std::string& text, bool integer_only);

// The host's texts of a time value and of a GUID (8-4-4-4-12 upper-case hexadecimal digits);
// empty when the host writes nothing.
std::string time_to_string(int32_t time, uint32_t flags);
std::u16string time_to_wide_string(int32_t time, uint32_t flags);
std::string guid_to_string(const host::guid& id);
std::u16string guid_to_wide_string(const host::guid& id);

// An item of the add-on's string lists, or the "Failed to load ..." text when it is missing.
std::string string_from_resource(int16_t list, int16_t item, bool localised);

// Removes the last levels components of a backslash path; the root of a drive ("C:\") stays.
std::string& path_up(std::string& path, int32_t levels);

std::string concat_c_string(const std::string& text, const char* tail);
std::string first_chars(const char* text, std::size_t count);  // at most the text's length
std::string string_from_c_2(const char* text);
std::string copy_string_2(const std::string& text);
std::string copy_string_3(const std::string& text);
std::string& assign_string(std::string& target, const std::string& source);
std::u16string wide_from_wide_c(const char16_t* text);
std::u16string copy_wide_string(const std::u16string& text);
std::u16string copy_wide_string_2(const std::u16string& text);

}  // namespace Archi_frame
