// Length-prefixed strings: the 255 bound, joining and the bad-index exception.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "framework/base/exception.h"
#include "framework/base/pascal_string.h"

namespace Archi_frame {
namespace {

// Checks that a length-prefixed string keeps at most 255 characters and stays one 256-byte record,
// a length byte followed by the characters. The cases build their strings through this helper, and
// compare the contents with std::string texts or look at the raw bytes. Reads, writes and length
// changes outside the range must raise and leave the text as it was.
Archi_pascal_string make(const std::string& text) {
  Archi_pascal_string s;
  s.assign(text);
  return s;
}

// The details are compared character for character, so the double space and the spelling are part
// of the expectation.
const std::string bad_index_details =
    "Attempt to use invalid array index.  Error rasied by class Archi_pascal_string.";

TEST(PascalString, AssignKeepsAtMost255Characters) {
  const std::string long_text(300, 'x');
  const auto s = make(long_text);
  EXPECT_EQ(s.length(), 255);
  EXPECT_EQ(s.text(), long_text.substr(0, 255));
  EXPECT_EQ(make("").length(), 0);
  // The explicit count of 3 keeps the zero byte; from the bare literal std::string would stop
  // after "a".
  EXPECT_EQ(make(std::string("a\0b", 3)).text(), std::string("a\0b", 3));
}

TEST(PascalString, JoiningTruncatesAt255) {
  struct {
    std::size_t left, right, expected;
  } const cases[] = {{250, 10, 255}, {0, 10, 10}, {255, 1, 255}, {100, 155, 255}, {100, 100, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " + " + std::to_string(c.right));
    const auto left = make(std::string(c.left, 'L'));
    const auto right = make(std::string(c.right, 'R'));
    // The left text survives whole and the right one fills what room is left: 250 + 10 gives 250 L
    // and 5 R, 255 + 1 gives no R.
    const std::string expected = std::string(c.left, 'L') + std::string(c.expected - c.left, 'R');

    const auto joined = left.plus(right);
    EXPECT_EQ(joined.text(), expected);
    EXPECT_EQ(left.length(), c.left);  // plus leaves its operands alone
    EXPECT_EQ(left.plus(std::string(c.right, 'R')).text(), expected);

    auto in_place = left;
    const auto answered = in_place.append(right);
    EXPECT_EQ(in_place.text(), expected);
    EXPECT_TRUE(answered.equals(in_place));
    EXPECT_EQ(right.length(), c.right);
  }
}

TEST(PascalString, AppendingItself) {
  auto s = make("abc");
  // Source and target are one object, so the length to copy must be the one before growth. With
  // 200 characters, 55 more fit.
  s.append(s);
  EXPECT_EQ(s.text(), "abcabc");
  auto big = make(std::string(200, 'z'));
  big.append(big);
  EXPECT_EQ(big.text(), std::string(255, 'z'));
}

TEST(PascalString, EqualityNeedsEqualLengths) {
  EXPECT_FALSE(make("abc").equals(make("ab")));
  EXPECT_FALSE(make("ab").equals(make("abc")));
  EXPECT_TRUE(make("abc").equals(make("abc")));
  EXPECT_FALSE(make("abc").equals(make("abC")));
  EXPECT_TRUE(make("abc").equals(std::string("abc")));
  EXPECT_FALSE(make("abc").equals(std::string("abcd")));
  EXPECT_TRUE(make("").equals(std::string()));
}

TEST(PascalString, IndexesAndLengthsOutOfRangeRaise) {
  auto s = make("abc");
  EXPECT_EQ(s.at(0), 'a');
  s.at(2) = 'Z';
  EXPECT_EQ(s.text(), "abZ");
  // The bound is the current length, 3, not the capacity. 256 cut to a byte would be 0, a valid
  // index.
  for (int32_t bad : {-1, 3, 256}) {
    SCOPED_TRACE(bad);
    try {
      (void)s.at(bad);
      ADD_FAILURE() << "no exception";
    } catch (const Archi_except_badindex& e) {
      EXPECT_EQ(e.details(), bad_index_details);
    }
    const Archi_pascal_string& constant = s;
    EXPECT_THROW((void)constant.at(bad), Archi_except_badindex);
  }
  for (int32_t bad : {-1, 256, 100000}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(s.set_length(bad), Archi_exception);
    EXPECT_EQ(s.text(), "abZ");
  }
  // Shortening also moves the index bound: 1 was readable before and now raises.
  s.set_length(1);
  EXPECT_EQ(s.text(), "a");
  EXPECT_THROW((void)s.at(1), Archi_except_badindex);
  s.set_length(0);
  EXPECT_THROW((void)s.at(0), Archi_except_badindex);
}

TEST(PascalString, IsAPlain256ByteRecord) {
  // One length byte plus 255 characters. Trivial copyability is what permits the memcpy below.
  static_assert(sizeof(Archi_pascal_string) == 256);
  static_assert(std::is_trivially_copyable_v<Archi_pascal_string>);
  const auto s = make("name");
  unsigned char raw[256];
  std::memcpy(raw, &s, sizeof raw);
  EXPECT_EQ(raw[0], 4);
  EXPECT_EQ(std::memcmp(raw + 1, "name", 4), 0);
}

}  // namespace
}  // namespace Archi_frame
