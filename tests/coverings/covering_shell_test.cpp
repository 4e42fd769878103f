// The covering task shell: menu items inside "Create Coverings", and the routing of every element
// notification to the roof, slab and wall switches by the notified element's type, an object by
// the one host it is linked to (a copy by its source's).
#include <gmock/gmock.h>

#include "hostsim/core/faults.h"
#include "plate_kit.h"

namespace {

using namespace plate_kit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ua = hostsim::user_actions;
constexpr uint32_t all =
    host_accessory::roof_switch | host_accessory::slab_switch | host_accessory::wall_switch;

// The switches each notification of the batches reached, as "code type -> switches".
std::vector<std::string>& routed() {
  static std::vector<std::string> r;
  return r;
}
int32_t recording_handler(const void* notification) {
  Archi_frame::Archi_element_event event(notification);
  routed().push_back(std::to_string(event.event_code()) + " " +
                     std::to_string(event.element_type()) + " -> " +
                     std::to_string(host_accessory::switches_for(event)));
  shell().on_element_event(event);
  return 0;
}

class covering_shell : public project {
 protected:
  void SetUp() override {
    project::SetUp();
    routed().clear();
    ASSERT_EQ(host_install_element_event_handler(&recording_handler), 0);
  }
  // A notification record as the host passes it, for an element of the store (or none).
  host::notification_record notification(int32_t code, const host::guid& g = {}) {
    host::notification_record n;
    n.set<host::notification::event_code>(code);
    if (const hostsim::stored_element* e = store().find(g))
      std::memcpy(n.data() + host::notification::header_offset, e->record.full().data(),
                  host::element_header::size);
    return n;
  }
  uint32_t switches(const host::notification_record& n) {
    return host_accessory::switches_for(Archi_frame::Archi_element_event(n.data()));
  }
  host::guid covered_slab() {
    const host::guid s = plate(8, rectangle(0, 0, 4, 3));
    select({s});
    menu(3);
    store().deselect(*store().find(s));
    return s;
  }
};

TEST_F(covering_shell, notifications_are_routed_by_element_type) {
  const host::guid column = seed(2).guid(), wall = seed(1).guid();
  const host::guid slab = covered_slab();
  const host::guid roof = plate(9, rectangle(0, 0, 4, 3));
  const host::guid covering = coverings_now().at(0);
  const host::guid loose = seed(6).guid();  // an object linked to nothing
  struct row {
    host::notification_record n;
    uint32_t expected;
  };
  const row rows[] = {
      {notification(-1), all},
      {notification(-2), all},
      {notification(3, column), all},
      {notification(3, wall), host_accessory::wall_switch},
      {notification(4, slab), host_accessory::slab_switch},
      {notification(5, roof), host_accessory::roof_switch},
      {notification(4, covering), host_accessory::slab_switch},
      {notification(4, loose), 0},
  };
  for (const row& r : rows)
    EXPECT_EQ(switches(r.n), r.expected) << "event " << r.n.get<host::notification::event_code>();
}

TEST_F(covering_shell, a_column_change_reaches_every_switch_and_none_acts) {
  covered_slab();
  const host::guid column = seed(2).guid();
  store().observe(column);
  const auto before = coverings_now();
  ASSERT_TRUE(ua::change_settings(host(), column, [](host::element_record&) {}));
  EXPECT_THAT(routed(), ElementsAre("-1 0 -> 7", "3 2 -> 7", "-2 0 -> 7"));
  EXPECT_EQ(coverings_now(), before);
  EXPECT_THAT(report_lines(), IsEmpty());
}

TEST_F(covering_shell, a_copied_covering_is_routed_by_its_sources_link) {
  covered_slab();
  const host::guid covering = coverings_now().at(0);
  ASSERT_TRUE(ua::copy(host(), {covering}));
  // The copy has no links of its own; its source's link to the slab decides.
  EXPECT_THAT(routed(), ElementsAre("-1 0 -> 7", "2 6 -> 2", "-2 0 -> 7"));
}

TEST_F(covering_shell, an_unreadable_object_reaches_no_switch) {
  covered_slab();
  const host::guid covering = coverings_now().at(0);
  arm_fault("element_get", int32_t(0x81060068));
  EXPECT_EQ(switches(notification(4, covering)), 0u);
  hostsim::faults::disarm();
  // A deleted one (0x8106012e) is still routed by its link.
  arm_fault("element_get", int32_t(0x8106012e), 1);
  EXPECT_EQ(switches(notification(4, covering)), host_accessory::slab_switch);
  hostsim::faults::disarm();
}

TEST_F(covering_shell, menu_items_run_inside_one_undo_step) {
  struct item_case {
    int16_t item;
    bool handled;
  };
  for (const item_case c : {item_case{1, false}, item_case{2, true}, item_case{3, true},
                            item_case{4, true}, item_case{5, false}}) {
    next_settings().cancel = true;
    EXPECT_EQ(menu(c.item), c.handled) << "item " << c.item;
  }
  std::vector<std::string> steps = transcript_of("undo");
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "open: Create Coverings"), 5);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "close: Create Coverings"), 5);
  // Another menu: no step at all.
  host::menu_params_record params;
  params.set<host::menu_params::menu_list>(int16_t(32502));
  params.set<host::menu_params::item_index>(int16_t(1));
  Archi_frame::Archi_menu_event other(params.data());
  EXPECT_FALSE(shell().on_menu_command(other));
  EXPECT_EQ(transcript_of("undo").size(), steps.size());
}

}  // namespace
