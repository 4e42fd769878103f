// Archi_file over the simulated file library: rights of the open modes, replacing and appending,
// lines, names and listings, type codes, creating and copying, existence and full paths.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/io/file.h"
#include "host/lib/files.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

// Sets up files and folders in the simulated library, works on them through Archi_file, and checks
// both what the object answers and what files:: reports as content, objects or calls. Several
// tests never call open: read, read_line and write_text open the file themselves. Handles made for
// reads are collected in handles_ and killed before the base TearDown. That TearDown expects no
// host file object left, so Archi_file objects must be closed or gone by the end of the test body.
class file_test : public iotest::io_fixture {
 protected:
  // A handle of the given size, killed at the end of the test.
  HostHandle handle(int32_t size) {
    handles_.push_back(BMAllocateHandle(size, 2, 0));
    return handles_.back();
  }
  void TearDown() override {
    for (auto& h : handles_) BMKillHandle(&h);
    io_fixture::TearDown();
  }

 private:
  std::vector<HostHandle> handles_;
};

struct rights_case {
  int32_t mode;
  bool reads, writes;
};

class file_rights_test : public file_test, public ::testing::WithParamInterface<rights_case> {};

// A refused access answers false and leaves the file as it was.
TEST_P(file_rights_test, modes_read_and_write_as_their_rights_allow) {
  auto c = GetParam();
  files::put_file("X:\\D\\f.txt", "old");
  Archi_file file("X:\\D\\f.txt");
  ASSERT_TRUE(file.open(c.mode));
  HostHandle h = handle(3);
  // Read before the write, since write_text replaces the text the handle is compared with below.
  // In mode 3 the read leaves the position at 3, yet the file ends as "new" and not "oldnew":
  // write_text starts from the beginning.
  EXPECT_EQ(file.read(h, 3), c.reads);
  EXPECT_EQ(file.write_text("new"), c.writes);
  EXPECT_EQ(*files::read("X:\\D\\f.txt"), c.writes ? "new" : "old");
  EXPECT_TRUE(file.close());
  if (c.reads) {
    EXPECT_EQ(std::string(*h, 3), "old");
  }
}

INSTANTIATE_TEST_SUITE_P(cases, file_rights_test,
                         ::testing::Values(rights_case{0, true, false}, rights_case{2, false, true},
                                           rights_case{4, false, true},
                                           rights_case{3, true, true}));

TEST_F(file_test, the_same_mode_twice_is_a_no_op_and_another_mode_reopens) {
  files::put_file("X:\\f.txt", "x");
  Archi_file file("X:\\f.txt");
  ASSERT_TRUE(file.open(0));
  uint64_t opens = files::calls("IOFileOpen");
  EXPECT_TRUE(file.open(0));
  EXPECT_EQ(files::calls("IOFileOpen"), opens);
  EXPECT_TRUE(file.open(2));
  EXPECT_EQ(files::calls("IOFileOpen"), opens + 1);
  EXPECT_EQ(files::open_files(), 1);  // the first object went with the reopen
  EXPECT_TRUE(file.write_text("y"));
  // A failed open leaves no object and keeps the mode of the last one that worked.
  Archi_file missing("X:\\none.txt");
  EXPECT_FALSE(missing.open(3));
  EXPECT_FALSE(missing.is_open());
  Archi_file folder("X:\\");
  EXPECT_FALSE(folder.open(0));
  EXPECT_TRUE(file.close());
  EXPECT_TRUE(file.close());  // nothing held
}

TEST_F(file_test, write_text_replaces_the_content_and_append_text_closes_the_file) {
  // In the middle case an empty text is a success that leaves "abc" alone, so write_text cannot be
  // used to empty a file. In the first, "hi" over "hello world" leaves no tail of the longer text.
  struct {
    const char* old_content;
    const char* text;
    const char* after;
  } cases[] = {{"hello world", "hi", "hi"}, {"abc", "", "abc"}, {"", "x", "x"}};
  for (auto& c : cases) {
    files::put_file("X:\\f.txt", c.old_content);
    Archi_file file("X:\\f.txt");
    EXPECT_TRUE(file.write_text(c.text));
    EXPECT_EQ(file.is_open(), *c.text != 0);  // the empty text opens nothing
    EXPECT_EQ(*files::read("X:\\f.txt"), c.after) << c.old_content;
    file.close();
  }
  // The last case left "x" in the file, and the append builds on it: "x" and " and more" give "x
  // and more".
  Archi_file file("X:\\f.txt");
  ASSERT_TRUE(file.open(3));
  EXPECT_TRUE(file.append_text(" and more"));
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(*files::read("X:\\f.txt"), "x and more");
  ASSERT_TRUE(file.open(0));
  EXPECT_FALSE(file.append_text("!"));  // read-only: a failure, and still closed
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(*files::read("X:\\f.txt"), "x and more");
}

TEST_F(file_test, lines_end_at_cr_or_lf_and_the_end_of_the_file) {
  // read_line ends at a single CR or LF, so CR LF counts twice: "ab\r\ncd" gives "ab", an empty
  // line for the LF, "cd", and empty text at the end. An empty answer alone therefore does not
  // tell a blank line from the end of the file.
  struct {
    const char* content;
    std::vector<std::string> lines;
  } cases[] = {{"ab\r\ncd", {"ab", "", "cd", ""}}, {"ab\ncd\n", {"ab", "cd", ""}}, {"", {"", ""}}};
  for (auto& c : cases) {
    files::put_file("X:\\lines.txt", c.content);
    Archi_file file("X:\\lines.txt");
    for (auto& want : c.lines) EXPECT_EQ(file.read_line(), want) << c.content;
    file.close();
  }
  // The length is given because the text holds a zero byte, at which a plain literal would be cut.
  files::put_file("X:\\nul.txt", std::string("a\0b\r", 4));
  Archi_file file("X:\\nul.txt");
  EXPECT_EQ(file.read_line(), "ab");  // a zero byte adds nothing
  file.close();
}

TEST_F(file_test, names_and_listings) {
  files::put_file("X:\\D\\a.b.c");
  files::put_file("X:\\D\\x.C");
  files::put_file("X:\\D\\ends.");
  files::put_file("X:\\D\\plain");
  files::make_folders("X:\\D\\sub.c");
  Archi_file file("X:\\D\\a.b.c");
  std::string name;
  std::u16string wide;
  EXPECT_TRUE(file.name(name));
  EXPECT_EQ(name, "a.b.c");
  EXPECT_TRUE(file.wide_name(wide));
  EXPECT_EQ(wide, u"a.b.c");
  // Cut at the first dot, while list takes off just the last extension: the same file is "a" here
  // and "a.b" below.
  EXPECT_EQ(file.base_name(), "a");
  EXPECT_EQ(file.folder_path(), "X:\\D");
  EXPECT_EQ(file.parent_folder().path(), "X:\\D");
  Archi_file folder("X:\\D");
  // x.C is found by "c", so extensions match without case; sub.c is missing because folders are
  // not asked for.
  EXPECT_THAT(folder.list(false, "c"), ElementsAre("a.b", "x"));
  EXPECT_THAT(folder.list(false, ".c"), ElementsAre("a.b", "x"));
  EXPECT_THAT(folder.list(false, ""), ElementsAre("ends"));  // only names that end in "."
  // For folders the extension plays no part, neither in the choice nor in the name given back.
  EXPECT_THAT(folder.list(true, "txt"), ElementsAre("sub.c"));
  EXPECT_THAT(Archi_file("X:\\none").list(true, ""), IsEmpty());
  EXPECT_EQ(folder.subfolder("sub.c").path(), "X:\\D\\sub.c");
  EXPECT_FALSE(folder.subfolder("SUB.C").has_location());  // compared exactly
  EXPECT_FALSE(file.subfolder("sub.c").has_location());
  Archi_file empty;
  EXPECT_FALSE(empty.name(name));
  EXPECT_EQ(empty.base_name(), "");
  EXPECT_EQ(empty.path(), "");
  EXPECT_EQ(empty.entry_type(), -1);
  EXPECT_FALSE(Archi_file(int16_t(1), 2, "name").has_location());
}

TEST_F(file_test, type_codes_keep_the_last_four_characters_after_the_first_dot) {
  // The characters after the first dot are packed into 32 bits, the last one lowest. "x.ABCDE"
  // loses the A and gives 42 43 44 45; "a.b.LPO" starts at b, so its second dot, 2e, is among the
  // last four. The byte e9 counts as signed, -23, and fills the upper bytes with ones.
  struct {
    const char* text;
    uint32_t code;
  } cases[] = {{"x.LPO", 0x004c504fu},   {"x.ABCDE", 0x42434445u}, {"LPO", 0u},          {"x.", 0u},
               {"a.b.LPO", 0x2e4c504fu}, {"x.\xe9", 0xffffffe9u},  {".xml", 0x00786d6cu}};
  for (auto& c : cases) EXPECT_EQ(Archi_file::type_code_of(c.text), c.code) << c.text;
}

TEST_F(file_test, create_makes_a_file_only_where_nothing_exists) {
  files::put_file("X:\\D\\old.lpo", "kept");
  files::make_folders("X:\\D\\folder");
  struct {
    const char* path;
    bool answer;
    const char* content;  // nullptr: no file afterwards
  } cases[] = {{"X:\\D\\new.lpo", true, ""},
               {"X:\\D\\old.lpo", true, "kept"},
               {"X:\\D\\folder", false, nullptr},
               {"X:\\None\\new.lpo", false, nullptr}};
  for (auto& c : cases) {
    Archi_file file(c.path);
    // The type code comes from the given name "x.LPO" and not from the path, whose "lpo" would
    // give 0x006c706f. Code and creator are set on the existing file too, while its content stays.
    EXPECT_EQ(file.create('HCAD', "x.LPO", 3), c.answer) << c.path;
    EXPECT_EQ(file.is_open(), c.answer);
    if (c.content) {
      EXPECT_EQ(*files::read(c.path), c.content);
      EXPECT_THAT(files::type_info(c.path), Pair(0x004c504fu, uint32_t('HCAD')));
      uint32_t type = 0, creator = 0;
      EXPECT_TRUE(file.type_info(type, creator));
      EXPECT_EQ(type, 0x004c504fu);
    } else {
      EXPECT_FALSE(files::read(c.path).has_value());  // no file, whatever else stands there
    }
    file.close();
  }
  uint32_t type = 0, creator = 0;
  EXPECT_FALSE(Archi_file("X:\\D\\old.lpo").type_info(type, creator));  // no file held
}

TEST_F(file_test, copy_to_replaces_a_file_creates_a_new_one_and_refuses_a_folder) {
  files::put_file("X:\\D\\src.txt", "source");
  files::put_file("X:\\E\\old.txt", "old");
  files::make_folders("X:\\E\\folder");
  struct {
    const char* source;
    const char* target;
    bool answer;
    const char* after;  // the target's content; nullptr: none
  } cases[] = {{"X:\\D\\src.txt", "X:\\E\\folder", false, nullptr},
               {"X:\\D\\src.txt", "X:\\E\\old.txt", true, "source"},
               {"X:\\D\\src.txt", "X:\\E\\new.txt", true, "source"},
               {"X:\\D\\none.txt", "X:\\E\\other.txt", false, nullptr},
               {"X:\\D", "X:\\E\\d.txt", false, nullptr},
               {"X:\\D\\src.txt", "X:\\None\\x.txt", false, nullptr}};
  for (auto& c : cases) {
    EXPECT_EQ(Archi_file(c.source).copy_to(Archi_file(c.target)), c.answer) << c.target;
    auto content = files::read(c.target);
    if (c.after) {
      EXPECT_EQ(content, c.after);
    } else {
      EXPECT_FALSE(content.has_value()) << c.target;
    }
  }
  // A protected target cannot be deleted, and the copy does not replace it.
  files::set_write_protected("X:\\E\\old.txt", true);
  // The target already holds "source" from the loop, so the source gets new text; otherwise a
  // replaced target would look the same.
  files::put_file("X:\\D\\src.txt", "newer");
  EXPECT_FALSE(Archi_file("X:\\D\\src.txt").copy_to(Archi_file("X:\\E\\old.txt")));
  EXPECT_EQ(*files::read("X:\\E\\old.txt"), "source");
}

TEST_F(file_test, exists_is_false_only_for_not_found) {
  files::put_file("X:\\D\\f.txt");
  struct {
    const char* path;
    bool exists;
  } cases[] = {{"X:\\D\\f.txt", true},  {"x:\\d\\F.TXT", true},     {"X:\\D", true},
               {"X:\\D\\g.txt", false}, {"X:\\None\\g.txt", false}, {"not a path", false}};
  for (auto& c : cases) EXPECT_EQ(Archi_file::exists(c.path), c.exists) << c.path;
  // Any other answer of the host counts as existing.
  files::inject({"IOFileGetStatus", 0, host::err_access_denied});
  EXPECT_TRUE(Archi_file::exists("X:\\D\\g.txt"));
}

TEST_F(file_test, full_path_of_a_folder_ends_in_exactly_one_backslash) {
  files::put_file("X:\\D\\f.txt");
  // A backslash is added for an existing folder that lacks one. A path where nothing stands, such
  // as X:\D\none, counts as no folder and is given back as it is.
  struct {
    const char* path;
    const char* full;
  } cases[] = {{"X:\\D", "X:\\D\\"},
               {"X:\\D\\", "X:\\D\\"},
               {"X:\\D\\f.txt", "X:\\D\\f.txt"},
               {"X:\\D\\none", "X:\\D\\none"},
               {"X:\\", "X:\\"}};
  for (auto& c : cases) {
    std::string full;
    EXPECT_TRUE(Archi_file(c.path).full_path(full)) << c.path;
    EXPECT_EQ(full, c.full);
  }
  std::string full = "untouched";
  EXPECT_FALSE(Archi_file().full_path(full));
  EXPECT_EQ(full, "untouched");
  EXPECT_EQ(Archi_file("X:\\D").entry_type(), host::entry_folder);
  EXPECT_TRUE(Archi_file("X:\\D\\f.txt").is_file());
  EXPECT_FALSE(Archi_file("X:\\D\\f.txt").is_folder());
}

// A read never writes past the handle it is given.
TEST_F(file_test, read_refuses_counts_beyond_the_handle_and_accepts_the_end_of_the_file) {
  files::put_file("X:\\f.bin", "0123456789");
  Archi_file file("X:\\f.bin");
  HostHandle small = handle(4);
  // Refused by the size of the handle, although the file has ten bytes. Neither refusal moves the
  // position, or the next read would not begin at "0".
  EXPECT_FALSE(file.read(small, 5));
  EXPECT_FALSE(file.read(nullptr, 1));
  EXPECT_TRUE(file.read(small, 4));
  EXPECT_EQ(std::string(*small, 4), "0123");
  HostHandle big = handle(16);
  EXPECT_TRUE(file.read(big, 16));  // six left: the end of the file is no failure
  // Built without a length, this string runs to the first zero, so a zero must follow the six
  // bytes in the handle.
  EXPECT_EQ(std::string(*big), "456789");
  uint32_t size = 0;
  EXPECT_TRUE(file.data_size(size));
  EXPECT_EQ(size, 10u);
  file.close();
  EXPECT_FALSE(file.data_size(size));
}

// Each copy holds its own made, unopened object; assignment releases the one it held.
TEST_F(file_test, copies_hold_their_own_host_objects) {
  files::put_file("X:\\f.txt", "abc");
  Archi_file original("X:\\f.txt");
  ASSERT_TRUE(original.open(0));
  {
    // is_open tells that a host object is held, not that it was opened: the copy answers true, yet
    // of two objects just one is open for access.
    Archi_file copy(original);
    EXPECT_TRUE(copy.is_open());
    EXPECT_EQ(files::open_files(), 2);
    EXPECT_EQ(files::open_for_access(), 1);
    Archi_file other("X:\\f.txt");
    ASSERT_TRUE(other.open(3));
    // other was opened in mode 3, so two were open for access; the assignment gives up that one
    // and takes an unopened object.
    other = original;
    EXPECT_EQ(files::open_for_access(), 1);
    EXPECT_EQ(other.path(), "X:\\f.txt");
    Archi_file& same = other;
    // Self-assignment through a second name must neither lose the object nor add one: original,
    // copy and other make three.
    other = same;
    EXPECT_EQ(files::open_files(), 3);
    Archi_file none;
    other = none;
    EXPECT_FALSE(other.is_open());
    EXPECT_FALSE(other.has_location());
  }
  EXPECT_EQ(files::open_files(), 1);
  EXPECT_TRUE(original.close());
}

}  // namespace
