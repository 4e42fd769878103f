// The simulated Windows services: version information of files and UUIDs.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "host/lib/windows.h"
#include "hostsim/core/faults.h"
#include "hostsim/files/files.h"
#include "hostsim/system/windows.h"
#include "kit/hostsim_fixture.h"

namespace windows = hostsim::windows;
namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Drives the simulated version and UUID calls in the order a caller must use them: size, block,
// then query for a version; create, convert, then free for a UUID text. The two fixture helpers
// walk these chains and check the side results on the way, so the tests compare plain values. The
// tests steer the simulation from outside by setting version records per path, reseeding the UUIDs
// or arming faults by function name. No module is loaded at the start; a test that needs one calls
// load() first.
class windows_test : public testkit::bare_host_fixture {
 protected:
  // The file version words through the three version functions, or nothing.
  std::optional<std::pair<uint32_t, uint32_t>> version(const std::string& path) {
    // Starts off zero so that the check after the call proves the handle is cleared, even for a
    // file without version information.
    uint32_t handle = 7;
    uint32_t size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (!size) return std::nullopt;
    std::vector<unsigned char> block(size);
    EXPECT_EQ(GetFileVersionInfoA(path.c_str(), handle, size - 1, block.data()), 0);  // too small
    if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data())) return std::nullopt;
    void* value = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(VerQueryValueA(block.data(), "\\StringFileInfo", &value, &length), 0);
    if (!VerQueryValueA(block.data(), "\\", &value, &length)) return std::nullopt;
    EXPECT_EQ(length, host::fixed_file_info::size);
    host::fixed_file_info_record info(value);
    EXPECT_EQ(info.get<host::fixed_file_info::signature>(), host::fixed_file_info::signature_value);
    return std::pair{info.get<host::fixed_file_info::file_version_ms>(),
                     info.get<host::fixed_file_info::file_version_ls>()};
  }
  std::string uuid() {
    host::uuid_record id;
    EXPECT_EQ(UuidCreate(id.data()), 0);
    unsigned char* text = nullptr;
    EXPECT_EQ(UuidToStringA(id.data(), &text), 0);
    // Copied before the free, which releases the characters and sets the pointer to null.
    std::string out = text ? reinterpret_cast<char*>(text) : "";
    EXPECT_EQ(RpcStringFreeA(&text), 0);
    EXPECT_EQ(text, nullptr);
    return out;
  }
};

TEST_F(windows_test, a_test_gives_the_version_record_of_a_file) {
  files::put_file("X:\\Tools\\a.apx");
  EXPECT_EQ(version("X:\\Tools\\a.apx"), std::nullopt);  // no record
  // Set in another case than the file was put, so the lookup must ignore case. The numbers pack in
  // pairs, high word first: 40000 and 2 give 40000 * 65536 + 2 = 2621440002.
  windows::set_file_version("x:\\tools\\A.APX", {40000, 2, 3, 65535});
  EXPECT_EQ(version("X:\\Tools\\a.apx"),
            (std::pair<uint32_t, uint32_t>{40000u << 16 | 2, 3u << 16 | 65535}));
  windows::set_file_version("X:\\Tools\\missing.apx", {1, 0, 0, 0});
  EXPECT_EQ(version("X:\\Tools\\missing.apx"), std::nullopt);  // the file must exist
  windows::clear_file_version("X:\\Tools\\a.apx");
  EXPECT_EQ(version("X:\\Tools\\a.apx"), std::nullopt);
}

TEST_F(windows_test, the_add_on_file_answers_its_version_resource) {
  EXPECT_EQ(version(files::own_file()), std::nullopt);  // nothing loaded, no resources
  load(testkit::addon_module);
  EXPECT_EQ(version(files::own_file()),
            (std::pair<uint32_t, uint32_t>{14u << 16 | 0, 104u << 16 | 0}));
  files::put_file("X:\\Host\\Add-Ons\\VeltraneTools\\Other.apx");
  EXPECT_EQ(version("X:\\Host\\Add-Ons\\VeltraneTools\\Other.apx"), std::nullopt);
  windows::set_file_version(files::own_file(), {1, 2, 3, 4});  // a test's record comes first
  EXPECT_EQ(version(files::own_file()),
            (std::pair<uint32_t, uint32_t>{1u << 16 | 2, 3u << 16 | 4}));
}

TEST_F(windows_test, uuids_are_version_4_and_repeat_with_their_seed) {
  std::string a = uuid(), b = uuid();
  EXPECT_NE(a, b);
  // In the 8-4-4-4-12 text, index 14 opens the third group with the version digit, and index 19
  // opens the fourth, where the variant bits 10 leave 8, 9, a or b.
  EXPECT_EQ(a[14], '4');
  EXPECT_THAT(std::string("89ab"), HasSubstr(std::string(1, a[19])));
  // Seed 1 is also the starting one: a and b were drawn before any seeding and come again in the
  // same order.
  windows::seed_uuids(1);
  EXPECT_EQ(uuid(), a);
  EXPECT_EQ(uuid(), b);
  windows::seed_uuids(99);
  EXPECT_NE(uuid(), a);
}

TEST_F(windows_test, forced_statuses) {
  host::uuid_record id, untouched;
  // Armed with 1, the call reports the status and still fills the buffer; with 0, further down,
  // the buffer keeps its bytes.
  hostsim::faults::arm({"UuidCreate", std::nullopt, 1, host::rpc_uuid_local_only});
  EXPECT_EQ(UuidCreate(id.data()), host::rpc_uuid_local_only);
  EXPECT_NE(id, untouched);  // still made
  hostsim::faults::arm({"UuidCreate", std::nullopt, 0, host::rpc_uuid_no_address});
  host::uuid_record none;
  EXPECT_EQ(UuidCreate(none.data()), host::rpc_uuid_no_address);
  EXPECT_EQ(none, untouched);
  hostsim::faults::arm({"UuidToStringA", std::nullopt, 0, 0, hostsim::fault_answer::out_of_memory});
  // A start value other than null shows that the failing call clears the pointer.
  unsigned char* text = reinterpret_cast<unsigned char*>(&id);
  EXPECT_EQ(UuidToStringA(id.data(), &text), host::rpc_out_of_memory);
  EXPECT_EQ(text, nullptr);
}

// The text is the caller's to release; one left behind is a leak of the add-on's.
TEST_F(windows_test, an_unreleased_uuid_text_is_a_leak) {
  load(testkit::probe_module);
  host::uuid_record id;
  UuidCreate(id.data());
  unsigned char* text = nullptr;
  ASSERT_EQ(UuidToStringA(id.data(), &text), 0);
  host().unload();
  // 36 characters and the terminating zero make 37 bytes.
  EXPECT_THAT(host().take_problems(), ElementsAre(HasSubstr("leak: pointer of 37 bytes")));
}

TEST(windows_hosts, every_host_starts_the_uuids_from_the_same_seed) {
  // Each call builds and destroys its own host, so equal results mean the sequence does not carry
  // over from one host to the next.
  auto first = [] {
    hostsim::Host h;
    host::uuid_record id;
    UuidCreate(id.data());
    return id;
  };
  EXPECT_EQ(first(), first());
}

}  // namespace
