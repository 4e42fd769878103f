// Taking paths and keys apart, and moving text between the two widths.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

bool ends_with(const std::string& text, const std::string& ending, bool ignore_case);
// Up to the first c: without it when exclude, with it otherwise; the whole text without a c.
std::string text_before_first(const std::string& text, char c, bool exclude);
// Up to the last c after the first character; empty when there is none.
std::string text_before_last(const std::string& text, char c, bool exclude);
// From the first c on, the c itself removed when drop; empty when there is none.
std::string text_from_first(const std::string& text, char c, bool drop);
std::string text_tail(const std::string& text, uint32_t count);

int32_t string_to_int(const std::string& text);
std::string uint_to_string_into(uint32_t value);
std::u16string wide_from_string(const std::string& text);
std::u16string wide_from_c_string(const char* text);
std::string string_from_wide_c(const char16_t* text);

}  // namespace Archi_frame
