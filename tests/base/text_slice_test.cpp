// Slicing texts apart, path_up and the copying chores.
#include <gtest/gtest.h>

#include <functional>

#include "framework/base/text_convert.h"
#include "framework/base/text_slice.h"

namespace Archi_frame {
namespace {

// Runs the slicing functions through a table whose rows each hold a call as a lambda and the text
// it must give, so functions with different parameters share one test body. Separate tests cover
// suffix comparison, walking up a path, the conversions and the copying helpers, with null
// pointers and counts beyond the text among the inputs.
struct slice_case {
  const char* name;
  std::function<std::string()> run;
  const char* expected;
};

class Slicing : public ::testing::TestWithParam<slice_case> {};

// The result is a std::string, so this compares characters with the expected C string, not
// pointers.
TEST_P(Slicing, Gives) { EXPECT_EQ(GetParam().run(), GetParam().expected); }

// With true the delimiter is left out, with false it is kept. An absent delimiter differs by
// function: text_before_first gives the whole text, while text_before_last and text_from_first
// give an empty one. The last lambda turns the row's name into the test name, so names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Slicing,
    ::testing::Values(
        slice_case{"before_first_bracket_excluded",
                   [] { return text_before_first("a]b", ']', true); }, "a"},
        slice_case{"before_first_bracket_kept", [] { return text_before_first("a]b", ']', false); },
                   "a]"},
        slice_case{"before_first_absent_whole", [] { return text_before_first("ab", ']', true); },
                   "ab"},
        slice_case{"before_first_empty", [] { return text_before_first("", ']', false); }, ""},
        slice_case{"before_first_at_front", [] { return text_before_first("]x]", ']', true); }, ""},
        slice_case{"before_last_path", [] { return text_before_last("a\\b\\c", '\\', true); },
                   "a\\b"},
        slice_case{"before_last_path_kept", [] { return text_before_last("a\\b\\c", '\\', false); },
                   "a\\b\\"},
        slice_case{"before_last_absent_empty", [] { return text_before_last("abc", '\\', true); },
                   ""},
        slice_case{"before_last_absent_kept_empty",
                   [] { return text_before_last("abc", '\\', false); }, ""},
        slice_case{"before_last_only_first", [] { return text_before_last("\\abc", '\\', false); },
                   "\\"},
        slice_case{"before_last_only_first_excluded",
                   [] { return text_before_last("\\abc", '\\', true); }, ""},
        slice_case{"before_last_extension",
                   [] { return text_before_last("plan.v2.xml", '.', true); }, "plan.v2"},
        slice_case{"before_last_trailing", [] { return text_before_last("dir\\", '\\', true); },
                   "dir"},
        slice_case{"from_first_dropped", [] { return text_from_first("x[y]", '[', true); }, "y]"},
        slice_case{"from_first_kept", [] { return text_from_first("x[y]", '[', false); }, "[y]"},
        slice_case{"from_first_absent", [] { return text_from_first("xy", '[', true); }, ""},
        slice_case{"from_first_last_char", [] { return text_from_first("key=", '=', true); }, ""},
        slice_case{"tail_longer_than_text", [] { return text_tail("abc", 5); }, "abc"},
        slice_case{"tail_exact", [] { return text_tail("abc", 3); }, "abc"},
        slice_case{"tail_two", [] { return text_tail("abc", 2); }, "bc"},
        slice_case{"tail_none", [] { return text_tail("abc", 0); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndsWith, CaseAndLength) {
  EXPECT_TRUE(ends_with("File.XML", ".xml", true));
  EXPECT_FALSE(ends_with("File.XML", ".xml", false));
  EXPECT_TRUE(ends_with("File.xml", ".xml", false));
  EXPECT_FALSE(ends_with("ml", ".xml", true));
  EXPECT_TRUE(ends_with("abc", "", false));
  // 0xC9 and 0xE9 are the upper and lower case of one accented letter in Windows-1252, so ignoring
  // case must reach beyond ASCII.
  EXPECT_TRUE(ends_with("CAF\xc9", "\xe9", true));
}

// Each level removes the last component and keeps the separator before it; a trailing separator
// does not count as a level of its own. The walk stops at a root such as "C:\" or "\", while a
// relative path runs out to an empty text. Zero or negative levels change nothing.
TEST(PathUp, Table) {
  struct {
    const char* path;
    int32_t levels;
    const char* expected;
  } const cases[] = {
      {"C:\\Folder\\Sub\\file.txt", 1, "C:\\Folder\\Sub\\"},
      {"C:\\Folder\\Sub\\file.txt", 2, "C:\\Folder\\"},
      {"C:\\Folder\\Sub\\file.txt", 3, "C:\\"},
      {"C:\\Folder\\Sub\\file.txt", 9, "C:\\"},
      {"C:\\Folder\\Sub\\", 1, "C:\\Folder\\"},
      {"C:\\", 1, "C:\\"},
      {"d:\\x", 1, "d:\\"},
      {"file.txt", 1, ""},
      {"a\\b", 5, ""},
      {"\\a", 1, "\\"},
      {"\\", 1, "\\"},
      {"", 1, ""},
      {"C:\\a\\b", 0, "C:\\a\\b"},
      {"C:\\a\\b", -2, "C:\\a\\b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " / " + std::to_string(c.levels));
    std::string path = c.path;
    // The path is changed in place and the same object is returned, hence the comparison of
    // addresses.
    EXPECT_EQ(&path_up(path, c.levels), &path);
    EXPECT_EQ(path, c.expected);
  }
}

TEST(TextConversions, SlicingNamesOfTheConversions) {
  EXPECT_EQ(string_to_int("42 mm"), 42);
  // This is the largest 32-bit unsigned value; read as signed it would print as -1.
  EXPECT_EQ(uint_to_string_into(4294967295u), "4294967295");
  // The hex escape ends at "u", which is no hex digit, so the first byte is 0x80, the euro sign in
  // Windows-1252.
  EXPECT_EQ(wide_from_string("\x80uro"), u"\u20acuro");
  EXPECT_EQ(wide_from_c_string("abc"), u"abc");
  EXPECT_EQ(string_from_wide_c(u"\u20ac"), "\x80");
}

TEST(CopyingChores, NullAndShortInputsAreSafe) {
  EXPECT_EQ(concat_c_string("ab", "cd"), "abcd");
  // A null pointer counts as an empty text in these helpers, and a count beyond the end gives the
  // whole text.
  EXPECT_EQ(concat_c_string("ab", nullptr), "ab");
  EXPECT_EQ(first_chars("abcdef", 3), "abc");
  EXPECT_EQ(first_chars("ab", 10), "ab");
  EXPECT_EQ(first_chars(nullptr, 2), "");
  EXPECT_EQ(string_from_c_2(nullptr), "");
  EXPECT_EQ(wide_from_wide_c(nullptr), u"");
  EXPECT_EQ(wide_from_wide_c(u"x"), u"x");
  std::string target = "old";
  EXPECT_EQ(&assign_string(target, "new"), &target);
  EXPECT_EQ(target, "new");
}

}  // namespace
}  // namespace Archi_frame
