// The resource manager: registration at load and unload, one active module, bounded reads.
#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <string>

#include "host/forwarders.h"
#include "host/lib/resources.h"
#include "hostsim/core/resources.h"
#include "kit/hostsim_fixture.h"

using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

// Reads string items through the add-on's forwarders and watches which resource module the
// simulated host treats as active. Reads go to the active module alone, so a test activates one
// first and hands the previous id back afterwards. The read() helper refills the shared buffer
// before each call, which lets tests see which bytes a read touched.
class resources_test : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
  }
  // Reads an item into a buffer filled with 'x'; nothing when the read fails.
  std::optional<std::string> read(int16_t list, int16_t item) {
    buffer.fill('x');
    if (!host_resource_get_string(buffer.data(), list, item)) return std::nullopt;
    // The string is built up to the first zero byte, so a successful read has to write its
    // terminator.
    return std::string(buffer.data());
  }
  // Larger than the 256 bytes a read may write, so there is room to see a byte beyond the limit
  // left untouched.
  std::array<char, 400> buffer{};
};

TEST_F(resources_test, the_module_registers_itself_while_loaded) {
  ASSERT_THAT(hostsim::resources::registered(), SizeIs(1));
  EXPECT_EQ(host().addon_resource_module(), hostsim::resources::registered()[0].id);
  EXPECT_STREQ(hostsim::resources::registered()[0].module->name, "VeltraneCoverings");
  host().unload();
  EXPECT_THAT(hostsim::resources::registered(), IsEmpty());
}

// Items count from 1, and this list has two, so 0 and 3 are refused just like a list that does not
// exist.
TEST_F(resources_test, reads_see_only_the_active_module) {
  EXPECT_EQ(read(32000, 1), std::nullopt);  // the host's own module is active
  int32_t previous = host_resource_module_activate();
  EXPECT_EQ(previous, hostsim::resources::host_module);
  EXPECT_EQ(read(32000, 1), "Veltrane Coverings");
  EXPECT_EQ(read(32000, 2),
            "Provides features for attaching coverings to elements.\n\nCopyright Veltrane Ltd.");
  EXPECT_EQ(read(32000, 0), std::nullopt);
  EXPECT_EQ(read(32000, 3), std::nullopt);
  EXPECT_EQ(read(31999, 1), std::nullopt);
  // Activating again answers the add-on's own module, which is now the previous one. The id to
  // restore is therefore the one saved from the first activation.
  EXPECT_EQ(host_resource_module_activate(), host().addon_resource_module());
  host_resource_module_restore(previous);
  EXPECT_EQ(hostsim::resources::active(), previous);
  EXPECT_EQ(read(32000, 1), std::nullopt);
  EXPECT_FALSE(host_resource_get_string(nullptr, 32000, 1));
}

TEST_F(resources_test, a_failed_read_leaves_the_buffer_alone) {
  // The host's own module is active here, so this read fails.
  read(32000, 1);
  EXPECT_EQ(buffer[0], 'x');
}

TEST_F(resources_test, the_add_on_id_record_is_a_resource) {
  auto* e =
      hostsim::resources::find(host().addon_resource_module(), host::resource_module_id, 32500);
  ASSERT_NE(e, nullptr);
  // Stops the test here if the size is wrong, since the copy below takes 8 bytes.
  ASSERT_EQ(e->size, 8u);
  uint32_t ids[2];
  std::memcpy(ids, e->data, 8);
  EXPECT_EQ(ids[0], 0x56524E54u);
  EXPECT_EQ(ids[1], 1001u);
}

// A module made by hand: the compiler refuses long items, the reader bounds them anyway.
TEST_F(resources_test, reads_stop_at_255_characters_and_the_terminator) {
  // Three items stored back to back, each ended by a zero byte. The first is too long for a read,
  // yet the second must still be found at its real start, after all 300 characters and not after
  // the 255 returned.
  std::string items =
      std::string(300, 'L') + '\0' + std::string(255, 'e') + '\0' + "\xE9t\xE9" + '\0';
  host::resource_entry entry{host::resource_string_list, 7,
                             reinterpret_cast<const unsigned char*>(items.data()),
                             uint32_t(items.size())};
  // The module points to the entry and the entry to the characters in items, so all three have to
  // outlive the registration.
  host::resource_module module{"hand", &entry, 1};
  int32_t id = RSRegisterModule(&module);
  ASSERT_NE(id, 0);
  EXPECT_EQ(RSRegisterModule(&module), 0);  // once only
  ASSERT_TRUE(hostsim::resources::activate(id));

  auto first = read(7, 1);
  EXPECT_EQ(first, std::string(255, 'L'));
  // The cut item takes bytes 0 to 254 and its terminator byte 255; byte 256 still holds the fill.
  EXPECT_EQ(buffer[255], '\0');
  EXPECT_EQ(buffer[256], 'x');
  EXPECT_EQ(read(7, 2), std::string(255, 'e'));
  EXPECT_EQ(read(7, 3), "\xE9t\xE9");  // narrow Windows-1252 bytes, as stored

  // Unregistering the active module makes the host's module active again, and the old id can no
  // longer be activated.
  RSUnregisterModule(&module);
  EXPECT_EQ(hostsim::resources::active(), hostsim::resources::host_module);
  EXPECT_FALSE(hostsim::resources::activate(id));
}

// An id that is not registered leaves the add-on's module active instead of falling back to the
// host's.
TEST_F(resources_test, restoring_an_unknown_module_changes_nothing) {
  int32_t previous = host_resource_module_activate();
  host_resource_module_restore(999);
  EXPECT_EQ(hostsim::resources::active(), host().addon_resource_module());
  host_resource_module_restore(previous);
}

}  // namespace
