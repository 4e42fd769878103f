// String lists and name patterns.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "framework/base/name_pattern.h"
#include "framework/base/string_list.h"

namespace Archi_frame {
namespace {

// Exercises a string list through indexes, insertion, search and copying, then name patterns with
// "*" wildcards. The list tests start from these three entries and mostly compare the joined text,
// which shows order and content at once. The pattern tests match a table of names, then rebuild
// patterns from their own text to see that the meaning holds.
Archi_string_list three() {
  Archi_string_list list;
  for (const char* t : {"one", "two", "three"}) list.add(t, false);
  return list;
}

// Index 3 is one past the end. Reads there give an empty text and writes are dropped; the list
// does not grow.
TEST(StringList, IndexesOutOfRangeReadEmptyAndWriteNowhere) {
  auto list = three();
  EXPECT_EQ(list.get(5), "");
  EXPECT_EQ(list.get(3), "");
  EXPECT_EQ(list.get(-1), "");
  EXPECT_EQ(list.get(2), "three");
  list.set("x", -1);
  list.set("x", 3);
  EXPECT_EQ(list.text(), "one\r\ntwo\r\nthree\r\n");
  list.set("TWO", 1);
  EXPECT_EQ(list.get(1), "TWO");
}

// -4 is taken as 0 and 99 as the end. When "mid" goes in at 2 the list already begins with "front"
// and "one", so it lands before "two".
TEST(StringList, InsertClampsItsIndex) {
  auto list = three();
  list.insert("front", -4);
  list.insert("back", 99);
  list.insert("mid", 2);
  EXPECT_EQ(list.text(), "front\r\none\r\nmid\r\ntwo\r\nthree\r\nback\r\n");
  EXPECT_EQ(list.count(), 6);
}

TEST(StringList, UniqueAddAndFind) {
  auto list = three();
  list.add("two", true);
  EXPECT_EQ(list.count(), 3);
  // Uniqueness and search heed letter case, so "Two" is a new entry at 3. The forced second "two"
  // goes to 4, and find still answers the first one, at 1.
  list.add("Two", true);
  EXPECT_EQ(list.count(), 4);
  list.add("two", false);
  EXPECT_EQ(list.count(), 5);
  EXPECT_EQ(list.find("two"), 1);
  EXPECT_EQ(list.find("Two"), 3);
  EXPECT_EQ(list.find("four"), -1);
  EXPECT_EQ(Archi_string_list().text(), "");
}

TEST(StringList, CopiesAreIndependent) {
  auto list = three();
  Archi_string_list copy = list;
  // The copy must own its entries: a change to it may not show in the source until it is assigned
  // back.
  copy.set("changed", 0);
  EXPECT_EQ(list.get(0), "one");
  list = copy;
  EXPECT_EQ(list.get(0), "changed");
}

struct pattern_case {
  const char* pattern;
  const char* name;
  bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// pattern_case.
void PrintTo(const pattern_case& c, std::ostream* os) {
  *os << "'" << c.pattern << "' on '" << c.name << "'";
}

// Test names may hold letters, digits and underscores, so "*" becomes W and other characters X:
// row 3 is "3_WXtxt_on_notesXtxt". The leading index keeps names unique where two rows map to the
// same letters.
std::string case_name(const ::testing::TestParamInfo<pattern_case>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char* t : {info.param.pattern, "_on_", info.param.name})
    for (const char* c = t; *c; ++c)
      name += std::isalnum(static_cast<unsigned char>(*c)) || *c == '_' ? *c
              : *c == '*'                                               ? 'W'
                                                                        : 'X';
  return name;
}

class NamePattern : public ::testing::TestWithParam<pattern_case> {};

TEST_P(NamePattern, Matches) {
  const auto& c = GetParam();
  EXPECT_EQ(Archi_name_pattern(c.pattern, "*").matches(c.name), c.matches)
      << "pattern '" << c.pattern << "' name '" << c.name << "'";
}

// The pieces around a "*" may not overlap: "ab*ba" refuses "aba", whose single b would have to
// serve both ends, and accepts "abba" with nothing between. An empty pattern counts as "*".
INSTANTIATE_TEST_SUITE_P(
    Table, NamePattern,
    ::testing::Values(pattern_case{"*", "anything", true}, pattern_case{"", "anything", true},
                      pattern_case{"*", "", true}, pattern_case{"*.txt", "notes.txt", true},
                      pattern_case{"*.txt", ".txt", true},
                      pattern_case{"*.txt", "notes.xml", false},
                      pattern_case{"*.txt", "txt", false}, pattern_case{"a*b*c", "axbyc", true},
                      pattern_case{"a*b*c", "abc", true}, pattern_case{"a*b*c", "ac", false},
                      pattern_case{"a*b*c", "axyc", false}, pattern_case{"ab*ba", "aba", false},
                      pattern_case{"ab*ba", "abba", true}, pattern_case{"ab*ba", "abxba", true},
                      pattern_case{"plan", "plan", true}, pattern_case{"plan", "Plan", false},
                      pattern_case{"plan", "plans", false}, pattern_case{"lib*", "library", true},
                      pattern_case{"lib*", "li", false}, pattern_case{"*x*", "axb", true},
                      pattern_case{"*x*", "x", true}, pattern_case{"*x*", "", false},
                      pattern_case{"a*b*c*d", "abxcd", true},
                      pattern_case{"a*b*c*d", "axcd", false},
                      pattern_case{"a*b*c*d", "abbd", true}),
    case_name);

// The text is rebuilt from the pieces the pattern keeps. "a*b*c*d" keeps a single middle piece and
// reads back as "a*b*d", which is why "abbd" matches it in the table above.
TEST(NamePattern, TextRebuildsAPatternOfTheSameMeaning) {
  struct {
    const char* pattern;
    const char* text;
  } const cases[] = {{"*", "*"},         {"", "*"},          {"plan", "plan"},
                     {"a*b*c", "a*b*c"}, {"ab*ba", "ab*ba"}, {"lib*", "lib*"},
                     {"*.txt", "*.txt"}, {"*x*", "*x*"},     {"a*b*c*d", "a*b*d"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Archi_name_pattern pattern(c.pattern, "*");
    EXPECT_EQ(pattern.text(), c.text);
    const Archi_name_pattern again(pattern.text(), "*");
    for (const char* name : {"notes.txt", "x", "axbyc", "abba", "library", "plan", "abbd"})
      EXPECT_EQ(again.matches(name), pattern.matches(name)) << name;
  }
}

TEST(NamePattern, DefaultMatchesEverything) {
  const Archi_name_pattern pattern;
  EXPECT_TRUE(pattern.matches("anything"));
  EXPECT_TRUE(pattern.matches(""));
  // A default pattern has an empty text, whereas one built from "" with "*" as second argument
  // reads back as "*".
  EXPECT_EQ(pattern.text(), "");
  Archi_name_pattern assigned;
  assigned = Archi_name_pattern("*.lpo", "*");
  EXPECT_FALSE(assigned.matches("a.txt"));
  EXPECT_TRUE(assigned.matches("a.lpo"));
}

}  // namespace
}  // namespace Archi_frame
