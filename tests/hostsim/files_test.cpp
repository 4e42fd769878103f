// The simulated file system: host paths over the sandbox, locations, folder creation, status
// codes, the add-on's own file and special locations.
#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/records.h"
#include "hostsim/files/files.h"
#include "kit/hostsim_fixture.h"

namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Starts with no add-on loaded; at() and path() convert between path text and location records.
// Nothing here tracks file objects, so each test disposes of its own.
class files_test : public testkit::bare_host_fixture {
 protected:
  host::file_location_record at(const std::string& path) {
    host::file_location_record loc;
    EXPECT_EQ(IOLocationFromPath(loc.data(), path.c_str()), 0) << path;
    return loc;
  }
  // The buffer is filled with x so that the terminator has to come from the call. The answer is
  // ignored on purpose: for a location that names nothing the library still writes an empty text,
  // and that is what the tests compare.
  std::string path(const host::file_location_record& loc) {
    std::array<char, host::path_text_size> out;
    out.fill('x');
    IOLocationToPath(loc.data(), out.data());
    return out.data();
  }
};

// A path as given and the form it must come back in.
struct path_case {
  const char* in;
  const char* normal;  // nullptr: refused
};

class files_path_test : public files_test, public ::testing::WithParamInterface<path_case> {};

// A refused path must also leave the record blank, so that a caller who ignores the answer does
// not hold a usable location.
TEST_P(files_path_test, paths_take_the_host_form) {
  auto c = GetParam();
  host::file_location_record loc;
  int32_t r = IOLocationFromPath(loc.data(), c.in);
  if (c.normal) {
    EXPECT_EQ(r, 0);
    EXPECT_EQ(path(loc), c.normal);
  } else {
    EXPECT_EQ(r, host::err_bad_path);
    EXPECT_EQ(loc, host::file_location_record{});
    EXPECT_EQ(path(loc), "");
  }
}

// In the second case the drive letter is raised, slashes become backslashes, and the doubled and
// trailing separators go. A bare drive gains its backslash. Paths with . or .. are refused rather
// than resolved, as are those without a drive letter.
INSTANTIATE_TEST_SUITE_P(cases, files_path_test,
                         ::testing::Values(path_case{"X:\\Host\\Add-Ons", "X:\\Host\\Add-Ons"},
                                           path_case{"x:/Host//Add-Ons\\", "X:\\Host\\Add-Ons"},
                                           path_case{"X:", "X:\\"}, path_case{"X:\\", "X:\\"},
                                           path_case{"X:\\a\\..\\..\\etc", nullptr},
                                           path_case{"X:\\.\\a", nullptr},
                                           path_case{"\\Host", nullptr}, path_case{"", nullptr},
                                           path_case{"1:\\a", nullptr}));

TEST_F(files_test, names_are_removed_and_appended) {
  auto loc = at("X:\\Host\\Add-Ons\\VeltraneTools\\Tool.apx");
  // Two removals take off Tool.apx and then VeltraneTools, leaving the folder above.
  EXPECT_EQ(IOLocationDeleteLastLocalName(loc.data()), 0);
  EXPECT_EQ(IOLocationDeleteLastLocalName(loc.data()), 0);
  EXPECT_EQ(path(loc), "X:\\Host\\Add-Ons");
  EXPECT_EQ(IOLocationAppendOne(loc.data(), "Lib"), 0);
  EXPECT_EQ(path(loc), "X:\\Host\\Add-Ons\\Lib");
  // A name to append must be one plain component, so separators, a colon, .. and an empty name are
  // all refused.
  for (auto bad : {"", "a\\b", "a/b", "..", "c:d"})
    EXPECT_NE(IOLocationAppendOne(loc.data(), bad), 0) << bad;
  loc = at("X:\\Host");
  EXPECT_EQ(IOLocationDeleteLastLocalName(loc.data()), 0);
  EXPECT_EQ(path(loc), "X:\\");
  EXPECT_NE(IOLocationDeleteLastLocalName(loc.data()), 0);  // the drive stays
  EXPECT_EQ(path(loc), "X:\\");
  EXPECT_EQ(IOLocationAppendOne(loc.data(), "Host"), 0);
  EXPECT_EQ(path(loc), "X:\\Host");
}

// A location is the host's 120 bytes: a byte copy anywhere names the same path; bytes no host
// wrote, and a location from an earlier host, name nothing.
TEST_F(files_test, locations_are_opaque_records_copied_byte_for_byte) {
  static_assert(host::file_location::size == 120);
  auto loc = at("X:\\Host\\Add-Ons");
  // Twice the size of a location, so the copy can sit at offset 120 and be read back from the
  // middle of a larger block.
  std::array<unsigned char, 2 * host::file_location::size> handle{};
  std::memcpy(handle.data() + host::file_location::size, loc.data(), host::file_location::size);
  EXPECT_EQ(path(host::file_location_record(handle.data() + host::file_location::size)),
            "X:\\Host\\Add-Ons");
  // Only the drive letter and the slashes differ between the two; the records are equal byte for
  // byte because both paths are normalised first.
  EXPECT_EQ(at("x:/host/Add-Ons"), at("X:\\host\\Add-Ons"));  // one spelling, one key

  host::file_location_record forged;
  // One byte set in an otherwise blank record: the library never issued it, so every use below
  // fails.
  forged.data()[0] = 'X';
  EXPECT_EQ(path(forged), "");
  EXPECT_EQ(IOFolderGetStatus(forged.data()), host::err_file_not_found);
  EXPECT_NE(IOLocationAppendOne(forged.data(), "a"), 0);

  // The bytes in loc do not change, but after the reset the library no longer knows them.
  files::reset();
  EXPECT_EQ(path(loc), "");
}

// The host's path text holds 255 characters; a longer path is no truncated path.
TEST_F(files_test, path_text_too_long_for_the_host_is_empty) {
  // Three characters for the drive and 252 more make exactly 255, the longest text that fits.
  std::string p = "X:\\" + std::string(252, 'a');
  auto loc = at(p);
  EXPECT_EQ(path(loc), p);
  // Appending succeeds although the path is now 257 characters long; the limit only applies when
  // the text is asked for.
  EXPECT_EQ(IOLocationAppendOne(loc.data(), "b"), 0);
  // Left uninitialised, so the empty text below shows that a failing call still writes a
  // terminator.
  std::array<char, host::path_text_size> out;
  EXPECT_NE(IOLocationToPath(loc.data(), out.data()), 0);
  EXPECT_STREQ(out.data(), "");
}

TEST_F(files_test, folder_creation_codes) {
  EXPECT_EQ(IOFileSystemCreateFolder(at("X:\\Lib").data()), 0);
  EXPECT_EQ(IOFileSystemCreateFolder(at("X:\\LIB").data()), host::err_folder_exists);
  // The parent X:\Lib\A is missing, and this call makes just the last folder of a path. Once A can
  // be made directly, it is.
  EXPECT_EQ(IOFileSystemCreateFolder(at("X:\\Lib\\A\\B").data()), host::err_file_not_found);
  EXPECT_EQ(IOFileSystemCreateFolder(at("X:\\lib\\A").data()), 0);
  EXPECT_TRUE(files::is_folder("X:\\Lib\\A"));
  // One folder on disk, found without case.
  auto local = files::local("X:\\LIB\\a");
  ASSERT_TRUE(local);
  EXPECT_TRUE(std::filesystem::is_directory(*local));
  // The local path keeps the spelling the folders were created with, not the one asked for.
  EXPECT_THAT(*local, HasSubstr("Lib/A"));
}

TEST_F(files_test, status_and_reading) {
  files::put_file("X:\\Data\\f.txt", "hello");
  // The third and fourth rows differ only in the not-found treatment. In the last row the folder
  // is missing as well, so treatment 1 does not help: the file could not be created there.
  struct {
    const char* path;
    int32_t not_found;
    int32_t status;
  } cases[] = {{"X:\\data\\F.TXT", 0, 0},
               {"X:\\Data", 0, 0},
               {"X:\\Data\\g.txt", 0, host::err_file_not_found},
               {"X:\\Data\\g.txt", 1, 0},  // opening it for writing will create it
               {"X:\\None\\g.txt", 1, host::err_file_not_found}};
  for (auto& c : cases) {
    int32_t f = 0;
    ASSERT_EQ(IOFileMake(at(c.path).data(), c.not_found, &f), 0);
    EXPECT_EQ(IOFileGetStatus(f), c.status) << c.path << " " << c.not_found;
    IOFileDispose(f);
  }
  int32_t f = 0;
  ASSERT_EQ(IOFileMake(at("X:\\Data\\f.txt").data(), 0, &f), 0);
  ASSERT_EQ(IOFileOpen(f, host::file_read), 0);
  uint64_t length = 0, got = 0;
  EXPECT_EQ(IOFileGetDataLength(f, &length), 0);
  EXPECT_EQ(length, 5u);
  char buf[8] = {};
  // Eight bytes are asked for and five are there. The zeroed buffer leaves a terminator after them
  // for the string comparison.
  EXPECT_EQ(IOFileReadBin(f, buf, 8, &got), host::err_end_of_file);
  EXPECT_EQ(got, 5u);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(IOFileClose(f), 0);
  IOFileDispose(f);
  // After disposal the number no longer refers to an object, so even a close is a bad parameter.
  EXPECT_EQ(IOFileClose(f), host::err_bad_parameter);  // disposed of
  EXPECT_EQ(files::open_files(), 0);
}

TEST_F(files_test, own_file_and_special_locations) {
  // The add-on's own location is asked for through a forwarder and so needs a loaded, connected
  // host. The IO functions are called directly and do not.
  load(testkit::probe_module);
  connect_forwarders();
  host::file_location_record loc;
  EXPECT_EQ(host_get_own_file_location(loc.data()), 0);
  EXPECT_EQ(path(loc), files::default_own_file);
  EXPECT_TRUE(files::exists(files::default_own_file));
  files::set_own_file("");
  // Soils the record, so that finding it blank afterwards proves the failing call cleared it.
  loc.data()[0] = 'x';
  EXPECT_EQ(host_get_own_file_location(loc.data()), host::err_invalid_location);
  EXPECT_EQ(loc, host::file_location_record{});

  EXPECT_EQ(IOFileSystemGetSpecialLocation(host::special_application_folder, loc.data()), 0);
  EXPECT_EQ(path(loc), files::default_application_folder);
  EXPECT_EQ(IOFileSystemGetSpecialLocation(host::special_user_folder, loc.data()), 0);
  // The special folder really exists in the simulated file system and is not just a path.
  EXPECT_TRUE(files::is_folder(path(loc)));
  EXPECT_NE(IOFileSystemGetSpecialLocation(7, loc.data()), 0);
}

TEST_F(files_test, a_file_left_open_at_unload_is_a_problem) {
  load(testkit::probe_module);
  files::put_file("X:\\f");
  int32_t f = 0;
  ASSERT_EQ(IOFileMake(at("X:\\f").data(), 0, &f), 0);
  ASSERT_EQ(IOFileOpen(f, host::file_read), 0);
  // The object is left open on purpose; unloading is what makes the host look for it, and exactly
  // one problem must come of it.
  host().unload();
  EXPECT_THAT(host().take_problems(), ElementsAre(HasSubstr("still open")));
}

// The sandbox goes with its host; the next host starts empty.
TEST(files_sandbox, every_host_has_a_fresh_sandbox) {
  std::string first;
  {
    // The inner block ends this host before the next is made; its destructor removes the sandbox
    // from disk.
    hostsim::Host h;
    files::put_file("X:\\kept");
    // Copied out now, because the sandbox functions take no host argument and could not name this
    // one's folder once it is gone.
    first = files::sandbox();
    EXPECT_TRUE(std::filesystem::exists(first));
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  hostsim::Host h;
  EXPECT_FALSE(files::exists("X:\\kept"));
}

}  // namespace
