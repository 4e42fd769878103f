// 'GLIB' as the simulated host answers it: the list, the single location beside it, and a short
// list.
#include <gmock/gmock.h>

#include <array>
#include <string>

#include "host/env_records.h"
#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/lib/memory.h"
#include "hostsim/core/environment.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace env = hostsim::environment;

// Each test starts with two libraries, A and B, set on the simulated host. connect_forwarders has
// to run before the tests call the host functions.
class library_browser_glib : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    env::current().libraries = {"X:\\Host\\Libraries\\A", "X:\\Host\\Libraries\\B"};
  }
  // Copies the path into a local buffer of path_text_size bytes and returns it as a string, so the
  // result outlives the buffer.
  static std::string path_of(const void* location) {
    std::array<char, host::path_text_size> text{};
    IOLocationToPath(location, text.data());
    return text.data();
  }
};

TEST_F(library_browser_glib, the_single_location_comes_beside_the_whole_list) {
  host::library_info_record info;
  ASSERT_EQ(host_environment_call('GLIB', info.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(info.get<host::library_info::single>(), 0);
  EXPECT_EQ(info.get<host::library_info::single_location>(), nullptr);
  HostHandle list = info.get<host::library_info::locations>();
  // The locations lie back to back in one block, so the second starts file_location::size bytes
  // in, and B is read from there.
  EXPECT_EQ(BMGetHandleSize(list), 2 * int32_t(host::file_location::size));
  EXPECT_EQ(path_of(*list + host::file_location::size), "X:\\Host\\Libraries\\B");
  BMKillHandle(&list);

  env::current().single_library = "X:\\Host\\Libraries\\One";
  host::library_info_record single;
  ASSERT_EQ(host_environment_call('GLIB', single.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(single.get<host::library_info::single>(), 1);
  EXPECT_EQ(path_of(single.get<host::library_info::single_location>()), "X:\\Host\\Libraries\\One");
  EXPECT_EQ(single.get<host::library_info::count>(), 2);
  // The second call hands out a list of its own, which has to be disposed of like the first.
  list = single.get<host::library_info::locations>();
  BMKillHandle(&list);
}

TEST_F(library_browser_glib, a_short_answer_holds_less_than_the_count_says) {
  // Takes 100 bytes off the end of the answer. The count stays 2 and the first location is still
  // whole, but the second is incomplete, so a reader has to go by the handle's size and not by the
  // count.
  host().short_answer("GLIB", 100);
  host::library_info_record info;
  ASSERT_EQ(host_environment_call('GLIB', info.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(info.get<host::library_info::count>(), 2);
  HostHandle list = info.get<host::library_info::locations>();
  EXPECT_EQ(BMGetHandleSize(list), 2 * int32_t(host::file_location::size) - 100);
  EXPECT_EQ(path_of(*list), "X:\\Host\\Libraries\\A");
  BMKillHandle(&list);
}

}  // namespace
