// Each covering kind as the user meets it: its object type is registered with the kind's library
// part and names, and its item of the "Coverings" menu, named after the object type, opens the
// settings dialog of that object type once one of the kind's hosts is selected.
#include <gmock/gmock.h>

#include <string>

#include "Src/kinds/covering_kinds.h"
#include "host/element_records.h"
#include "hostsim/core/resources.h"
#include "hostsim/elements/elements.h"
#include "kit/hostsim_fixture.h"
#include "kit/settings_cancel.h"
#include "kit/transcript_lines.h"

using ::testing::ElementsAre;

namespace {

namespace eh = host::element_header;

std::string signature_text(host::fourcc s) {
  return {char(s >> 24), char(s >> 16), char(s >> 8), char(s)};
}

class kinds_as_seen : public testkit::hostsim_fixture,
                      public ::testing::WithParamInterface<covering_kind_facts> {
 protected:
  // The first name in the object type's string list.
  std::string type_name(int16_t list) {
    const host::resource_entry* e =
        hostsim::resources::find(host().addon_resource_module(), host::resource_string_list, list);
    if (!e) return "";
    const auto items = hostsim::resources::string_items(*e);
    return items.empty() ? "" : items.front();
  }
  void select_a_host(uint32_t type) {
    host::element_record r;
    r.set<eh::type>(type);
    r.set<eh::layer>(1);
    const host::guid g = host().elements().add(r, {}).guid();
    host::neig_record neig;
    neig.set<host::neig::type>(hostsim::neig_type_of_element(type));
    neig.set<host::neig::guid>(g);
    neig.set<host::neig::point>(1);
    ASSERT_TRUE(host().elements().select(neig, true));
  }
};

TEST_P(kinds_as_seen, the_kind_s_menu_item_opens_the_settings_of_its_object_type) {
  const covering_kind_facts& k = GetParam();
  int registered = 0;
  for (const auto& t : host().object_types()) {
    if (t.signature != k.signature) continue;
    ++registered;
    EXPECT_EQ(t.libpart_resource, k.file_id);
    EXPECT_EQ(t.string_list, k.type_strings);
  }
  EXPECT_EQ(registered, 1);

  const std::string name = type_name(k.type_strings);
  ASSERT_FALSE(name.empty());
  select_a_host(k.host_type);
  testkit::cancel_settings_dialogs(1);
  const std::size_t from = host().transcript().size();
  EXPECT_EQ(host().menu_command(32500, k.menu_item), 0);
  EXPECT_THAT(
      testkit::lines(host(), {"menu", "dialog", "alert"}, from),
      ElementsAre("menu: chose \"" + name + "s...\" (32500/" + std::to_string(k.menu_item) + ")",
                  "dialog: settings of type 6 '" + signature_text(k.signature) + "': cancelled"));
}

INSTANTIATE_TEST_SUITE_P(covering_kinds, kinds_as_seen, ::testing::ValuesIn(::covering_kinds),
                         [](const auto& info) { return signature_text(info.param.signature); });

}  // namespace
