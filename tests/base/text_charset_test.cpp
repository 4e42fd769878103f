// The code page conversions, case changes and XML escaping.
#include <gtest/gtest.h>

#include "framework/base/charset.h"
#include "framework/base/text_convert.h"
#include "framework/base/xml_escape.h"

namespace Archi_frame {
namespace {

// Starts at 1 because both conversions stop at a zero byte. The size check comes first: each byte
// must give exactly one unit, or a later match could hide a shift.
TEST(Charset, EveryNonZeroByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::u16string wide = widen(all);
  ASSERT_EQ(wide.size(), all.size());
  EXPECT_EQ(narrow(wide), all);
}

// Between 0x80 and 0x9F the unit often differs from the byte, as with 0x80 and U+20AC. Bytes
// without an assigned character, such as 0x81 and 0x8D, map to the unit of the same value, and
// from 0xA0 on the values listed are equal again.
TEST(Charset, HighControlRangeMapsToItsCharacters) {
  struct {
    unsigned char byte;
    char16_t unit;
  } const cases[] = {{0x80, 0x20AC}, {0x81, 0x0081}, {0x85, 0x2026}, {0x8A, 0x0160},
                     {0x8D, 0x008D}, {0x91, 0x2018}, {0x96, 0x2013}, {0x99, 0x2122},
                     {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
  for (const auto& c : cases) {
    // Cast to int so that a failure shows the number rather than a raw character.
    SCOPED_TRACE(int(c.byte));
    EXPECT_EQ(widen(std::string(1, static_cast<char>(c.byte))), std::u16string(1, c.unit));
    EXPECT_EQ(narrow(std::u16string(1, c.unit)), std::string(1, static_cast<char>(c.byte)));
  }
}

// U+0080 has no byte, because byte 0x80 is taken by U+20AC, although U+0081 does have one.
TEST(Charset, UnitsOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(narrow(u"a\u0080b\u4E2Dc"), "a?b?c");
  // One mark for a pair, from the first code point past the 16-bit range to the last one.
  const std::u16string pairs[] = {u"x\U00010000y", u"x\U0001F600y", u"x\U0010FFFFy"};
  for (const std::u16string& text : pairs) {
    // Unit 1 is the high surrogate, which identifies the case: 0xD800, 0xD83D or 0xDBFF.
    SCOPED_TRACE(int(text[1]));
    EXPECT_EQ(narrow(text), "x?y");
  }
  // A low surrogate on its own also costs one mark, and the y after it is kept.
  EXPECT_EQ(narrow(std::u16string{u'x', char16_t(0xDC00), u'y'}), "x?y");
}

// The explicit length of 5 puts the zero inside the string; without it the literal itself would
// end there. Null pointers give empty text, and the _to forms replace the old content of their
// target.
TEST(Charset, ConversionsStopAtTheFirstNul) {
  EXPECT_EQ(widen(std::string("ab\0cd", 5)), u"ab");
  EXPECT_EQ(narrow(std::u16string(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(widen(""), u"");
  EXPECT_EQ(narrow(u""), "");
  EXPECT_EQ(wide_from_c(nullptr), u"");
  EXPECT_EQ(narrow_from_c(nullptr), "");
  EXPECT_EQ(narrow_from_c(u"\u00e9t\u00e9"), "\xe9t\xe9");
  EXPECT_EQ(wide_from_c("\x80"), u"\u20ac");
  std::u16string target = u"old";
  EXPECT_EQ(widen_to(target, "new"), u"new");
  std::string narrow_target = "old";
  EXPECT_EQ(narrow_to(narrow_target, u"new"), "new");
}

// No single offset fits: 0xE9 drops by 0x20 to 0xC9, 0x9A by 0x10 to 0x8A, and 0xFF by 0x60 to
// 0x9F. A change made with plain arithmetic would break one of these rows.
TEST(CaseChange, NarrowLettersOfTheCodePage) {
  struct {
    const char* lower;
    const char* upper;
  } const pairs[] = {{"abc xyz", "ABC XYZ"},
                     {"\xe0\xe9\xfe", "\xc0\xc9\xde"},
                     {"\x9a\x9c\x9e\xff", "\x8a\x8c\x8e\x9f"}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.lower);
    EXPECT_EQ(to_upper(p.lower), p.upper);
    EXPECT_EQ(upper_copy(p.lower), p.upper);
    EXPECT_EQ(to_lower(p.upper), p.lower);
  }
  // Not letters, or without a partner in the code page.
  const std::string unchanged = "1_\xd7\xf7\xdf\xb5\x80";
  EXPECT_EQ(to_upper(unchanged), unchanged);
  EXPECT_EQ(to_lower(unchanged), unchanged);
  EXPECT_EQ(to_lower(std::string("AB\0CD", 5)), "ab");
}

// The W of World stays as it was, so the rest is not lowered. Empty text must not be indexed.
TEST(CaseChange, CapitaliseTouchesTheFirstCharacterOnly) {
  EXPECT_EQ(capitalise("hello World"), "Hello World");
  EXPECT_EQ(capitalise("\xe9t\xe9"), "\xc9t\xe9");
  EXPECT_EQ(capitalise("1abc"), "1abc");
  EXPECT_EQ(capitalise(""), "");
  EXPECT_EQ(capitalise_wide(u"\u00e9t\u00e9"), u"\u00c9t\u00e9");
  EXPECT_EQ(capitalise_wide(u""), u"");
}

// The wide forms cannot go through the code page, where Greek, Cyrillic and U+0101 would all turn
// into question marks.
TEST(CaseChange, WideCoversLettersOutsideTheCodePage) {
  EXPECT_EQ(to_upper_wide(u"\u03b1\u03b2\u0434 \u0101"), u"\u0391\u0392\u0414 \u0100");
  EXPECT_EQ(to_lower_wide(u"\u0391\u0392\u0414 \u0100"), u"\u03b1\u03b2\u0434 \u0101");
  EXPECT_EQ(capitalise_wide(u"\u0101b"), u"\u0100b");
  // A surrogate pair passes unchanged, unit by unit.
  EXPECT_EQ(to_upper_wide(u"\U0001F600x"), u"\U0001F600X");
}

TEST(CaseChange, WideAgreesWithTheNarrowTable) {
  EXPECT_EQ(to_upper_wide(u"abc\u00e9\u00ff\u0161\u0153\u017e"),
            u"ABC\u00c9\u0178\u0160\u0152\u017d");
  EXPECT_EQ(to_lower_wide(u"ABC\u00c9\u0178\u0160\u0152\u017d"),
            u"abc\u00e9\u00ff\u0161\u0153\u017e");
  // The wide form carries on past a zero unit, whereas the narrow to_lower above ends at it.
  EXPECT_EQ(to_upper_wide(std::u16string(u"a\0b", 3)), std::u16string(u"A\0B", 3));
  EXPECT_EQ(to_upper_wide(u"\u00df\u4e2d\u00f7"), u"\u00df\u4e2d\u00f7");
}

// The ampersands that belong to new entities must not be escaped again: "<" has to become "&lt;"
// and not "&amp;lt;". An ampersand in the input is always replaced, even where it already begins
// an entity. Bytes above 0x7F pass unchanged, unlike in xml_escape.
TEST(XmlEscape, ReplacingStyleDoesNotEscapeItsOwnEntities) {
  EXPECT_EQ(xml_replace_reserved("&lt;"), "&amp;lt;");
  EXPECT_EQ(xml_replace_reserved("a<b>&'\"c"), "a&lt;b&gt;&amp;&apos;&quot;c");
  EXPECT_EQ(xml_replace_reserved("&&"), "&amp;&amp;");
  EXPECT_EQ(xml_replace_reserved("\xe9"), "\xe9");
  EXPECT_EQ(xml_replace_reserved_wide(u"<\u00e9&>"), u"&lt;\u00e9&amp;&gt;");
}

// Without markup only the ampersand and non-ASCII characters change; with it, angle brackets and
// both quotes do too. References carry the code point and not the byte, so 0x80 becomes 8364
// rather than 128.
TEST(XmlEscape, SinglePassWithAndWithoutMarkup) {
  struct {
    const char* text;
    bool markup;
    const char* expected;
  } const cases[] = {
      {"a<b>&\"'", false, "a<b>&amp;\"'"},
      {"a<b>&\"'", true, "a&lt;b&gt;&amp;&quot;&apos;"},
      {"caf\xe9", false, "caf&#233;"},
      {"\x80 \x81", true, "&#8364; &#129;"},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xml_escape(c.text, c.markup), c.expected);
    // Narrowing the result loses nothing, because all the expected texts are plain ASCII.
    EXPECT_EQ(narrow(xml_escape_wide(widen(c.text), c.markup)), c.expected);
  }
}

// A valid pair gives one reference for the whole code point, 128512 for U+1F600. Each surrogate
// without its partner gives 65533, the replacement character, so a reversed pair gives two. A high
// surrogate at the very end must not make the code read past the text.
TEST(XmlEscape, WideReferencesWholeCodePoints) {
  EXPECT_EQ(xml_escape_wide(u"\u20ac", false), u"&#8364;");
  EXPECT_EQ(xml_escape_wide(u"\U0001F600", false), u"&#128512;");
  EXPECT_EQ(xml_escape_wide(u"\U0010FFFF", false), u"&#1114111;");
  const std::u16string lone_high{u'a', char16_t(0xD83D), u'b'};
  EXPECT_EQ(xml_escape_wide(lone_high, false), u"a&#65533;b");
  const std::u16string lone_low{char16_t(0xDE00)};
  EXPECT_EQ(xml_escape_wide(lone_low, true), u"&#65533;");
  const std::u16string reversed{char16_t(0xDE00), char16_t(0xD83D)};
  EXPECT_EQ(xml_escape_wide(reversed, true), u"&#65533;&#65533;");
  const std::u16string high_at_end{u'x', char16_t(0xD83D)};
  EXPECT_EQ(xml_escape_wide(high_at_end, true), u"x&#65533;");
}

}  // namespace
}  // namespace Archi_frame
