// The folder search: where it starts, the order of the walk, how the inspector steers and stops
// it, and which names the filter lets through.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/io/file_search.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::ElementsAre;

namespace {

// Records what it is offered: "file <path>" and "folder <path>".
class recorder : public Archi_file_inspector {
 public:
  // Entries in the order offered. Both methods note an entry before they answer, so the file that
  // stops the walk is in the list too.
  std::vector<std::string> seen;
  std::string stop_at_file;  // answers false for this file
  std::string skip_folder;   // answers false for this folder
  bool inspect_file(const Archi_file& file) override {
    seen.push_back("file " + file.path());
    return file.path() != stop_at_file;
  }
  // False here leaves out the folder's contents while the walk goes on with the next folder; false
  // for a file ends the whole search.
  bool inspect_folder(const Archi_file& folder) override {
    seen.push_back("folder " + folder.path());
    return folder.path() != skip_folder;
  }
};

class file_search_test : public iotest::io_fixture {
 protected:
  // The files are put out of name order and with mixed case in the folder names, so the expected
  // order cannot come from this sequence.
  void SetUp() override {
    for (auto p : {"X:\\R\\c.txt", "X:\\R\\a.lpo", "X:\\R\\Sub1\\x.lpo", "X:\\R\\Sub1\\Deep\\y.lpo",
                   "X:\\R\\sub2\\z.lpo", "X:\\R\\b.txt"})
      files::put_file(p);
  }
  Archi_file_filter all{"*", "*", "", ""};
};

TEST_F(file_search_test, files_come_before_sub_folders_depth_first_in_listing_order) {
  recorder r;
  Archi_file_search search;
  EXPECT_TRUE(search.search(Archi_file("X:\\R"), r, all));
  EXPECT_THAT(r.seen, ElementsAre("file X:\\R\\a.lpo", "file X:\\R\\b.txt", "file X:\\R\\c.txt",
                                  "folder X:\\R\\Sub1", "file X:\\R\\Sub1\\x.lpo",
                                  "folder X:\\R\\Sub1\\Deep", "file X:\\R\\Sub1\\Deep\\y.lpo",
                                  "folder X:\\R\\sub2", "file X:\\R\\sub2\\z.lpo"));
}

TEST_F(file_search_test, a_start_that_names_a_file_searches_its_folder) {
  recorder r;
  // The skipped folder is still offered, but x.lpo and everything under Deep are not, and the
  // search still answers true.
  r.skip_folder = "X:\\R\\Sub1";
  Archi_file_search search;
  EXPECT_TRUE(search.search(Archi_file("X:\\R\\b.txt"), r, all));
  EXPECT_THAT(r.seen,
              ElementsAre("file X:\\R\\a.lpo", "file X:\\R\\b.txt", "file X:\\R\\c.txt",
                          "folder X:\\R\\Sub1", "folder X:\\R\\sub2", "file X:\\R\\sub2\\z.lpo"));
}

// Once the inspector says stop, nothing more is offered at any level.
TEST_F(file_search_test, an_inspector_answering_false_stops_the_whole_walk) {
  // The stopping file counts as offered: a.lpo is the first of all, so 1; x.lpo follows three
  // files and the folder Sub1, so 5; y.lpo follows x.lpo and the folder Deep, so 7.
  struct {
    const char* stop_at;
    std::size_t offered;
  } cases[] = {{"X:\\R\\a.lpo", 1}, {"X:\\R\\Sub1\\x.lpo", 5}, {"X:\\R\\Sub1\\Deep\\y.lpo", 7}};
  for (auto& c : cases) {
    recorder r;
    r.stop_at_file = c.stop_at;
    Archi_file_search search;
    EXPECT_FALSE(search.search(Archi_file("X:\\R"), r, all));
    EXPECT_EQ(r.seen.size(), c.offered) << c.stop_at;
    EXPECT_EQ(r.seen.back(), std::string("file ") + c.stop_at);
  }
  recorder r;
  Archi_file_search search;
  EXPECT_TRUE(search.search(Archi_file("X:\\None"), r, all));  // nothing to list, nothing stopped
  EXPECT_TRUE(r.seen.empty());
}

TEST_F(file_search_test, the_filter_offers_files_by_base_name_and_extension_without_case) {
  for (auto p : {"X:\\L\\Part.LPO", "X:\\L\\readme.txt", "X:\\L\\archive.backup"})
    files::put_file(p);
  recorder r;
  Archi_file_search search;
  // The base name * lets all three files pass, so the extension decides: LPO matches lpo without
  // case, txt does not, and backup is too long to count as an extension.
  EXPECT_TRUE(search.search(Archi_file("X:\\L"), r, Archi_file_filter("*", "lpo", "HCAD", "????")));
  EXPECT_THAT(r.seen, ElementsAre("file X:\\L\\Part.LPO"));

  recorder prefixed;
  // An empty extension sets no condition, so A* alone decides and keeps a.lpo. Folders are not
  // filtered: all three are offered although none of their names begins with A.
  EXPECT_TRUE(search.search(Archi_file("X:\\R"), prefixed, Archi_file_filter("A*", "", "", "")));
  EXPECT_THAT(prefixed.seen, ElementsAre("file X:\\R\\a.lpo", "folder X:\\R\\Sub1",
                                         "folder X:\\R\\Sub1\\Deep", "folder X:\\R\\sub2"));
}

TEST_F(file_search_test, file_names_split_at_a_dot_with_at_most_three_characters_after_it) {
  // The last dot splits the name when at most three characters follow it: a.b.txt gives a.b and
  // txt. With four or more, as in page.html, the whole name is the base. A dot at the end is
  // dropped, so "ends." gives ends and an empty extension.
  struct {
    const char* name;
    const char* base;
    const char* extension;
  } cases[] = {{"Part.LPO", "Part", "LPO"},   {"archive.backup", "archive.backup", ""},
               {"a.b.txt", "a.b", "txt"},     {"ends.", "ends", ""},
               {".lpo", "", "lpo"},           {"plain", "plain", ""},
               {"page.html", "page.html", ""}};
  for (auto& c : cases) {
    std::string base, extension;
    extension_dot(c.name, base, extension);
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(extension, c.extension) << c.name;
  }
}

// The third and fourth texts take no part in matching; "????" stands for the empty text.
TEST_F(file_search_test, question_marks_as_third_and_fourth_text_behave_as_empty) {
  // text() joins base name and extension in lower case, so Pa* and LPO give pa*.lpo.
  Archi_file_filter marked("Pa*", "LPO", "????", "????"), empty("pa*", "lpo", "", "");
  EXPECT_EQ(marked.text(), "pa*.lpo");
  EXPECT_EQ(marked.text(), empty.text());
  for (auto p : {"X:\\L\\Part.LPO", "X:\\L\\part.lpo", "X:\\L\\Other.LPO", "X:\\L\\Part.txt"}) {
    files::put_file(p);
    // Agreement alone would also hold if both filters were wrong in the same way, so the checks
    // after the loop pin one match and one mismatch.
    EXPECT_EQ(marked.matches(Archi_file(p)), empty.matches(Archi_file(p))) << p;
  }
  EXPECT_TRUE(marked.matches(Archi_file("X:\\L\\Part.LPO")));
  EXPECT_FALSE(marked.matches(Archi_file("X:\\L\\Part.txt")));
  EXPECT_FALSE(marked.matches(Archi_file()));
}

}  // namespace
