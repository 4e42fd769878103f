// UTF-8, the form of the files, to and from UTF-16: the boundaries of each encoded length,
// surrogate pairs, and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "framework/io/utf8.h"

using namespace Archi_frame;

namespace {

TEST(xml_reader_utf8, each_length_at_its_boundaries_both_ways) {
  struct {
    std::u16string wide;
    std::string utf8;
  } cases[] = {{u"\u007f", "\x7f"},
               {u"\u0080", "\xc2\x80"},
               {u"\u07ff", "\xdf\xbf"},
               {u"\u0800", "\xe0\xa0\x80"},
               {u"\uffff", "\xef\xbf\xbf"},
               {u"\U00010000", "\xf0\x90\x80\x80"},
               {u"\U0010ffff", "\xf4\x8f\xbf\xbf"}};
  for (auto& c : cases) {
    EXPECT_EQ(utf8_from_wide(c.wide), c.utf8);
    EXPECT_EQ(wide_from_utf8(c.utf8), c.wide);
  }
}

TEST(xml_reader_utf8, what_is_not_utf8_becomes_the_replacement) {
  struct {
    std::string bytes;
    std::u16string wide;
  } cases[] = {{"\xc0\xaf", u"\ufffd\ufffd"},                      // overlong
               {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},            // a surrogate
               {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // past U+10FFFF
               {"a\xe2\x82", u"a\ufffd\ufffd"},                    // cut short
               {"\x80", u"\ufffd"}};
  for (auto& c : cases) EXPECT_EQ(wide_from_utf8(c.bytes), c.wide);
  EXPECT_EQ(utf8_from_wide(std::u16string(1, char16_t(0xdc00))), "\xef\xbf\xbd");
}

}  // namespace
