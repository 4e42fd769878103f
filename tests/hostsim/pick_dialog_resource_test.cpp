// Dialogs built from the active resource module's dialog resources: the add-on's own, one made by
// hand, and bytes that stop inside a dialog.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "host/lib/dg.h"
#include "host/lib/resources.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/resources.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace dg = hostsim::dg;

int16_t answer_nothing(int16_t, int16_t, int16_t, DGUserData, DGMessageData) { return 0; }

void put16(std::string& bytes, int16_t v) {
  char b[2];
  std::memcpy(b, &v, 2);
  bytes.append(b, 2);
}

// "Hand", 200 x 100, one button "Go" and one text.
std::string hand_dialog() {
  std::string b = std::string("Hand") + '\0';
  put16(b, 200);
  put16(b, 100);
  for (int16_t v : {1, 1, 0, 10, 60, 80, 24}) put16(b, v);
  b += std::string("Go") + '\0';
  for (int16_t v : {13, 0, 0, 10, 10, 180, 20}) put16(b, v);
  b += '\0';
  return b;
}

class pick_dialog_resource : public testkit::hostsim_fixture {};

TEST_F(pick_dialog_resource, the_add_on_s_dialog_comes_from_its_module) {
  const int32_t previous = hostsim::resources::active();
  ASSERT_TRUE(hostsim::resources::activate(host().addon_resource_module()));
  DGModalDialog(32600, &answer_nothing, 0);
  hostsim::resources::activate(previous);
  ASSERT_EQ(dg::closed().size(), 1u);
  const auto& d = dg::closed().back();
  EXPECT_EQ(d.title, "Select Elements");
  ASSERT_EQ(d.items.size(), 5u);
  EXPECT_EQ(d.items[0].text, "All");
  EXPECT_EQ(d.items[3].type, 4);
  // Outside the module the resource is unknown.
  EXPECT_EQ(DGModalDialog(32600, &answer_nothing, 0), 0);
  EXPECT_THAT(dg::errors(), ::testing::ElementsAre("dialog resource 32600 does not exist"));
}

TEST_F(pick_dialog_resource, a_hand_made_dialog_and_every_cut_of_it) {
  const std::string whole = hand_dialog();
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    SCOPED_TRACE(size);
    // Exactly the bytes kept, so that a read past them shows under the sanitizers.
    std::vector<unsigned char> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(size));
    host::resource_entry entry{host::resource_dialog, 9, bytes.empty() ? nullptr : bytes.data(),
                               uint32_t(size)};
    host::resource_module module{"hand", &entry, 1};
    const int32_t id = RSRegisterModule(&module);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(hostsim::resources::activate(id));
    const auto closed = dg::closed().size();
    DGModalDialog(9, &answer_nothing, 0);
    RSUnregisterModule(&module);
    // Whole dialogs end after the title and size, or after an item.
    const bool whole_dialog = size == 9 || size == 26 || size == whole.size();
    EXPECT_EQ(dg::closed().size(), closed + (whole_dialog ? 1 : 0));
    if (size == whole.size()) {
      const auto& d = dg::closed().back();
      EXPECT_EQ(d.title, "Hand");
      EXPECT_EQ(d.width, 200);
      ASSERT_EQ(d.items.size(), 2u);
      EXPECT_EQ(d.items[0].text, "Go");
      EXPECT_EQ(d.items[0].right, 90);
      EXPECT_EQ(d.items[1].type, 13);
    }
  }
}

}  // namespace
