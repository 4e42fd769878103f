// The library folder scan: which files of the library folders a type lists, from which folders,
// how names are read back and looked up, and what the host's location list costs on every path.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/base/exception.h"
#include "framework/io/file.h"
#include "framework/library/library_browser.h"
#include "host/env_records.h"
#include "host/lib/files.h"
#include "hostsim/core/environment.h"
#include "hostsim/files/files.h"
#include "library_fixture.h"

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace lib = hostsim::library;
namespace env = hostsim::environment;

namespace {

// Runs the browser over simulated library folders and compares the names it keeps with the files
// put there. Setting a new type or a pattern asks the host for the library locations, walks those
// folders and replaces the list; reading a part then sends a listed name and the type back to the
// host. Listing depends on files and lookup on loaded parts, so a test may set up one without the
// other. The last tests distort the host's answers or make its calls and allocations fail in turn,
// checking that locks are paired and handles released.
const std::string project_library = "X:\\Host\\Libraries\\Project Library";
const std::string second_library = "X:\\Host\\Libraries\\Second Library";

class library_browser : public library_test::library_fixture {
 protected:
  // The content is the same for every file, since the scan goes by file name alone.
  void put(const std::string& folder, const std::string& name) {
    hostsim::files::put_file(folder + "\\" + name, "part");
  }
  // Calls of the host since the mark.
  std::vector<std::string> calls_since(std::size_t mark) {
    std::vector<std::string> ops;
    for (std::size_t i = mark; i < host().calls().size(); ++i) {
      const auto& c = host().calls()[i];
      ops.push_back(c.op + "(" + c.args + ")");
    }
    return ops;
  }
  // Matches the whole text of operation and arguments. Handles are logged as "ptr", so one text
  // fits whichever handle was passed.
  int count_calls(std::size_t mark, const std::string& op_and_args) {
    int n = 0;
    for (const auto& c : calls_since(mark)) n += c == op_and_args;
    return n;
  }
  // Counts from the start of the test, not from a mark. Each scan that reaches the host asks for
  // the locations once, so this is also the number of scans.
  int glib_calls() { return family_calls("environment_call", "'GLIB'"); }
};

TEST_F(library_browser, a_door_scan_filters_by_pattern_and_door_extension_once) {
  // The pattern comes first and the extension second, and an empty pattern stays an empty text.
  EXPECT_EQ(Archi_library_browser::filter_texts(3, u""),
            (std::array<std::string, 4>{"", "DOR", "HCAD", "DSYM"}));
  EXPECT_EQ(Archi_library_browser::filter_texts(3, u"Door*"),
            (std::array<std::string, 4>{"Door*", "DOR", "HCAD", "DSYM"}));
  put(project_library, "Door A.dor");
  put(project_library, "Chair.lpo");
  put(project_library, "Door B.DOR");
  put(project_library, "Notes.txt");
  put(project_library + "\\Inner", "Door C.dor");

  Archi_library_browser browser;
  browser.set_type(3);
  // The extension is matched without regard to letter case, and folders inside a library folder
  // are searched too, which is how Door C gets in.
  EXPECT_THAT(browser.names(), ElementsAre(u"Door A.dor", u"Door B.DOR", u"Door C.dor"));
  EXPECT_EQ(glib_calls(), 1);
  // Setting the type it already has starts no new scan, so the count stays at 1 and the list is
  // kept.
  browser.set_type(3);
  EXPECT_EQ(glib_calls(), 1);
  EXPECT_EQ(browser.names().size(), 3u);
}

TEST_F(library_browser, each_type_lists_the_files_of_its_extension) {
  // One file for each extension, and a text file that no type may list. Types 4 and 8 share an
  // extension and both find O.lpo.
  for (const char* name :
       {"W.win", "D.dor", "O.lpo", "L.lmp", "Z.rsm", "P.gps", "B.lsm", "M.psl", "X.txt"})
    put(project_library, name);
  const struct {
    uint32_t type;
    std::vector<std::u16string> names;
    const char* file_type;
  } cases[] = {
      {2, {u"W.win"}, "WSYM"}, {3, {u"D.dor"}, "DSYM"}, {4, {u"O.lpo"}, "OSYM"},
      {5, {u"L.lmp"}, "LSYM"}, {6, {u"Z.rsm"}, "RSYM"}, {7, {u"P.gps"}, ".GPS"},
      {8, {u"O.lpo"}, "OSYM"}, {9, {u"B.lsm"}, ".LSM"}, {10, {u"M.psl"}, "TEXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Archi_library_browser browser;
    browser.set_type(c.type);
    EXPECT_EQ(browser.names(), c.names);
    EXPECT_EQ((*Archi_library_browser::filter_texts(c.type, u""))[3], c.file_type);
  }
}

TEST_F(library_browser, types_without_an_extension_list_nothing_and_ask_the_host_nothing) {
  put(project_library, "Door A.dor");
  for (uint32_t type : {0u, 1u, 11u, 12u}) {
    SCOPED_TRACE(type);
    Archi_library_browser browser;
    // Starts from a filled list, so that the next change of type must empty it. A new browser
    // would be empty anyway and prove nothing.
    browser.set_type(3);
    ASSERT_FALSE(browser.names().empty());
    const auto mark = host().calls().size();
    browser.set_type(type);
    EXPECT_THAT(browser.names(), IsEmpty());
    EXPECT_EQ(browser.type(), type);
    EXPECT_THAT(calls_since(mark), IsEmpty());
  }
}

TEST_F(library_browser, folders_are_scanned_in_the_hosts_order_and_a_name_in_two_comes_twice) {
  env::current().libraries = {project_library, second_library};
  put(project_library, "Door A.dor");
  put(second_library, "Door A.dor");
  put(second_library, "Door Z.dor");
  Archi_library_browser browser;
  browser.set_type(3);
  // The list holds bare file names without their folder and drops no duplicates, so the two Door A
  // entries can't be told apart by name.
  EXPECT_THAT(browser.names(), ElementsAre(u"Door A.dor", u"Door A.dor", u"Door Z.dor"));
}

TEST_F(library_browser, the_single_location_is_scanned_alone_even_beside_a_list) {
  env::current().libraries = {project_library, second_library};
  // Once a single location is set, it replaces the whole list: neither Door A nor Door B appears.
  env::current().single_library = "X:\\Host\\Libraries\\Single";
  put(project_library, "Door A.dor");
  put(second_library, "Door B.dor");
  put("X:\\Host\\Libraries\\Single", "Only.dor");
  Archi_library_browser browser;
  browser.set_type(3);
  EXPECT_THAT(browser.names(), ElementsAre(u"Only.dor"));
}

TEST_F(library_browser, the_location_list_is_locked_then_unlocked_and_released) {
  put(project_library, "Door A.dor");
  const auto mark = host().calls().size();
  Archi_library_browser browser;
  browser.set_type(3);
  auto ops = calls_since(mark);
  std::vector<std::string> memory;
  for (const auto& op : ops)
    if (op.rfind("BM", 0) == 0) memory.push_back(op);
  // The order is the rule here: lock, take the size, unlock, release. The size is taken because
  // the list is read by what the handle holds and not by the host's count alone.
  EXPECT_THAT(memory, ElementsAre("BMModifyHandleState(ptr, 1, 0)", "BMGetHandleSize(ptr)",
                                  "BMModifyHandleState(ptr, 3, 0)", "BMKillHandle(ptr)"));
}

TEST_F(library_browser, names_by_index_and_their_parts) {
  // Both files are listed, but just Door A is added as a loaded part below. That difference lets
  // read_part succeed for index 0 and fail for index 1.
  put(project_library, "Door A.dor");
  put(project_library, "Door B.dor");
  const int32_t door_a =
      lib::add({3, u"Front Door", u"Door A.dor", library_test::library_fixture::id_of(1),
                host::standard_subtype::general_object})
          .index();
  Archi_library_browser browser;
  browser.set_type(3);
  ASSERT_EQ(browser.names().size(), 2u);
  EXPECT_EQ(browser.name_at(1), u"Door B.dor");

  // With two names the valid indices are 0 and 1, so these are the values next to the range on
  // either side. name_at throws for them, while read_part reports the same mistake by returning
  // false.
  for (int32_t bad : {-1, 2}) {
    SCOPED_TRACE(bad);
    try {
      browser.name_at(bad);
      ADD_FAILURE() << "no exception";
    } catch (const Archi_except_badindex& e) {
      EXPECT_NE(e.details().find("Error rasied by class Archi_library_browser."), std::string::npos)
          << e.details();
    }
    host::libpart_record record;
    EXPECT_FALSE(browser.read_part(record, bad));
  }

  host::libpart_record record;
  ASSERT_TRUE(browser.read_part(record, 0));
  EXPECT_EQ(record.get<host::libpart::library_index>(), door_a);
  EXPECT_EQ(host::libpart::name_at(record, host::libpart::document_name_offset), u"Front Door");
  // The query carried the listed name and the browser's type.
  EXPECT_EQ(host::libpart::name_at(lib::last_query(), host::libpart::document_name_offset),
            u"Door A.dor");
  EXPECT_EQ(lib::last_query().get<host::libpart::type_code>(), 3u);
  // Listed but not loaded.
  EXPECT_FALSE(browser.read_part(record, 1));
}

TEST_F(library_browser, a_listed_name_of_another_type_finds_no_part) {
  put(project_library, "Twin.dor");
  // The loaded part has the same file name but type 4. The query carries the browser's type 3, so
  // the host finds no match.
  lib::add({4, u"Twin object", u"Twin.dor", id_of(2), host::standard_subtype::general_object});
  Archi_library_browser browser;
  browser.set_type(3);
  host::libpart_record record;
  EXPECT_FALSE(browser.read_part(record, 0));
}

TEST_F(library_browser, a_pattern_narrows_the_listing_and_keeps_the_type) {
  put(project_library, "Door A.dor");
  put(project_library, "Door B.dor");
  put(project_library, "Gate.dor");
  Archi_library_browser browser;
  browser.set_type(3);
  // The result tells whether the new list has any names. A pattern that matches nothing empties
  // the list but leaves the type at 3, so the next pattern searches doors again.
  EXPECT_FALSE(browser.set_pattern(u"window*"));
  EXPECT_THAT(browser.names(), IsEmpty());
  EXPECT_EQ(browser.type(), 3u);
  // Matching ignores letter case.
  EXPECT_TRUE(browser.set_pattern(u"DOOR*"));
  EXPECT_THAT(browser.names(), ElementsAre(u"Door A.dor", u"Door B.dor"));
  EXPECT_TRUE(browser.set_pattern(u""));
  EXPECT_EQ(browser.names().size(), 3u);
  // One scan from set_type and one from each of the three patterns; a change of pattern is never
  // answered by filtering the names already held.
  EXPECT_EQ(glib_calls(), 4);
}

TEST_F(library_browser, a_file_whose_name_cannot_be_had_is_skipped) {
  std::vector<std::u16string> names;
  Library::Record_libparts recorder(&names);
  // A file object without a path has no name to give. It is left out of the list, yet the answer
  // is true, the same as for the recorded file that follows.
  EXPECT_TRUE(recorder.inspect_file(Archi_file()));
  EXPECT_TRUE(recorder.inspect_file(Archi_file(project_library + "\\Door A.dor")));
  EXPECT_THAT(names, ElementsAre(u"Door A.dor"));
}

// ---- Host answers that do not match what they hand over.

TEST_F(library_browser, a_short_list_is_read_by_the_whole_locations_it_holds) {
  env::current().libraries = {project_library, second_library, "X:\\Host\\Libraries\\Third"};
  put(project_library, "One.dor");
  put(second_library, "Two.dor");
  put("X:\\Host\\Libraries\\Third", "Three.dor");
  // A location and a half short: the list holds the first one whole.
  host().short_answer("GLIB", 180);
  Archi_library_browser browser;
  browser.set_type(3);
  // 180 bytes make one and a half locations, so one takes 120 and the three take 360. The 180 left
  // hold one whole location, and the half after it is not read.
  EXPECT_THAT(browser.names(), ElementsAre(u"One.dor"));
}

TEST_F(library_browser, a_raised_flag_without_a_location_scans_nothing) {
  put(project_library, "One.dor");
  host().set_family_handler("environment_call", 'GLIB', [](void* info, void*, void*) {
    HostHandle locations = BMAllocateHandle(int32_t(host::file_location::size), 2, 0);
    IOLocationFromPath(*locations, project_library.c_str());
    host::write<host::library_info::count>(info, 1);
    host::write<host::library_info::locations>(info, locations);
    // The flag says that a single location is given, but none is filled in. The browser goes by
    // the flag and does not fall back to the valid list beside it, so One.dor stays unlisted.
    host::write<host::library_info::single>(info, static_cast<unsigned char>(1));
    return host::no_error;
  });
  Archi_library_browser browser;
  browser.set_type(3);
  EXPECT_THAT(browser.names(), IsEmpty());
}

TEST_F(library_browser, a_count_beyond_the_handle_or_below_zero_reads_within_it) {
  put(project_library, "One.dor");
  // The handle has room for one location. A count of 1000000 is held to that one, and -3 or 0
  // reads none.
  for (int32_t count : {1000000, -3, 0}) {
    SCOPED_TRACE(count);
    host().set_family_handler("environment_call", 'GLIB', [count](void* info, void*, void*) {
      HostHandle locations = BMAllocateHandle(int32_t(host::file_location::size), 2, 0);
      IOLocationFromPath(*locations, project_library.c_str());
      host::write<host::library_info::count>(info, count);
      host::write<host::library_info::locations>(info, locations);
      return host::no_error;
    });
    Archi_library_browser browser;
    browser.set_type(3);
    EXPECT_EQ(browser.names().size(), count > 0 ? 1u : 0u);
  }
}

// ---- Faults: every host call of a scan fails in turn, then every allocation.

TEST_F(library_browser, a_fault_anywhere_leaves_no_handle_and_a_failed_query_an_empty_list) {
  env::current().libraries = {project_library, second_library};
  put(project_library, "One.dor");
  put(second_library, "Two.dor");
  uint64_t n = 1;
  // In round n the nth host call fails, whichever it is. Once n exceeds the number of calls in a
  // scan, no fault fires, the list must be complete and the loop ends.
  for (; n <= 400; ++n) {
    SCOPED_TRACE(n);
    const auto mark = host().calls().size();
    const auto handles = live_handles();
    host().inject({"", std::nullopt, n, host::err_generic});
    Archi_library_browser browser;
    browser.set_type(3);
    host().clear_faults();
    EXPECT_EQ(live_handles(), handles);
    bool fired = false;
    bool query_failed = false;
    for (auto i = mark; i < host().calls().size(); ++i) {
      const auto& c = host().calls()[i];
      fired |= c.faulted;
      query_failed |= c.faulted && c.op == "environment_call";
    }
    // An empty list is required just when the location query itself failed. After other faults the
    // names are left open, but handles and locks are still checked.
    if (query_failed) {
      EXPECT_THAT(browser.names(), IsEmpty());
    }
    // Calls that fail are logged too, so the counts match even if the fault hits the lock or the
    // unlock itself.
    EXPECT_EQ(count_calls(mark, "BMModifyHandleState(ptr, 1, 0)"),
              count_calls(mark, "BMModifyHandleState(ptr, 3, 0)"));
    if (!fired) {
      EXPECT_THAT(browser.names(), ElementsAre(u"One.dor", u"Two.dor"));
      break;
    }
  }
  // More than three rounds prove that several calls were made to fail; the upper limit shows that
  // the loop ended through its break and not by running out.
  EXPECT_GT(n, 3u);
  EXPECT_LE(n, 400u);

  for (n = 1; n <= 50; ++n) {
    SCOPED_TRACE(n);
    const auto handles = live_handles();
    const uint64_t before = hostsim::memory::allocation_count();
    hostsim::memory::fail_allocation(n);
    Archi_library_browser browser;
    EXPECT_NO_THROW(browser.set_type(3));
    // Switches the failure off before the checks, which may allocate memory themselves.
    hostsim::memory::fail_allocation(0);
    EXPECT_EQ(live_handles(), handles);
    // Fewer than n allocations mean the nth was not reached, so every allocation of a scan has had
    // its turn at failing.
    if (hostsim::memory::allocation_count() - before < n) break;
  }
  EXPECT_LE(n, 50u);
}

}  // namespace
