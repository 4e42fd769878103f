// The column tool's command road through the simulated host: the menu check, the undo step named
// by the tool, the selection (section elements stand for their parents), the "requires a
// selection" alert and the settings dialog it opens for the collected columns.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Src/column/column_accessory.h"
#include "framework/app/event.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "hostsim/project/databases.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/elements/elements.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "kit/hostsim_fixture.h"
#include "kit/transcript_lines.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace eh = host::element_header;
namespace sd = hostsim::settings_dialog;
using testkit::lines;

constexpr uint32_t wall_type = 1, column_type = 2, section_element_type = 29;
const std::string selection_alert =
    "alert: alert warning \"Column Coverings...\": \"This tool requires a selection of columns. "
    "Please select at least one column and re-run this tool.\" [OK] -> 1";

class accessory_base_command : public testkit::hostsim_fixture {
 protected:
  hostsim::element_store& store() { return host().elements(); }
  // A section element carries the guid of the element it shows at byte 112; for other types the
  // parent is ignored.
  host::guid add(uint32_t type, const host::guid& parent = {}) {
    host::element_record r;
    r.set<eh::type>(type);
    r.set<eh::layer>(1);
    if (type == section_element_type) r.set<host::field<host::guid, 112>>(parent);
    return store().add(r, {}).guid();
  }
  // A neig_type other than 0 replaces the one derived from the element, which allows a neig that
  // does not fit its element. The element must already be in the store, as its type is read from
  // there.
  void select(const host::guid& g, uint32_t neig_type = 0) {
    host::neig_record neig;
    const hostsim::stored_element* e = store().find(g);
    neig.set<host::neig::type>(neig_type ? neig_type : hostsim::neig_type_of_element(e->type()));
    neig.set<host::neig::guid>(g);
    neig.set<host::neig::point>(1);
    ASSERT_TRUE(store().select(neig, true));
  }
  // The answer has to be scripted before the menu command, because the dialog opens and closes
  // within that call.
  void cancel_settings() {
    sd::answer a;
    a.what = sd::answer::kind::cancel;
    sd::script(a);
  }
};

TEST_F(accessory_base_command, without_columns_selected_the_user_is_told_in_one_empty_step) {
  // The second pass selects a wall, so that a selection without columns is treated like no
  // selection at all.
  for (bool walls : {false, true}) {
    SCOPED_TRACE(walls);
    if (walls) select(add(wall_type));
    // The transcript keeps growing over the passes; starting at its present size leaves just the
    // lines of this command. The filter lets element lines through as well, so the exact list also
    // shows that no element was touched.
    const std::size_t from = host().transcript().size();
    EXPECT_EQ(host().menu_command(32500, 1), 0);
    EXPECT_THAT(lines(host(), {"alert", "undo", "dialog", "element"}, from),
                ElementsAre("undo: open: Column Accessory", selection_alert,
                            "undo: close: Column Accessory"));
    EXPECT_TRUE(sd::history().empty());
  }
}

TEST_F(accessory_base_command, selected_columns_open_the_column_covering_settings) {
  // The wall is selected first and must be passed over without stopping the search for columns. It
  // still counts in the selection of two checked at the end.
  const host::guid wall = add(wall_type), column = add(column_type);
  select(wall);
  select(column);
  cancel_settings();
  const std::size_t from = host().transcript().size();
  EXPECT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_THAT(
      lines(host(), {"alert", "undo", "dialog"}, from),
      ElementsAre("undo: open: Column Accessory", "dialog: settings of type 6 'VCCV': cancelled",
                  "undo: close: Column Accessory"));
  // The selection stays as the user left it.
  EXPECT_EQ(store().selection_size(), 2u);
  EXPECT_TRUE(store().dbs().made_current.empty()) << "the floor plan was current already";
}

TEST_F(accessory_base_command, in_a_section_window_section_elements_stand_for_their_columns) {
  auto& dbs = store().dbs();
  const hostsim::database* section = nullptr;
  for (const auto& d : dbs.all())
    if (d.kind == hostsim::database_kind::section) section = &d;
  ASSERT_TRUE(section);
  // The section has to be the current database before the command starts, because the parents of
  // section elements are looked up only there.
  dbs.current = *section;
  const host::guid column = add(column_type), other = add(wall_type);
  // The first section element stands for a wall and is dropped, the second for a column and is
  // kept, so the dialog opens once.
  select(add(section_element_type, other));
  select(add(section_element_type, column));
  cancel_settings();
  EXPECT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_EQ(sd::history().size(), 1u);
  // The single change is the one to the floor plan. As the dialog is cancelled, the command does
  // not return to the section.
  ASSERT_EQ(dbs.made_current.size(), 1u);
  EXPECT_EQ(dbs.made_current[0].kind, hostsim::database_kind::floor_plan);
  EXPECT_EQ(dbs.current.kind, hostsim::database_kind::floor_plan) << "nothing placed, no way back";
}

TEST_F(accessory_base_command, section_elements_outside_a_section_window_are_not_hosts) {
  // The selection would count in a section window, but the floor plan is current here, so the
  // parent column is not looked up and the alert appears.
  select(add(section_element_type, add(column_type)));
  const std::size_t from = host().transcript().size();
  EXPECT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_THAT(lines(host(), {"alert"}, from), ElementsAre(selection_alert));
}

TEST_F(accessory_base_command, a_neig_that_cannot_be_converted_ends_the_walk) {
  // Columns before the bad neig are collected, those after it are not.
  const host::guid first = add(column_type), bad = add(wall_type), last = add(column_type);
  // The type 99 is forced on a neig whose element is an ordinary wall. With the bad neig in front,
  // the walk ends before the column after it, and nothing is collected.
  select(bad, 99);
  select(last);
  std::size_t from = host().transcript().size();
  EXPECT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_THAT(lines(host(), {"alert"}, from), ElementsAre(selection_alert));

  // Without this the bad neig of the first half would still come first and end the walk before the
  // first column.
  store().clear_selection();
  select(first);
  select(bad, 99);
  select(last);
  cancel_settings();
  from = host().transcript().size();
  EXPECT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_THAT(lines(host(), {"alert"}, from), IsEmpty());
  EXPECT_EQ(sd::history().size(), 1u);
}

// The tool answers only its own item, without a host call.
TEST(accessory_base_menu, other_items_and_menus_are_not_the_column_tool_s) {
  // The tool is built alone, without the simulated host of the other tests, so on_menu_command has
  // to refuse from the event's parameters alone.
  column_accessory tool;
  struct route {
    int16_t list, item;
  };
  // The tool's own item is 1 of list 32500. The first three routes differ from it in the item, the
  // last in the list, so both must be compared.
  for (route r : {route{32500, 2}, route{32500, 3}, route{32500, 4}, route{32502, 1}}) {
    unsigned char params[32] = {};
    std::memcpy(params, &r.list, sizeof r.list);
    // The list is stored as 16 bits at the start, the item as 32 bits at byte 4, so the item is
    // widened before it is copied.
    const int32_t item = r.item;
    std::memcpy(params + 4, &item, sizeof item);
    Archi_frame::Archi_menu_event event(params);
    EXPECT_FALSE(tool.on_menu_command(event)) << r.list << "/" << r.item;
  }
}

}  // namespace
