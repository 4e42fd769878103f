// The INI-style file: lines and entries, keys without case, positions over repeated keys, typed
// values, line ends, the write-back, and what a failed read or write leaves.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/io/ini_file.h"
#include "host/lib/files.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"
#include "sweep.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Loads small files into Archi_ini_file and checks its lines, its entries and the bytes it writes.
// The object keeps the lines as they were read; entries are worked out from them, so the index of
// an entry and that of its line differ once comments or blank lines come before it. Changes stay
// in memory until write or write_to puts out the whole list. The text five is the common sample,
// five lines with three entries, and since each line ends in CR LF it is also the exact
// write-back.
const std::string five = "a=1\r\n;c=2\r\n\r\n b = x y \r\n[s]\r\n";

std::vector<std::string> lines_of(const Archi_ini_file& ini) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < ini.lines().count(); ++i) out.push_back(ini.lines().get(i));
  return out;
}

class ini_file_test : public iotest::io_fixture {
 protected:
  host::file_location_record at(const std::string& path) {
    host::file_location_record loc;
    IOLocationFromPath(loc.data(), path.c_str());
    return loc;
  }
  Archi_ini_file from(const std::string& bytes) {
    files::put_file("X:\\D\\t.ini", bytes);
    return Archi_ini_file(at("X:\\D\\t.ini"));
  }
};

TEST_F(ini_file_test, five_lines_three_entries) {
  Archi_ini_file ini = from(five);
  EXPECT_THAT(lines_of(ini), ElementsAre("a=1", ";c=2", "", " b = x y ", "[s]"));
  EXPECT_EQ(ini.file_name(), "X:\\D\\t.ini");
  EXPECT_EQ(ini.entry_count(), 3);
  struct {
    int32_t index;
    const char* key;
    const char* value;
  } cases[] = {{0, "a", "1"}, {1, "b", "x y"}, {2, "[s]", ""}};
  for (auto& c : cases) {
    std::string key, value;
    EXPECT_TRUE(ini.entry(c.index, key, value));
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(value, c.value);
  }
  std::string key, value;
  EXPECT_FALSE(ini.entry(3, key, value));
  EXPECT_FALSE(ini.entry(-1, key, value));
}

TEST_F(ini_file_test, keys_compare_without_case_and_has_key_trims_its_key) {
  Archi_ini_file ini = from(five);
  std::string value;
  ini.get_text(value, "A", "none");
  EXPECT_EQ(value, "1");
  // get_text compares the key as given and falls to the default; has_key trims it first and finds
  // the line.
  ini.get_text(value, " a", "none");
  EXPECT_EQ(value, "none");
  EXPECT_TRUE(ini.has_key(" a"));
  EXPECT_FALSE(ini.has_key("c"));  // a comment is no entry
  ini.get_text(value, "B", "none");
  EXPECT_EQ(value, "x y");
}

TEST_F(ini_file_test, set_replaces_the_entry_in_place_or_appends) {
  Archi_ini_file ini = from(five);
  // Found as b, the line is rewritten with the key as given and without the old spaces, and keeps
  // its place. A new key goes to the end of the list.
  ini.set("B", "2");
  ini.set("new", "v");
  EXPECT_THAT(lines_of(ini), ElementsAre("a=1", ";c=2", "", "B=2", "[s]", "new=v"));
}

TEST_F(ini_file_test, repeated_keys_by_position_and_typed_values) {
  Archi_ini_file ini = from("k=1\r\nk=2\r\nr=1.5\r\nw=abc\r\ne=\r\n");
  std::string value;
  // The position goes in as the line to start from and comes back as the line found, or as the
  // line count if none is. Starting at 1 finds "k=2"; starting at 2 finds no k and gives the
  // default and 5.
  uint32_t position = 0;
  ini.get(value, position, "k", "none");
  EXPECT_EQ(value, "1");
  EXPECT_EQ(position, 0u);
  position = 1;
  ini.get(value, position, "K", "none");
  EXPECT_EQ(value, "2");
  EXPECT_EQ(position, 1u);
  position = 2;
  ini.get(value, position, "k", "none");
  EXPECT_EQ(value, "none");
  EXPECT_EQ(position, 5u);  // the line count
  // "1.5" asked for as an integer gives the default, not 1, and an empty value counts as no
  // number.
  struct {
    const char* key;
    int32_t integer;
    double real;
  } cases[] = {{"r", -1, 1.5}, {"w", -1, -1.0}, {"e", -1, -1.0}, {"k", 1, 1.0}, {"x", -1, -1.0}};
  for (auto& c : cases) {
    uint32_t p = 0;
    EXPECT_EQ(ini.get_integer(p, c.key, -1), c.integer) << c.key;
    p = 0;
    EXPECT_EQ(ini.get_real(p, c.key, -1.0), c.real) << c.key;
  }
}

TEST_F(ini_file_test, line_ends_of_any_kind_read_the_same) {
  // CR LF is one end only in that order; LF CR makes two, with an empty line between. An end after
  // the last line adds no line, so "\r\n" is one empty line and an empty file has none.
  struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {{"a=1\r\nb=2\r\n", {"a=1", "b=2"}},
               {"a=1\nb=2\n", {"a=1", "b=2"}},
               {"a=1\nb=2", {"a=1", "b=2"}},
               {"a=1\rb=2", {"a=1", "b=2"}},
               {"a=1\n\rb=2", {"a=1", "", "b=2"}},
               {"a=1\n\nb=2", {"a=1", "", "b=2"}},
               {"", {}},
               {"\r\n", {""}}};
  for (auto& c : cases) EXPECT_THAT(lines_of(from(c.bytes)), ElementsAreArray(c.lines)) << c.bytes;
}

TEST_F(ini_file_test, the_write_back_is_the_same_lines_each_ended_by_cr_lf) {
  Archi_ini_file ini = from("a=1\n;c=2\n\n b = x y \n[s]");
  ASSERT_TRUE(ini.write());
  EXPECT_EQ(*files::read("X:\\D\\t.ini"), five);
  ASSERT_TRUE(ini.write_to(at("X:\\D\\new.ini")));  // a missing file is made
  EXPECT_EQ(*files::read("X:\\D\\new.ini"), five);
  EXPECT_FALSE(ini.write_to(at("X:\\None\\new.ini")));
  EXPECT_FALSE(Archi_ini_file().write());  // no path
}

TEST_F(ini_file_test, a_write_protected_file_stays_as_it_was) {
  Archi_ini_file ini = from(five);
  files::set_write_protected("X:\\D\\t.ini", true);
  ini.set("a", "changed");
  EXPECT_FALSE(ini.write());
  EXPECT_EQ(*files::read("X:\\D\\t.ini"), five);
}

TEST_F(ini_file_test, reading_appends_and_a_missing_file_changes_nothing) {
  Archi_ini_file ini = from("a=1\r\n");
  files::put_file("X:\\D\\u.ini", "b=2\r\n");
  // The lines of the second file are added and its path becomes the file name; the failed read
  // below alters neither.
  EXPECT_TRUE(ini.read(at("X:\\D\\u.ini")));
  EXPECT_THAT(lines_of(ini), ElementsAre("a=1", "b=2"));
  EXPECT_EQ(ini.file_name(), "X:\\D\\u.ini");
  EXPECT_FALSE(ini.read(at("X:\\D\\none.ini")));
  EXPECT_THAT(lines_of(ini), ElementsAre("a=1", "b=2"));
  EXPECT_EQ(ini.file_name(), "X:\\D\\u.ini");
  Archi_ini_file missing(at("X:\\D\\none.ini"));
  EXPECT_THAT(lines_of(missing), IsEmpty());
  EXPECT_EQ(missing.file_name(), "");
  std::string value;
  missing.get_text(value, "a", "default");
  EXPECT_EQ(value, "default");
}

TEST_F(ini_file_test, by_name_the_file_is_read_from_the_add_ons_folder) {
  files::put_file("X:\\Host\\Add-Ons\\VRNTools.ini", "k=v\r\n");
  Archi_ini_file ini("VRNTools.ini");
  EXPECT_EQ(ini.file_name(), "X:\\Host\\Add-Ons\\VRNTools.ini");
  EXPECT_EQ(ini.entry_count(), 1);
  Archi_ini_file copy = ini;
  EXPECT_EQ(copy.file_name(), ini.file_name());
  EXPECT_EQ(copy.entry_count(), 1);
}

// A failed read leaves the lines as they were; a write that answers true left the whole text.
TEST_F(ini_file_test, fault_sweeps_over_reading_and_writing) {
  Archi_ini_file ini;
  iotest::sweep_file_calls({[&] {
                              files::put_file("X:\\D\\t.ini", five);
                              ini = Archi_ini_file();
                              // One line before the read tells the outcomes apart: 1 + 5 = 6 lines
                              // after a success, and x=0 alone after a failure.
                              ini.set("x", "0");
                            },
                            [&] { return ini.read(at("X:\\D\\t.ini")); },
                            [&](bool answered, uint64_t call) {
                              if (answered) {
                                EXPECT_EQ(ini.lines().count(), 6) << call;
                                // Empty only when the host could not give the path.
                                EXPECT_THAT(ini.file_name(), ::testing::AnyOf("X:\\D\\t.ini", ""))
                                    << call;
                              } else {
                                EXPECT_THAT(lines_of(ini), ElementsAre("x=0")) << call;
                                EXPECT_EQ(ini.file_name(), "") << call;
                              }
                            }});
  Archi_ini_file source = from(five);
  auto target = at("X:\\D\\out.ini");
  // The old 200 bytes are longer than the 29 of five, so a write that left a tail of them would
  // not compare equal.
  int failures =
      iotest::sweep_file_calls({[&] { files::put_file("X:\\D\\out.ini", std::string(200, 'o')); },
                                [&] { return source.write_to(target); },
                                [&](bool answered, uint64_t call) {
                                  if (answered) {
                                    EXPECT_EQ(*files::read("X:\\D\\out.ini"), five) << call;
                                  }
                                }});
  // Without one failed write the sweep would have shown nothing about faults.
  EXPECT_GT(failures, 0);
}

}  // namespace
