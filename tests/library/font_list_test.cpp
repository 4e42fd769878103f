// The font list: the host's fonts grouped into families with their charsets.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "attribute_fixture.h"
#include "framework/library/font_list.h"

namespace {

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads the font list through the project's cache, as callers do, and also drives Archi_font_list
// directly to check how a font name is split into family and charset. The cache tests depend on
// the list being built on first use, so fonts are added or faults injected before the first query.
// The direct tests need no project and reset the host table instead.
class font_list : public attribute_test::attribute_fixture {
 protected:
  std::vector<std::string> all_fonts(bool with_charsets) {
    std::vector<std::string> out;
    std::string name;
    for (bool more = cache().first_font(name, with_charsets); more;
         more = cache().next_font(name, with_charsets))
      out.push_back(name);
    return out;
  }
  std::set<std::string> charsets(const std::string& family) {
    // The set starts with an entry no font has, so every check on the result also proves that
    // font_charsets clears the set, even for an unknown family.
    std::set<std::string> out = {"stale"};
    cache().font_charsets(out, family);
    return out;
  }
};

// The default project lists Symbol, Courier New Greek, Arial Western, @Arial Unicode MS,
// Courier New Western and Arial Cyrillic, in that order.
TEST_F(font_list, families_and_charsets_come_in_text_order_without_at_fonts) {
  // Making the project first keeps its own host calls in front of the mark.
  cache();
  mark();
  EXPECT_THAT(all_fonts(false), ElementsAre("Arial", "Courier New", "Symbol"));
  EXPECT_EQ(calls_of("attribute_get"), 6) << "fonts 1 to n, each read once";
  // With charsets the name is family, space, charset. Symbol has an empty charset, so its trailing
  // space stays.
  EXPECT_THAT(all_fonts(true), ElementsAre("Arial Cyrillic", "Arial Western", "Courier New Greek",
                                           "Courier New Western", "Symbol "));
  EXPECT_THAT(charsets("Courier New"), ElementsAre("Greek", "Western"));
  // A known family without a charset has one empty entry, while an unknown family has none at all.
  EXPECT_THAT(charsets("Symbol"), ElementsAre(""));
  EXPECT_THAT(charsets("Courier"), IsEmpty()) << "no family of exactly that name";
  EXPECT_THAT(charsets("@Arial Unicode"), IsEmpty());
  EXPECT_EQ(calls_of("attribute_get"), 6) << "the list is built once";
}

TEST_F(font_list, next_font_before_first_font_answers_the_first_family) {
  std::string name;
  // Without a preceding first_font the walk starts at the beginning of the list.
  ASSERT_TRUE(cache().next_font(name, true));
  EXPECT_EQ(name, "Arial Cyrillic");
}

TEST_F(font_list, the_order_does_not_depend_on_the_host_order) {
  empty_project();
  for (const char* f : {"Zapf", "arial", "Arial Greek", "Arial Baltic", "@Symbol",
                        "Times New Roman", "\xC9lan Western", "Times New Roman Cyrillic"})
    tables().add(10, f);
  // This removes the lowercase "arial", the second font added, which is why it is absent below;
  // the reading must carry on past the gap.
  tables().remove(10, 2);  // a hole among the fonts
  EXPECT_THAT(all_fonts(true), ElementsAre("Arial Baltic", "Arial Greek", "Times New Roman ",
                                           "Times New Roman Cyrillic", "Zapf ", "\xC9lan Western"))
      << "bytes compare unsigned: the accented letter comes last";
}

TEST_F(font_list, a_failing_count_leaves_the_list_empty) {
  host().inject({"attribute_count", std::nullopt, 0, host::err_generic});
  std::string name = "kept";
  EXPECT_FALSE(cache().first_font(name, false));
  EXPECT_FALSE(cache().next_font(name, true));
  // A false answer leaves the caller's string as it was.
  EXPECT_EQ(name, "kept");
  EXPECT_THAT(charsets("Arial"), IsEmpty());
}

TEST(font_list_words, add_font_splits_by_the_words_shared_with_the_next_name) {
  struct step {
    const char* name;
    const char* next;
    int16_t words;
  };
  // The names of the example in text order; each step gets the words of the one before.
  const step steps[] = {{"Arial Cyrillic", "Arial Western", 1},
                        {"Arial Western", "Courier New Greek", 0},
                        {"Courier New Greek", "Courier New Western", 2},
                        {"Courier New Western", "Symbol", 0},
                        {"Symbol", "", 0}};
  host::reset_table();  // no host: the list starts empty
  Archi_font_list list;
  int16_t words = 0;
  for (const auto& s : steps) {
    // The return value is the number of leading words shared with the next name, and the next step
    // needs it. "Courier New Western" shares nothing with "Symbol", but the 2 passed in from the
    // step before still puts it into the family "Courier New".
    words = list.add_font(s.name, s.next, words);
    EXPECT_EQ(words, s.words) << s.name;
  }
  std::vector<std::string> families;
  for (const auto& [name, family] : list.families()) families.push_back(name);
  EXPECT_THAT(families, ElementsAre("Arial", "Courier New", "Symbol"));
  EXPECT_THAT(list.charsets_of("Courier New"), ElementsAre("Greek", "Western"));
}

TEST(font_list_words, split_charset_takes_the_charset_word_off_the_end) {
  // Matching ignores case and returns the charset in its standard spelling. The longer charset
  // wins, so "Traditional Chinese" is not cut to "Chinese". A name that is only a charset word
  // stays whole as family too, and a name without one gets "Other"; the answer is true in all
  // these cases.
  const struct {
    const char* name;
    const char* family;
    const char* charset;
  } cases[] = {
      {"MingLiU Traditional Chinese", "MingLiU", "Traditional Chinese"},
      {"SimSun Chinese", "SimSun", "Chinese"},
      {"Thai", "Thai", "Thai"},
      {"Wingdings", "Wingdings", "Other"},
      {"Arial Central European", "Arial", "Central European"},
      {"Arial CYRILLIC", "Arial", "Cyrillic"},
      {"Tahoma Thai", "Tahoma", "Thai"},
  };
  for (const auto& c : cases) {
    std::string name = c.name, charset;
    EXPECT_TRUE(Archi_font_list::split_charset(name, charset));
    EXPECT_EQ(name, c.family) << c.name;
    EXPECT_EQ(charset, c.charset) << c.name;
  }
  host::reset_table();
  Archi_font_list list;
  // Here each name is split by itself, without a neighbour to compare, and both still land in one
  // family.
  list.add_font_by_charset_word("Batang Korean");
  list.add_font_by_charset_word("Batang Western");
  EXPECT_THAT(list.charsets_of("Batang"), ElementsAre("Korean", "Western"));
}

}  // namespace
