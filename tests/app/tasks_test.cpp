/*
 * Checks how an application hands menu commands, element events and module commands to its tasks,
 * and which undo steps are opened and closed on the way. The fixture registers the column, host
 * and upgrade tasks in that order; a command is offered down the list until one takes it, and the
 * name of the last task asked stays in the application. The tests build raw host records, send
 * them through the application, then read that name and the host's log of undo calls. The tasks
 * are removed and deleted before the simulated host goes away.
 */
#include <gtest/gtest.h>

#include <array>

#include "Src/column/column_accessory.h"
#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/host_accessory.h"
#include "Src/settings/covering_settings.h"
#include "Src/upgrade/accessory_update.h"
#include "framework/app/application.h"
#include "simulated_host.h"

using namespace Archi_frame;

namespace {

host::menu_params_record menu_params(int16_t menu, int16_t item) {
  host::menu_params_record r;
  r.set<host::menu_params::menu_list>(menu);
  r.set<host::menu_params::item_index>(item);
  return r;
}

// The element type is no field of the notification itself. It lies in an element header that
// starts header_offset bytes into the record, so the two offsets are added.
host::notification_record notification(int32_t code, int32_t element_type) {
  host::notification_record r;
  r.set<host::notification::event_code>(code);
  host::write<host::element_header::type>(r.data() + host::notification::header_offset,
                                          element_type);
  return r;
}

// The three covering tasks registered in order, as the add-on's start-up does.
class covering_tasks : public host_table_test {
 protected:
  // The order of registration matters: tasks() and the answers in route_case follow it, and
  // update_, being last, is the name left behind when no task takes an event.
  covering_tasks() {
    // The slab and roof commands ask their settings first: cancelled here, as these tests are
    // about routing, not about coverings.
    coverings::covering_settings_chooser() = [](int32_t, host::element_record&,
                                                host::element_memo_record&) { return -1; };
    app_.add_task(column_, false);
    app_.add_task(host_, false);
    app_.add_task(update_, false);
  }
  // The tasks live in the host's memory: they go before the host does.
  void TearDown() override {
    // Each task is taken off the application's list before it is deleted, so that app_, which is
    // destroyed later, holds no pointer to a dead task.
    for (Archi_task* task : tasks()) {
      app_.remove_task(task);
      delete task;
    }
    // The column tool's command reads the selection through the add-on's own application,
    // whose project must go before the host does.
    the_application().close_project();
    // The chooser is reached by reference and outlives the fixture, so the real one is put back or
    // the cancelling one would stay in force for later tests.
    coverings::covering_settings_chooser() = &choose_covering_settings;
    host_table_test::TearDown();
  }
  std::array<Archi_task*, 3> tasks() const { return {column_, host_, update_}; }

  column_accessory* column_ = new column_accessory;
  host_accessory* host_ = new host_accessory;
  accessory_update* update_ = new accessory_update;
  Archi_application app_;  // owns the tasks
};

// One menu command with two views of it: what happens when the application offers it to the tasks
// in turn, and what each task answers when asked directly.
struct route_case {
  const char* label;
  int16_t menu;
  int16_t item;
  std::array<bool, 3> answers;          // column, gs, update, each asked alone
  std::string handled_by;               // the task name stored after the offering
  std::vector<std::string> undo_steps;  // opened and closed during the offering
};
void PrintTo(const route_case& c, std::ostream* out) { *out << c.label; }

const route_case route_cases[] = {
    {"column_coverings", 32500, 1, {true, false, false}, "Column Accessory", {"Column Accessory"}},
    {"roof_coverings", 32500, 2, {false, true, false}, "Host Accessory", {"Create Coverings"}},
    {"slab_coverings", 32500, 3, {false, true, false}, "Host Accessory", {"Create Coverings"}},
    {"wall_coverings", 32500, 4, {false, true, false}, "Host Accessory", {"Create Coverings"}},
    // Declined by every task; the covering front end still opens and closes an empty step.
    {"unknown_coverings_item",
     32500,
     5,
     {false, false, false},
     "Upgrade Accessory Objects",
     {"Create Coverings"}},
    {"upgrade_coverings",
     32502,
     1,
     {false, false, true},
     "Upgrade Accessory Objects",
     {"Upgrade Accessory Objects"}},
    {"any_upgrade_item",
     32502,
     2,
     {false, false, true},
     "Upgrade Accessory Objects",
     {"Upgrade Accessory Objects"}},
    {"prompt_list_is_no_command", 32501, 1, {false, false, false}, "Upgrade Accessory Objects", {}},
    {"foreign_menu", 100, 1, {false, false, false}, "Upgrade Accessory Objects", {}},
};

class menu_routing : public covering_tasks, public ::testing::WithParamInterface<route_case> {};

// For menu 32500 item 1 the column task accepts first, so its name stays stored. For item 4 it
// declines and the host task accepts, inside the step "Create Coverings".
TEST_P(menu_routing, each_command_reaches_its_task_inside_its_undo_step) {
  const route_case& c = GetParam();
  const auto params = menu_params(c.menu, c.item);

  EXPECT_EQ(app_.on_menu_command(params.data()), 0);
  EXPECT_EQ(app_.task_name(), c.handled_by);
  EXPECT_EQ(undo_steps_asked(), c.undo_steps);
  EXPECT_EQ(count_of("undo_close"), static_cast<int>(c.undo_steps.size()));
  EXPECT_FALSE(host().undo_step_open());

  // The direct questions come after the undo checks, since asking the tasks again may open further
  // steps. Each task gets an event of its own.
  for (std::size_t i = 0; i < 3; ++i) {
    Archi_menu_event event(params.data());
    EXPECT_EQ(tasks()[i]->on_menu_command(event), c.answers[i]) << tasks()[i]->name();
  }
}

INSTANTIATE_TEST_SUITE_P(cases, menu_routing, ::testing::ValuesIn(route_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(covering_tasks, refused_undo_step_still_handles_the_command_and_is_not_closed) {
  host().inject({"undo_open", std::nullopt, 0, host::err_generic});
  // One command for each task: column, host and upgrade. The injected refusal has to last through
  // all three.
  for (auto [menu, item] : {std::pair<int16_t, int16_t>{32500, 1}, {32500, 4}, {32502, 1}}) {
    SCOPED_TRACE(item);
    // The host's log grows over the whole loop, so each command is measured against the count
    // before it.
    const std::size_t asked = undo_steps_asked().size();
    const auto params = menu_params(menu, item);
    EXPECT_EQ(app_.on_menu_command(params.data()), 0);
    EXPECT_EQ(undo_steps_asked().size(), asked + 1);
  }
  EXPECT_EQ(count_of("undo_close"), 0);
}

// Runs 6 codes against 6 types, 36 notifications. Since every task declines, the application has
// to go through the whole list each time.
TEST_F(covering_tasks, element_events_are_seen_by_all_three_tasks) {
  for (int32_t code : {-1, 2, 3, 4, 5, -2}) {
    for (int32_t type : {0, 1, 2, 6, 8, 9}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " type " << type);
      // A name no task has, so the check below can't pass on what the previous round left stored.
      app_.set_task_name("earlier");
      const auto record = notification(code, type);
      EXPECT_EQ(app_.on_element_event(record.data()), 0);
      EXPECT_EQ(app_.task_name(), "Upgrade Accessory Objects") << "the last task was asked";
      for (Archi_task* task : tasks()) {
        Archi_element_event event(record.data());
        EXPECT_FALSE(task->on_element_event(event)) << task->name();
      }
    }
  }
  EXPECT_TRUE(undo_steps_asked().empty());
}

// Code -1 opens the batch and -2 closes it; the change with code 3 in between must leave it open.
TEST_F(covering_tasks, column_tool_holds_a_batch_from_its_begin_to_its_end) {
  EXPECT_FALSE(column_->in_batch());
  const auto begin = notification(-1, 0), change = notification(3, 2), end = notification(-2, 0);
  app_.on_element_event(begin.data());
  EXPECT_TRUE(column_->in_batch());
  app_.on_element_event(change.data());
  EXPECT_TRUE(column_->in_batch());
  app_.on_element_event(end.data());
  EXPECT_FALSE(column_->in_batch());
}

TEST_F(covering_tasks, upgrade_module_command_runs_the_upgrade_in_its_undo_step) {
  EXPECT_EQ(app_.on_module_command('UPAC', 1, nullptr, nullptr, true), 0);
  EXPECT_EQ(app_.task_name(), "Upgrade Accessory Objects");
  EXPECT_EQ(undo_steps_asked(), std::vector<std::string>{"Upgrade Accessory Objects"});
  EXPECT_EQ(count_of("undo_close"), 1);
  // Another command is no task's.
  EXPECT_EQ(app_.on_module_command('XXXX', 1, nullptr, nullptr, true), 0);
  // Still the one step from the first command, so the unknown one opened none.
  EXPECT_EQ(undo_steps_asked().size(), 1u);
}

}  // namespace
