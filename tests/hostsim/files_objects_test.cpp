// The simulated file library's file objects and folders: open modes and their rights, the
// not-found treatments, reading past the end, write protection, type codes, the folder listing,
// creating, deleting and copying, UTF-16 paths and faults.
#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

#include "host/lib/files.h"
#include "host/records.h"
#include "hostsim/files/files.h"
#include "kit/hostsim_fixture.h"

namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

namespace {

// Calls the file library directly, mostly with no add-on loaded. Tests get locations from at() and
// file objects from make(), which records each object so that TearDown can dispose of it and then
// check that none is left.
class files_objects_test : public testkit::bare_host_fixture {
 protected:
  // Returns the record by value. In a call such as IOFileMake(at(path).data(), ...) the temporary
  // lives until the full expression ends, so the pointer is good for that call but must not be
  // kept.
  host::file_location_record at(const std::string& path) {
    host::file_location_record loc;
    EXPECT_EQ(IOLocationFromPath(loc.data(), path.c_str()), 0) << path;
    return loc;
  }
  // A made file object, disposed of by the fixture.
  int32_t make(const std::string& path, int32_t not_found = host::file_fail_if_missing) {
    int32_t f = 0;
    EXPECT_EQ(IOFileMake(at(path).data(), not_found, &f), 0);
    made_.push_back(f);
    return f;
  }
  // Objects go before the base class takes its own parts down. A test may leave a file open or
  // dispose of a made object early, but an object made without make() has to be disposed of by the
  // test, or the count here is not 0.
  void TearDown() override {
    for (int32_t f : made_) IOFileDispose(f);
    EXPECT_EQ(files::open_files(), 0);
    bare_host_fixture::TearDown();
  }
  // Returns names and type codes in the order the library reports them. The default stop_after of
  // -1 never equals a count, so the listing runs to its end.
  std::vector<std::pair<std::string, int32_t>> listing(const std::string& folder,
                                                       int stop_after = -1) {
    struct request {
      std::vector<std::pair<std::string, int32_t>> seen;
      int stop_after;
    } r{{}, stop_after};
    // The callback is a lambda without captures, so its state travels through the user pointer.
    // The enumeration answers 0 whether it ran to the end or was stopped.
    EXPECT_EQ(IOFolderEnumerate(
                  at(folder).data(),
                  [](const char16_t* name, int32_t type, void* user) {
                    auto& r = *static_cast<request*>(user);
                    std::string narrow;
                    // Keeps one char for each UTF-16 unit, which is only right for plain ASCII
                    // names such as those used here.
                    for (; *name; ++name) narrow += char(*name);
                    r.seen.emplace_back(narrow, type);
                    // Nonzero asks for the next entry and 0 stops. With stop_after 2 the second
                    // entry is still recorded, and then the comparison gives 0.
                    return int(r.seen.size()) != r.stop_after;
                  },
                  &r),
              0);
    return r.seen;
  }

 private:
  // Holds every object from make(), including ones a test has since closed or disposed of.
  std::vector<int32_t> made_;
};

// One open mode and whether reading and writing must succeed under it.
struct mode_case {
  int32_t mode;
  bool reads, writes;
};

class files_mode_test : public files_objects_test,
                        public ::testing::WithParamInterface<mode_case> {};

// Each mode has the rights of its row; a refused access leaves the file as it was.
TEST_P(files_mode_test, modes_have_their_rights) {
  auto c = GetParam();
  files::put_file("X:\\f.txt", "abc");
  int32_t f = make("X:\\f.txt");
  ASSERT_EQ(IOFileOpen(f, c.mode), 0);
  char byte = 0;
  uint64_t got = 0;
  EXPECT_EQ(IOFileReadBin(f, &byte, 1, &got) == 0, c.reads);
  // A successful read has moved the position to 1, so go back to 0 for the write. Seeking works in
  // every mode, even those that cannot read.
  EXPECT_EQ(IOFileSeek(f, host::seek_from_start, 0), 0);
  EXPECT_EQ(IOFileWriteBin(f, "z", 1) == 0, c.writes);
  EXPECT_EQ(IOFileSetDataLength(f, 2) == 0, c.writes);
  // Writing z over the first byte gives "zbc", and cutting to length 2 gives "zb". In mode 0 both
  // calls are refused and "abc" stays.
  EXPECT_EQ(*files::read("X:\\f.txt"), c.writes ? "zb" : "abc");
  EXPECT_EQ(IOFileOpen(f, c.mode), host::err_bad_parameter);  // already open
}

// Mode 0 only reads, mode 3 does both, and 1, 2 and 4 only write.
INSTANTIATE_TEST_SUITE_P(cases, files_mode_test,
                         ::testing::Values(mode_case{0, true, false}, mode_case{1, false, true},
                                           mode_case{2, false, true}, mode_case{3, true, true},
                                           mode_case{4, false, true}));

TEST_F(files_objects_test, a_missing_file_is_made_only_when_opened_for_writing_by_treatment_1) {
  // Both conditions are needed: the first row opens for writing but with treatment 0, the second
  // has treatment 1 but opens for reading. Neither makes the file.
  struct {
    int32_t not_found, mode, answer;
    bool made;
  } cases[] = {{0, 2, host::err_file_not_found, false},
               {1, 0, host::err_file_not_found, false},
               {1, 2, 0, true},
               {1, 3, 0, true}};
  // The folder exists beforehand, so only the file itself is missing.
  files::make_folders("X:\\D");
  for (auto& c : cases) {
    int32_t f = make("X:\\D\\new.txt", c.not_found);
    EXPECT_EQ(IOFileOpen(f, c.mode), c.answer) << c.not_found << " " << c.mode;
    EXPECT_EQ(files::exists("X:\\D\\new.txt"), c.made);
    // Closing answers 0 even in the rows where the open failed.
    EXPECT_EQ(IOFileClose(f), 0);
    if (c.made) {
      EXPECT_EQ(*files::read("X:\\D\\new.txt"), "");
    }
    // Lets the next row start without the file. It must follow the close, since an open file
    // cannot be deleted; the answer is ignored because some rows made nothing to delete.
    IOFolderDelete(at("X:\\D").data(), u"new.txt");
  }
  // A folder is no file to open.
  EXPECT_EQ(IOFileOpen(make("X:\\D", 1), 3), host::err_access_denied);
}

// A read past the end copies what there is and says so in the low 16 bits of its answer.
TEST_F(files_objects_test, positions_lengths_and_the_end_of_the_file) {
  files::put_file("X:\\f", "");
  int32_t f = make("X:\\f");
  ASSERT_EQ(IOFileOpen(f, 3), 0);
  EXPECT_EQ(IOFileWriteBin(f, "hello", 5), 0);
  EXPECT_EQ(IOFileSeek(f, host::seek_from_end, 0), 0);
  EXPECT_EQ(IOFileWriteBin(f, "!", 1), 0);
  EXPECT_EQ(*files::read("X:\\f"), "hello!");  // on disk as soon as the call returns
  EXPECT_EQ(IOFileSetDataLength(f, 2), 0);
  // Starts at 9 so that the 2 can only come from the call. The position was 6 after "hello!", and
  // shortening the file to 2 bytes pulled it back to the new end.
  uint64_t position = 9;
  EXPECT_EQ(IOFileGetPosition(f, &position), 0);
  EXPECT_EQ(position, 2u);
  // A seek beyond the end is refused and leaves the position at 2, so the relative seek by -2 that
  // follows lands exactly on 0.
  EXPECT_EQ(IOFileSeek(f, host::seek_from_end, 1), host::err_bad_parameter);
  EXPECT_EQ(IOFileSeek(f, host::seek_from_position, -2), 0);
  char buf[4] = {};
  uint64_t got = 9;
  // Four bytes are asked for and two are there: both are copied and counted in got, yet the answer
  // is not 0. A caller has to look at got before treating this as a plain failure.
  int32_t answer = IOFileReadBin(f, buf, 4, &got);
  EXPECT_EQ(answer, host::err_end_of_file);
  EXPECT_EQ(uint32_t(answer) & 0xffffu, 0x100u);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(buf, 2), "he");
  // The position is now at the end, but asking for 0 bytes does not read past it.
  EXPECT_EQ(IOFileReadBin(f, buf, 0, &got), 0);
}

TEST_F(files_objects_test, write_protection_refuses_writing_and_deleting) {
  files::put_file("X:\\D\\p.txt", "kept");
  // Spelled in another case than the file was made with, since protection belongs to the file and
  // not to one spelling.
  files::set_write_protected("x:\\d\\P.TXT", true);
  // Every mode that can write is refused at opening, mode 3 included even though it also reads.
  for (int32_t mode : {1, 2, 3, 4})
    EXPECT_EQ(IOFileOpen(make("X:\\D\\p.txt"), mode), host::err_access_denied) << mode;
  int32_t reader = make("X:\\D\\p.txt");
  EXPECT_EQ(IOFileOpen(reader, 0), 0);
  // Closed before the delete, so that the refusal comes from the protection and not from the file
  // being in use.
  EXPECT_EQ(IOFileClose(reader), 0);
  EXPECT_EQ(IOFolderDelete(at("X:\\D").data(), u"p.txt"), host::err_access_denied);
  EXPECT_EQ(*files::read("X:\\D\\p.txt"), "kept");
  files::set_write_protected("X:\\D\\p.txt", false);
  EXPECT_EQ(IOFileOpen(make("X:\\D\\p.txt"), 2), 0);
}

TEST_F(files_objects_test, type_codes_are_kept_per_file_copied_and_forgotten_with_it) {
  files::put_file("X:\\D\\a.lpo");
  int32_t f = make("X:\\D\\a.lpo");
  EXPECT_EQ(IOFileSetTypeInfo(f, 'LPO ', 'HCAD'), 0);
  uint32_t type = 0, creator = 0;
  // A second object, made from another spelling, sees the codes: they are kept with the file, not
  // with the object that set them.
  EXPECT_EQ(IOFileGetTypeInfo(make("X:\\d\\A.LPO"), &type, &creator), 0);
  EXPECT_EQ(type, uint32_t('LPO '));
  EXPECT_EQ(creator, uint32_t('HCAD'));
  auto d = at("X:\\D");
  EXPECT_EQ(IOFolderCopy(d.data(), u"a.lpo", d.data(), u"b.lpo"), 0);
  EXPECT_THAT(files::type_info("X:\\D\\b.lpo"), Pair(uint32_t('LPO '), uint32_t('HCAD')));
  EXPECT_EQ(IOFolderDelete(d.data(), u"a.lpo"), 0);
  // A new file under the old name starts with codes 0, so deleting the first one dropped its
  // entry.
  files::put_file("X:\\D\\a.lpo");
  EXPECT_THAT(files::type_info("X:\\D\\a.lpo"), Pair(0u, 0u));
  EXPECT_EQ(IOFileGetTypeInfo(make("X:\\D\\none"), &type, &creator), host::err_file_not_found);
}

// One listing order: by name without case, files and folders mixed.
TEST_F(files_objects_test, folders_list_by_name_without_case_and_stop_when_asked) {
  files::put_file("X:\\D\\b.txt");
  files::put_file("X:\\D\\a.LPO");
  files::make_folders("X:\\D\\A folder");
  files::put_file("X:\\D\\C");
  // Without case, "a folder" precedes "a.lpo" because a space sorts before a dot, and C comes
  // after b.txt. Ordering by raw character codes would put C ahead of both a.LPO and b.txt.
  EXPECT_THAT(listing("X:\\D"),
              ElementsAre(Pair("A folder", host::entry_folder), Pair("a.LPO", host::entry_file),
                          Pair("b.txt", host::entry_file), Pair("C", host::entry_file)));
  EXPECT_EQ(listing("X:\\D", 2).size(), 2u);
  EXPECT_EQ(IOFolderGetStatus(at("X:\\D").data()), 0);
  // A file is not accepted as a folder; it gets the same answer as a missing entry.
  EXPECT_EQ(IOFolderGetStatus(at("X:\\D\\b.txt").data()), host::err_file_not_found);
  int32_t type = -1;
  EXPECT_EQ(IOFolderGetEntryType(at("X:\\D").data(), u"A FOLDER", &type), 0);
  EXPECT_EQ(type, host::entry_folder);
  EXPECT_EQ(IOFolderGetEntryType(at("X:\\D").data(), u"B.txt", &type), 0);
  EXPECT_EQ(type, host::entry_file);
  EXPECT_EQ(IOFolderGetEntryType(at("X:\\D").data(), u"x", &type), host::err_file_not_found);
  EXPECT_EQ(IOFolderEnumerate(at("X:\\None").data(), nullptr, nullptr), host::err_bad_parameter);
}

TEST_F(files_objects_test, files_are_created_deleted_and_copied_inside_folders) {
  files::put_file("X:\\D\\a.txt", "A");
  files::put_file("X:\\E\\b.txt", "B");
  // A location only names a path, so one can be had for a folder that does not exist.
  auto d = at("X:\\D"), e = at("X:\\E"), none = at("X:\\None");
  EXPECT_EQ(IOFolderCreateFile(d.data(), u"new"), 0);
  EXPECT_EQ(*files::read("X:\\D\\new"), "");
  // The name is taken without regard to case, and err_folder_exists is the answer for an existing
  // file too.
  EXPECT_EQ(IOFolderCreateFile(d.data(), u"A.TXT"), host::err_folder_exists);
  EXPECT_EQ(IOFolderCreateFile(none.data(), u"x"), host::err_file_not_found);
  // The name must be a single local name; a separator in it is a bad path, not a way into a
  // subfolder.
  EXPECT_EQ(IOFolderCreateFile(d.data(), u"a\\b"), host::err_bad_path);
  // A copy never replaces: a target that a failed delete left stands.
  EXPECT_EQ(IOFolderCopy(d.data(), u"a.txt", e.data(), u"B.TXT"), host::err_folder_exists);
  EXPECT_EQ(*files::read("X:\\E\\b.txt"), "B");
  EXPECT_EQ(IOFolderCopy(d.data(), u"a.txt", e.data(), u"c.txt"), 0);
  EXPECT_EQ(*files::read("X:\\E\\c.txt"), "A");
  EXPECT_EQ(IOFolderCopy(d.data(), u"gone", e.data(), u"d.txt"), host::err_file_not_found);
  files::make_folders("X:\\D\\sub");
  EXPECT_EQ(IOFolderCopy(d.data(), u"sub", e.data(), u"sub"), host::err_bad_parameter);
  EXPECT_EQ(IOFolderDelete(d.data(), u"sub"), host::err_bad_parameter);  // files only
  // An open file is in use.
  int32_t f = make("X:\\D\\a.txt");
  // Opening for reading alone is enough to block the delete below until the file is closed.
  ASSERT_EQ(IOFileOpen(f, 0), 0);
  EXPECT_EQ(IOFolderDelete(d.data(), u"a.txt"), host::err_access_denied);
  EXPECT_EQ(IOFileClose(f), 0);
  EXPECT_EQ(IOFolderDelete(d.data(), u"a.txt"), 0);
  EXPECT_FALSE(files::exists("X:\\D\\a.txt"));
  EXPECT_EQ(IOFolderDelete(d.data(), u"a.txt"), host::err_file_not_found);
}

TEST_F(files_objects_test, folder_trees_are_made_up_to_a_file_in_the_way) {
  // Makes A, B and C in one call, where IOFileSystemCreateFolder needs the parent to exist
  // already.
  EXPECT_EQ(IOFileSystemCreateFolderTree(at("X:\\A\\B\\C").data()), 0);
  EXPECT_TRUE(files::is_folder("X:\\A\\B\\C"));
  EXPECT_EQ(IOFileSystemCreateFolderTree(at("x:\\a\\b").data()), 0);  // already there
  files::put_file("X:\\A\\f");
  EXPECT_EQ(IOFileSystemCreateFolderTree(at("X:\\A\\f\\g").data()), host::err_folder_exists);
  EXPECT_EQ(IOFileSystemCreateFolderTree(host::file_location_record().data()), host::err_bad_path);
}

// UTF-16 paths are the code page's characters; the last local name comes back as UTF-16.
TEST_F(files_objects_test, wide_paths_and_last_local_names) {
  host::file_location_record loc;
  ASSERT_EQ(IOLocationFromWidePath(loc.data(), u"x:\\Dossier\\\u00e9t\u00e9.txt"), 0);
  std::array<char, host::path_text_size> path{};
  ASSERT_EQ(IOLocationToPath(loc.data(), path.data()), 0);
  EXPECT_EQ(std::string(path.data()), "X:\\Dossier\\\xe9t\xe9.txt");
  std::array<char16_t, host::path_text_size> name{};
  ASSERT_EQ(IOLocationGetLastLocalName(loc.data(), name.data()), 0);
  EXPECT_EQ(std::u16string(name.data()), u"\u00e9t\u00e9.txt");
  // The euro sign has a byte (0x80); a CJK character has none.
  EXPECT_EQ(IOLocationFromWidePath(loc.data(), u"X:\\\u20ac"), 0);
  EXPECT_EQ(IOLocationFromWidePath(loc.data(), u"X:\\\u4e2d"), host::err_bad_path);
  // The refused path also cleared the record, which held the euro path until then.
  EXPECT_EQ(loc, host::file_location_record{});
  ASSERT_EQ(IOLocationFromPath(loc.data(), "X:\\"), 0);
  EXPECT_EQ(IOLocationGetLastLocalName(loc.data(), name.data()), host::err_bad_path);
  // A drive root has no last name. The buffer still held the earlier name, so the call has to
  // empty it as well as fail.
  EXPECT_EQ(name[0], 0);
}

// Faults count as slot faults do; disposing of an object is never faulted.
TEST_F(files_objects_test, faults_by_function_and_call_number) {
  files::put_file("X:\\f", "x");
  // The fields are the function, the number of the call to fail and the answer. Counting starts
  // here, so the first open passes and the second fails.
  files::inject({"IOFileOpen", 2, host::err_file_not_found});
  EXPECT_EQ(IOFileOpen(make("X:\\f"), 0), 0);
  int32_t second = make("X:\\f");
  EXPECT_EQ(IOFileOpen(second, 0), host::err_file_not_found);
  EXPECT_EQ(files::open_for_access(), 1);  // the faulted call did nothing
  EXPECT_EQ(IOFileOpen(second, 0), 0);     // spent
  // The faulted open is counted along with the two that ran.
  EXPECT_EQ(files::calls("IOFileOpen"), 3u);

  files::clear_faults();
  auto loc = at("X:\\f");
  // Made before the next fault, which would make IOFileMake fail too.
  int32_t g = make("X:\\f");
  uint64_t before = files::calls();
  // With call number 0 this fault hits each call, whatever the function, until cleared.
  files::inject({"", 0, host::err_access_denied});
  int32_t f = 0;
  EXPECT_EQ(IOFileMake(loc.data(), 0, &f), host::err_access_denied);
  EXPECT_EQ(IOFileGetStatus(g), host::err_access_denied);
  IOFileDispose(g);
  files::clear_faults();
  // Three objects were made and g is gone; the faulted IOFileMake added none.
  EXPECT_EQ(files::open_files(), 2);
  // Only IOFileMake and IOFileGetStatus add to the total. The disposal is left out of it but still
  // counted under its own name.
  EXPECT_EQ(files::calls() - before, 2u);
  EXPECT_EQ(files::calls("IOFileDispose"), 1u);
}

TEST_F(files_objects_test, an_object_not_disposed_of_at_unload_is_a_problem) {
  load(testkit::probe_module);
  int32_t f = 0;
  // Made without make(), so TearDown does not know the object and the test disposes of it itself
  // at the end. The file need not exist: making an object does not open anything.
  ASSERT_EQ(IOFileMake(at("X:\\f").data(), 0, &f), 0);
  host().unload();
  EXPECT_THAT(host().take_problems(), ElementsAre(HasSubstr("1 file(s)")));
  IOFileDispose(f);
}

}  // namespace
