// The simulated project's teamwork: the project and sharing records, rights, the status and
// reservation of kinds; and string lists laid over a resource module.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/teamwork_records.h"
#include "hostsim/core/memory.h"
#include "hostsim/core/resources.h"
#include "hostsim/project/teamwork.h"
#include "kit/hostsim_fixture.h"

namespace tw = hostsim::teamwork;
namespace pi = host::project_info;
namespace si = host::sharing_info;
namespace ui = host::user_info;

namespace {

// Gives the tests a bare host with its forwarders connected, which the host_* calls below go
// through, plus two helpers that turn locations and guids into comparable values.
class teamwork_sim : public testkit::bare_host_fixture {
 protected:
  void SetUp() override { connect_forwarders(); }
  static std::string path_of(const void* location) {
    char path[1024] = {};
    if (!location || IOLocationToPath(location, path) != 0) return "<none>";
    return path;
  }
  // Repeats one byte through the whole guid, so guid(5) and guid(6) differ in every byte and a
  // guid can be rebuilt from its number alone.
  static host::guid guid(unsigned char b) {
    host::guid g;
    g.bytes.fill(b);
    return g;
  }
};

TEST_F(teamwork_sim, proj_describes_the_project_with_locations_the_host_keeps) {
  host::project_info_record info;
  ASSERT_EQ(host_environment_call('PROJ', info.data(), nullptr, nullptr), 0);
  EXPECT_EQ(info.get<pi::untitled>(), 0);
  EXPECT_EQ(info.get<pi::shared>(), 0);
  EXPECT_EQ(info.get<pi::user_id>(), 1);
  EXPECT_EQ(path_of(info.get<pi::project_file>()), "X:\\Projects\\House.pln");
  EXPECT_EQ(path_of(info.get<pi::shared_project>()), "X:\\Server\\Projects\\House.pln");
  // Two locations were just handed out, yet no live block counts as the add-on's: the host keeps
  // owning them. 'SHAR' below differs, as its handle passes to the caller.
  EXPECT_THAT(hostsim::memory::live(hostsim::memory::origin::addon), ::testing::IsEmpty())
      << "nothing for the caller to release";

  // With both flags set, untitled wins: the project reports itself as shared but has neither
  // location.
  tw::current().untitled = true;
  tw::current().shared = true;
  // Without this clear, a host that left the location fields unwritten would still show the
  // pointers of the first answer.
  info.clear();
  ASSERT_EQ(host_environment_call('PROJ', info.data(), nullptr, nullptr), 0);
  EXPECT_EQ(info.get<pi::untitled>(), 1);
  EXPECT_EQ(info.get<pi::shared>(), 1);
  EXPECT_EQ(info.get<pi::project_file>(), nullptr);
  EXPECT_EQ(info.get<pi::shared_project>(), nullptr);
  EXPECT_NE(host_environment_call('PROJ', nullptr, nullptr, nullptr), 0);
}

TEST_F(teamwork_sim, shar_hands_out_the_users_in_the_add_ons_name) {
  // The 300 characters are there to overrun the first name field, while the empty second name
  // covers the opposite extreme.
  tw::current().users = {{3, u"Anna", u"Berg", 1}, {4, std::u16string(300, u'x'), u"", 0}};
  host::sharing_info_record info;
  ASSERT_EQ(host_environment_call('SHAR', info.data(), nullptr, nullptr), 0);
  ASSERT_EQ(info.get<si::count>(), 2);
  HostHandle users = info.get<si::users>();
  ASSERT_NE(users, nullptr);
  // The handle holds exactly two records back to back, with no header or spare entry, which is why
  // the second one starts ui::size bytes after the first.
  ASSERT_EQ(BMGetHandleSize(users), int32_t(2 * ui::size));
  EXPECT_THAT(hostsim::memory::live(hostsim::memory::origin::addon), ::testing::SizeIs(1))
      << "the caller frees it";
  // Both pointers lead into the handle's block, so everything read through them must come before
  // BMKillHandle.
  const auto* first = reinterpret_cast<const unsigned char*>(*users);
  const auto* second = first + ui::size;
  EXPECT_EQ(host::read<ui::user_id>(first), 3);
  EXPECT_EQ(host::read<ui::flag>(first), 1);
  // Ten bytes are four two-byte characters plus the two-byte terminator, so a missing terminator
  // fails the comparison too.
  EXPECT_EQ(std::memcmp(first, u"Anna", 10), 0) << "with its terminator";
  EXPECT_EQ(std::memcmp(first + ui::second_name_offset, u"Berg", 10), 0);
  char16_t last;
  // The second name starts where the first name's field ends, so the two bytes before it are the
  // last character of that field.
  std::memcpy(&last, second + ui::second_name_offset - 2, 2);
  EXPECT_EQ(last, u'x') << "a long name fills its field and has no terminator";
  BMKillHandle(&users);

  // These overrides win over the two users still in the list. The call answers 0 all the same, so
  // a caller has to check both the count and the handle before walking the records.
  tw::current().reported_count = -3;
  tw::current().null_user_handle = true;
  info.clear();
  ASSERT_EQ(host_environment_call('SHAR', info.data(), nullptr, nullptr), 0);
  EXPECT_EQ(info.get<si::count>(), -3);
  EXPECT_EQ(info.get<si::users>(), nullptr);
}

TEST_F(teamwork_sim, rights_are_none_unless_granted) {
  EXPECT_FALSE(host_teamwork_has_create_right(guid(1).bytes.data()));
  // The second argument grants creation and the third modification. The two are independent, and
  // the grant holds for this guid alone, as guid(2) shows.
  tw::grant(guid(1), true, false);
  EXPECT_TRUE(host_teamwork_has_create_right(guid(1).bytes.data()));
  EXPECT_FALSE(host_teamwork_has_modify_right(guid(1).bytes.data()));
  EXPECT_FALSE(host_teamwork_has_create_right(guid(2).bytes.data()));
  EXPECT_FALSE(host_teamwork_has_create_right(nullptr));
}

TEST_F(teamwork_sim, kinds_are_reserved_when_free_and_released_when_held) {
  const host::guid kind = guid(5), other = guid(6), theirs = guid(7);
  // Status 1 is free, 2 is held by this user and 3 is held by others, whose guids are given as the
  // third argument. An answer of 0 means there is no status to report.
  tw::set_lockable(kind, 1);
  tw::set_lockable(other, 3, {theirs});
  EXPECT_EQ(host_teamwork_get_lockable_status(kind.bytes.data(), nullptr), 0) << "not shared";
  EXPECT_NE(host_teamwork_reserve_lockable(kind.bytes.data(), nullptr), 0);
  EXPECT_TRUE(host_teamwork_is_online()) << "an unshared project is online";

  // The stored status of 1 was there all along; sharing the project is what makes it visible and
  // lets the kind be reserved.
  tw::current().shared = true;
  EXPECT_EQ(host_teamwork_get_lockable_status(kind.bytes.data(), nullptr), 1);
  // A kind that was never set answers 0, just as an unshared project does, so 0 alone does not
  // tell the two apart.
  EXPECT_EQ(host_teamwork_get_lockable_status(guid(8).bytes.data(), nullptr), 0);
  EXPECT_EQ(host_teamwork_reserve_lockable(kind.bytes.data(), nullptr), 0);
  EXPECT_EQ(tw::status_of(kind), 2);
  // Reserving moves a kind from 1 to 2 and refuses any other start, even when the holder is the
  // same user.
  EXPECT_NE(host_teamwork_reserve_lockable(kind.bytes.data(), nullptr), 0) << "held already";
  EXPECT_EQ(host_teamwork_release_lockable(kind.bytes.data()), 0);
  EXPECT_EQ(tw::status_of(kind), 1);
  EXPECT_NE(host_teamwork_release_lockable(kind.bytes.data()), 0) << "free already";

  // The handle starts empty and the refused call grows it to 16 bytes, one guid for the single
  // holder. It remains the test's to free.
  HostHandle conflicts = BMAllocateHandle(0, 0, 0);
  EXPECT_NE(host_teamwork_reserve_lockable(other.bytes.data(), conflicts), 0);
  ASSERT_EQ(BMGetHandleSize(conflicts), 16);
  EXPECT_EQ(std::memcmp(*conflicts, theirs.bytes.data(), 16), 0);
  BMKillHandle(&conflicts);

  // Now both calls answer 0 and change nothing: kind stays free at 1 and other stays with its
  // holder at 3. Success here is no proof of a changed status; that has to be read back.
  tw::current().reserve_does_nothing = true;
  tw::current().release_does_nothing = true;
  EXPECT_EQ(host_teamwork_reserve_lockable(kind.bytes.data(), nullptr), 0);
  EXPECT_EQ(host_teamwork_release_lockable(other.bytes.data()), 0);
  EXPECT_EQ(tw::status_of(kind), 1);
  EXPECT_EQ(tw::status_of(other), 3);
}

// Uses the fuller fixture because laying a list needs host() and its add-on resource module.
class teamwork_sim_texts : public testkit::hostsim_fixture {};

TEST_F(teamwork_sim_texts, a_laid_list_is_read_from_its_module_before_the_modules_own) {
  connect_forwarders();
  const int32_t addon = host().addon_resource_module();
  hostsim::resources::lay_string_list(addon, 32000, {"Laid", "over"});
  // Strings are numbered from 1, and the empty one keeps its place, so "third" is still number 3
  // and number 4 lies past the end.
  hostsim::resources::lay_string_list(addon, 9100, {"first", "", "third"});
  // The returned value is what host_resource_module_restore needs later to put the earlier module
  // back.
  const int32_t previous = host_resource_module_activate();
  char buffer[256] = {};
  ASSERT_TRUE(host_resource_get_string(buffer, 32000, 2));
  EXPECT_STREQ(buffer, "over");
  ASSERT_TRUE(host_resource_get_string(buffer, 9100, 3));
  EXPECT_STREQ(buffer, "third");
  EXPECT_FALSE(host_resource_get_string(buffer, 9100, 4));
  host_resource_module_restore(previous);
  EXPECT_FALSE(host_resource_get_string(buffer, 9100, 1)) << "only while its module is active";
}

}  // namespace
