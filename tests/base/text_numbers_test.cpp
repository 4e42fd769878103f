// Numbers to text and back, the number test, identifiers, and the formatter behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/base/text_convert.h"
#include "framework/base/text_format.h"

namespace Archi_frame {
namespace {

// The text is converted while the table is being built, so a row already holds the finished result
// and the test only compares it.
struct format_case {
  const char* name;
  std::string text;
  const char* expected;
};

class NumberFormat : public ::testing::TestWithParam<format_case> {};

TEST_P(NumberFormat, PrintsAsTheHostRuntime) { EXPECT_EQ(GetParam().text, GetParam().expected); }

// Doubles get 14 significant digits and floats 6, with exponents of at least three digits.
// 12345678901234 has 14 digits and stays fixed; 123456789012345 has 15 and switches to an
// exponent, its dropped 5 being an exact tie that rounds to the even 4. At the small end 0.0001 is
// still fixed, while 0.00001 is not. The integer rows hold the limits, where negating the minimum
// would overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormat,
    ::testing::Values(
        format_case{"double_half", double_to_string(2.5), "2.5"},
        format_case{"double_one", double_to_string(1.0), "1"},
        format_case{"double_negative_millionth", double_to_string(-0.000001), "-1e-006"},
        format_case{"double_fourteen_digits", double_to_string(1.0 / 3.0), "0.33333333333333"},
        format_case{"double_below_exponent_limit", double_to_string(12345678901234.0),
                    "12345678901234"},
        format_case{"double_at_exponent_limit", double_to_string(123456789012345.0),
                    "1.2345678901234e+014"},
        format_case{"double_large_exponent", double_to_string(1e300), "1e+300"},
        format_case{"double_smallest_fixed", double_to_string(0.0001), "0.0001"},
        format_case{"double_negative_zero", double_to_string(-0.0), "-0"},
        format_case{"float_six_digits", float_to_string(3.14159265f), "3.14159"},
        format_case{"float_exponent", float_to_string(1234567.0f), "1.23457e+006"},
        format_case{"float_small", float_to_string(0.00001f), "1e-005"},
        format_case{"int32_min", int32_to_string(std::numeric_limits<int32_t>::min()),
                    "-2147483648"},
        format_case{"int32_zero", int32_to_string(0), "0"},
        format_case{"int64_min", int_to_string(std::numeric_limits<int64_t>::min()),
                    "-9223372036854775808"},
        format_case{"int64_max", int_to_string(std::numeric_limits<int64_t>::max()),
                    "9223372036854775807"},
        format_case{"uint32_max", uint_to_string(std::numeric_limits<uint32_t>::max()),
                    "4294967295"}),
    [](const auto& info) { return std::string(info.param.name); });

// The wide forms must share the three-digit exponent and the full 64-bit range.
TEST(NumberFormat, WideFormsMatchTheNarrowOnes) {
  EXPECT_EQ(wide_double_to_string(-0.000001), u"-1e-006");
  EXPECT_EQ(wide_float_to_string(0.5f), u"0.5");
  EXPECT_EQ(wide_int32_to_string(-42), u"-42");
  EXPECT_EQ(wide_int_to_string(std::numeric_limits<int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(wide_uint_to_string(4000000000u), u"4000000000");
}

// The longer exponent has to be in place before padding: "1.234e+003" is 10 characters, so width
// 12 adds 2 blanks. With the sign it is 11, and the single zero goes between the sign and the
// digits.
TEST(FormatText, ExponentWidthAndPaddingAgree) {
  EXPECT_EQ(format_values("[%12.3e]", 1234.5), "[  1.234e+003]");
  EXPECT_EQ(format_values("[%-12.3e]", 1234.5), "[1.234e+003  ]");
  EXPECT_EQ(format_values("[%012.3e]", -1234.5), "[-01.234e+003]");
  EXPECT_EQ(format_values("[%E]", 0.0), "[0.000000E+000]");
  EXPECT_EQ(format_values("%g", std::numeric_limits<double>::infinity()), "inf");
}

// The shift binds tighter than the |, so the value is 4294967296 + 5 and its low 32 bits are 5. A
// plain l is 32 bits wide here, so -1 prints as 4294967295 under %lu. %hd keeps 16 bits: 70000 -
// 65536 = 4464.
TEST(FormatText, IntegerConversionsAre32BitUnlessWidened) {
  EXPECT_EQ(format_values("%i", int64_t{1} << 32 | 5), "5");
  EXPECT_EQ(format_values("%lli", int64_t{1} << 32 | 5), "4294967301");
  EXPECT_EQ(format_values("%lu", -1), "4294967295");
  EXPECT_EQ(format_values("%hd", 70000), "4464");
  EXPECT_EQ(format_values("%04X", 0xabu), "00AB");
  // The platform's own length prefixes.
  EXPECT_EQ(format_values("%I64d", int64_t{1} << 32 | 5), "4294967301");
  EXPECT_EQ(format_values("%I32d", int64_t{1} << 32 | 5), "5");
}

// A missing argument or one of the wrong type leaves the placeholder in the output, where the C
// functions would have undefined behaviour. %n and %p are copied as text even with arguments
// present, and so is a lone % at the end.
TEST(FormatText, PlaceholdersWithoutAFittingArgumentStayAsWritten) {
  EXPECT_EQ(format_values("a %s b %d"), "a %s b %d");
  EXPECT_EQ(format_values("%d and %d", 1), "1 and %d");
  EXPECT_EQ(format_values("%s", 12), "%s");
  EXPECT_EQ(format_values("%d", "text"), "%d");
  EXPECT_EQ(format_values("%n%p", 1, 2), "%n%p");
  EXPECT_EQ(format_values("100%% sure, 50%"), "100% sure, 50%");
}

// Integers serve as characters, 107 being k. A star takes its width or precision from the argument
// before the value, so 4 and 7 print 7 in four columns. A null text prints as "(null)".
TEST(FormatText, TextsCharactersAndStars) {
  EXPECT_EQ(format_values("<%s|%5s|%-4s|%.2s>", "ab", "cd", "e", std::string("xyz")),
            "<ab|   cd|e   |xy>");
  EXPECT_EQ(format_values("%c%c", 'o', 107), "ok");
  EXPECT_EQ(format_values("[%*d]", 4, 7), "[   7]");
  EXPECT_EQ(format_values("[%.*f]", 2, 3.14159), "[3.14]");
  EXPECT_EQ(format_values("%s", static_cast<const char*>(nullptr)), "(null)");
}

struct parse_case {
  const char* text;
  double value;
};

// Leading blanks are skipped and reading ends at the first character that does not fit: "1,5"
// gives 1, and "1e" gives 1 because the exponent has no digits. A blank after the sign leaves no
// number at all, while "0x10" is read as hexadecimal.
TEST(NumberParse, LeadingNumberOrZero) {
  const parse_case cases[] = {{"12abc", 12}, {"abc", 0},  {"", 0},       {"  -3.5e2x", -350},
                              {"+7", 7},     {"1,5", 1},  {".25", 0.25}, {"1e", 1},
                              {"- 1", 0},    {"0x10", 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(string_to_double(c.text), c.value);
    EXPECT_EQ(text_to_double(c.text), c.value);
    EXPECT_EQ(
        wide_to_double(std::u16string(c.text, c.text + std::char_traits<char>::length(c.text))),
        c.value);
  }
}

// The stop position counts from the start of the text, including skipped blanks: two blanks and
// "42" make 4. Without a number it is the start itself, which is how a caller tells "no number"
// from a real 0.
TEST(NumberParse, StopPositionsAreReported) {
  const char* text = "3.25 m";
  char* stop = nullptr;
  EXPECT_EQ(c_string_to_double(text, &stop), 3.25);
  EXPECT_EQ(stop, text + 4);

  const char16_t* wide = u"  42\u00e9";
  const char16_t* wide_stop = nullptr;
  EXPECT_EQ(wide_c_to_double(wide, &wide_stop), 42);
  EXPECT_EQ(wide_stop, wide + 4);

  const char16_t* none = u"x1";
  EXPECT_EQ(wide_c_to_double(none, &wide_stop), 0);
  EXPECT_EQ(wide_stop, none);
}

// Values beyond the range stick at the nearest limit instead of wrapping round. A fraction is
// dropped because reading stops at the point, so "123.9" gives 123.
TEST(NumberParse, IntegersStopAndSaturateAt32Bits) {
  EXPECT_EQ(string_to_long("123.9"), 123);
  EXPECT_EQ(string_to_long(" -17kg"), -17);
  EXPECT_EQ(string_to_long("kg"), 0);
  EXPECT_EQ(string_to_long("99999999999"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(string_to_long("-99999999999"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(wide_to_long(u"  +250 mm"), 250);
  EXPECT_EQ(wide_to_long(u"\u0661"), 0);  // a non-ASCII digit is no digit
  EXPECT_EQ(wide_to_long(u"-99999999999"), std::numeric_limits<int32_t>::min());
}

// The rule looks at characters, not at the value: digits and points in any number, with a minus
// only in front. That is why "1.2.3", "-" and empty text pass while "1e5", "+1" and a leading
// blank do not. With integer_only set, a point is refused too.
TEST(IsNumber, Table) {
  struct {
    const char* text;
    bool integer_only;
    bool expected;
  } const cases[] = {
      {"-12.5", false, true}, {"1.2.3", false, true}, {"", false, true},     {"-", false, true},
      {"12", true, true},     {"-12", true, true},    {"1-2", false, false}, {"+1", false, false},
      {"1.5", true, false},   {"1e5", false, false},  {" 1", false, false},  {"--1", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.integer_only ? " integer" : ""));
    EXPECT_EQ(is_number(c.text, c.integer_only), c.expected);
  }
}

// The bytes run 00, 11, 22 up to FF, since 15 * 17 = 255, so each digit pair shows where its byte
// went. The first field of four bytes and the next two of two bytes are printed in reverse; the
// last eight keep their order.
TEST(GuidText, FieldsInTheirByteOrder) {
  host::guid id;
  for (int i = 0; i < 16; ++i) id.bytes[i] = static_cast<unsigned char>(i * 17);
  EXPECT_EQ(guid_to_string(id), "33221100-5544-7766-8899-AABBCCDDEEFF");
  EXPECT_EQ(guid_to_wide_string(id), u"33221100-5544-7766-8899-AABBCCDDEEFF");
  EXPECT_EQ(guid_to_string(host::guid{}), "00000000-0000-0000-0000-000000000000");
}

// The second argument chooses the form: 0 for date and time, 1 for the date, 2 for the time. The
// value -1 is one second before 1970 and must count backwards rather than be taken as an error or
// a huge unsigned number.
TEST(TimeText, TheHostsTextOfATimeValue) {
  // 2001-09-09 01:46:40 UTC, and a time before 1970.
  EXPECT_EQ(time_to_string(1000000000, 0), "2001-09-09 01:46:40");
  EXPECT_EQ(time_to_string(1000000000, 1), "2001-09-09");
  EXPECT_EQ(time_to_wide_string(1000000000, 2), u"01:46:40");
  EXPECT_EQ(time_to_string(-1, 0), "1969-12-31 23:59:59");
}

}  // namespace
}  // namespace Archi_frame
