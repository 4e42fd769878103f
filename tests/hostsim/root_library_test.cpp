// The root library's plain blocks (accounted, failing on request) and byte-order conversions.
#include <gmock/gmock.h>

#include <cstring>

#include "host/lib/byte_order.h"
#include "host/lib/root_memory.h"
#include "hostsim/core/memory.h"
#include "hostsim/core/root_memory.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Exercises the root library's allocation calls and its byte-order conversions directly, each
// memory test with a host of its own. Blocks are tracked by their current size, so the one grown
// from 10 to 20000 bytes and never freed is reported at unload with the new size, while the freed
// one is not mentioned. Faults are set by function name and stay until cleared, and misuse is
// collected as problems on the host.
TEST(hostsim_root_memory, blocks_are_accounted_and_a_leak_shows_at_unload) {
  hostsim::Host host;
  ASSERT_TRUE(host.load(testkit::addon_module)) << host.load_error();
  void* kept = HostRoot_malloc(10);
  std::memcpy(kept, "0123456789", 10);
  kept = HostRoot_realloc(kept, 20000);
  EXPECT_EQ(std::string(static_cast<char*>(kept), 10), "0123456789");
  void* freed = HostRoot_malloc(3);
  HostRoot_free(freed);
  host.unload();
  EXPECT_THAT(host.problems(), ElementsAre(HasSubstr("leak: block of 20000 bytes")));
}

TEST(hostsim_root_memory, a_chosen_call_fails_and_a_failed_growth_keeps_the_block) {
  hostsim::Host host;
  // The number picks the call that fails, counted from 1: the second allocation returns null, the
  // first and third succeed. A 0, as used for the reallocation below, fails every call.
  hostsim::root_memory::fail_call("HostRoot_malloc", 2);
  void* a = HostRoot_malloc(4);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(HostRoot_malloc(4), nullptr);
  void* b = HostRoot_malloc(4);
  EXPECT_NE(b, nullptr);
  hostsim::root_memory::fail_call("HostRoot_realloc", 0);
  // The result is compared without being assigned to a, because the old block stays valid after a
  // failed growth and is still needed.
  EXPECT_EQ(HostRoot_realloc(a, 100), nullptr);
  EXPECT_EQ(HostRoot_realloc(a, 100), nullptr) << "every call";
  hostsim::root_memory::clear_faults();
  EXPECT_EQ(hostsim::memory::live().at(0).size, 4u) << "the block stays as it was";
  a = HostRoot_realloc(a, 100);
  EXPECT_NE(a, nullptr);
  // Failed calls are counted as well: three allocations with one failure, three reallocations with
  // two.
  EXPECT_EQ(hostsim::root_memory::calls("HostRoot_malloc"), 3u);
  EXPECT_EQ(hostsim::root_memory::calls("HostRoot_realloc"), 3u);
  HostRoot_free(a);
  HostRoot_free(b);
  // Releasing b again is reported as a problem and the test goes on.
  HostRoot_free(b);
  EXPECT_THAT(host.take_problems(), ElementsAre(HasSubstr("release of a block that is not live")));
}

// Only the Mac code swaps; the Windows code and an unknown one leave the values as they are.
TEST(hostsim_byte_order, the_other_platforms_data_is_swapped_and_our_own_is_kept) {
  for (int32_t platform : {host::platform_windows, host::platform_mac, int32_t('XY')}) {
    SCOPED_TRACE(platform);
    const bool swap = platform == host::platform_mac;
    // The bytes within each value differ, so a byte that ends up in the wrong place shows.
    int16_t s = 0x0102;
    uint16_t us = 0x0A0B;
    int32_t l = 0x01020304;
    uint32_t ul = 0xA0B0C0D0u;
    double d = 0;
    // The double is set and checked as raw bytes, so the test does not depend on what number they
    // form.
    const unsigned char d_bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(&d, d_bytes, 8);
    unsigned char b = 1;
    IVShort(platform, &s);
    IVUShort(platform, &us);
    IVLong(platform, &l);
    IVULong(platform, &ul);
    IVDouble(platform, &d);
    IVBool(platform, &b);
    EXPECT_EQ(s, swap ? 0x0201 : 0x0102);
    EXPECT_EQ(us, swap ? 0x0B0A : 0x0A0B);
    EXPECT_EQ(l, swap ? 0x04030201 : 0x01020304);
    EXPECT_EQ(ul, swap ? 0xD0C0B0A0u : 0xA0B0C0D0u);
    unsigned char back[8];
    std::memcpy(back, &d, 8);
    EXPECT_EQ(back[0], swap ? 8 : 1);
    EXPECT_EQ(back[7], swap ? 1 : 8);
    // A single byte has no order, so it stays 1 for each platform.
    EXPECT_EQ(b, 1);
  }
}

}  // namespace
