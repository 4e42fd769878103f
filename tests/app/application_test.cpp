/*
 * Exercises Archi_application as a dispatcher and as an owner of tasks. A table of entry
 * operations is crossed with a table of task line-ups, and each pair checks who is asked, in what
 * order, and which task name is left behind. The other tests cover listing and exclusive tasks,
 * the start and stop of the host services, and what destruction frees. Probe tasks report into
 * vectors owned by the test, so those vectors are declared before the application that may still
 * delete the tasks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "framework/app/application.h"
#include "framework/io/language_file.h"
#include "simulated_host.h"
#include "hostsim/core/memory.h"
#include "hostsim/geometry/geometry_lib.h"
#include "probe_task.h"

using namespace Archi_frame;

namespace {

// ---- The offering rule, through every entry operation ----

struct entry_op {
  // Also the name the probe task is expected to log, so it must match the handler called on the
  // task exactly.
  const char* handler;
  // The number the logged call must carry; it differs for each entry, so a record built for the
  // wrong entry shows up.
  uint32_t kind;
  // Whether one call must add exactly one "keep_loaded" call at the host. The dialog message entry
  // is the one that must not.
  bool keeps_loaded;
  std::function<int32_t(Archi_application&)> call;
};

// Both records have static storage, so the captureless lambdas below can use them and their data
// stays valid during each call.
const host::menu_params_record menu_params;
const host::notification_record notification;

// The table is built on the first call, so it does not depend on the order in which static objects
// of different source files are initialised.
const std::vector<entry_op>& entry_ops() {
  static const std::vector<entry_op> ops = {
      {"on_location_command", 1, true, [](auto& a) { return a.on_location_command(nullptr); }},
      {"on_file_command", 2, true, [](auto& a) { return a.on_file_command(nullptr); }},
      {"on_menu_command", 3, true, [](auto& a) { return a.on_menu_command(menu_params.data()); }},
      {"on_module_command", 4, true,
       [](auto& a) { return a.on_module_command('UPAC', 1, nullptr, nullptr, false); }},
      {"on_event_5", 5, true, [](auto& a) { return a.on_event_5(nullptr); }},
      {"on_project_event", 6, true, [](auto& a) { return a.on_project_event(3, 0); }},
      {"on_tool_event", 7, true, [](auto& a) { return a.on_tool_event(nullptr); }},
      {"on_element_event", 8, true,
       [](auto& a) { return a.on_element_event(notification.data()); }},
      {"on_selection_event", 9, true, [](auto& a) { return a.on_selection_event(nullptr); }},
      {"on_tool_default_event", 10, true, [](auto& a) { return a.on_tool_default_event(nullptr); }},
      {"on_dialog_message", 11, false,
       [](auto& a) { return a.on_dialog_message(1, 32400, 2, 0, 0); }},
      {"on_command_call", 12, true,
       [](auto& a) { return a.on_command_call(7, 1, nullptr, true, nullptr); }},
      {"on_event_13", 13, true, [](auto& a) { return a.on_event_13(nullptr); }},
  };
  return ops;
}

// One line-up of tasks with its expected outcome. An empty `active` means no exclusive task, which
// differs from an exclusive task that answers false.
struct offer_case {
  const char* label;
  std::vector<std::pair<std::string, bool>> listed;  // name, answer
  std::optional<bool> active;                        // the active task's answer, if any
  std::vector<std::string> asked;                    // tasks asked, in order
  std::string stored_name;                           // the task name afterwards
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the raw bytes.
void PrintTo(const offer_case& c, std::ostream* out) { *out << c.label; }

// Before each offering the stored name is "earlier".
const offer_case offer_cases[] = {
    {"all_decline_every_task_asked_last_name_stays",
     {{"A", false}, {"B", false}, {"C", false}},
     {},
     {"A", "B", "C"},
     "C"},
    {"first_true_stops_the_offering",
     {{"A", false}, {"B", true}, {"C", false}},
     {},
     {"A", "B"},
     "B"},
    {"first_task_true_hides_the_rest", {{"A", true}, {"B", true}}, {}, {"A"}, "A"},
    {"active_task_alone_is_asked_and_no_name_stored",
     {{"A", true}, {"B", true}},
     false,
     {"X"},
     "earlier"},
    {"active_task_answering_true", {{"A", false}}, true, {"X"}, "earlier"},
    {"no_tasks_at_all", {}, {}, {}, "earlier"},
};

class offering_test : public host_table_test, public ::testing::WithParamInterface<offer_case> {};

// Runs every entry operation against one line-up, with a fresh application and log for each, so no
// task or stored name carries over between entries.
TEST_P(offering_test, each_entry_offers_its_record_by_the_rule) {
  const offer_case& c = GetParam();
  for (const entry_op& op : entry_ops()) {
    SCOPED_TRACE(op.handler);
    // Earlier rounds of this loop have already raised the count, so the check at the end compares
    // a difference.
    const int kept_before = count_of("keep_loaded");
    std::vector<task_call> log;
    Archi_application app;
    // Listed tasks are allocated with new because the application deletes them when it is
    // destroyed.
    for (auto& [name, answer] : c.listed)
      app.add_task(new probe_task(name, answer, &log, &app), false);
    // The exclusive task lives on the stack because the application does not delete it. Being
    // declared after the application, it is destroyed first.
    std::optional<probe_task> active;
    if (c.active) {
      active.emplace("X", *c.active, &log, &app);
      app.add_task(&*active, true);
      log.clear();  // the suspensions are not what this test looks at
    }
    app.set_task_name("earlier");

    // The answer to the host is 0 whether or not a task returned true; a true answer shows only in
    // who is asked.
    EXPECT_EQ(op.call(app), 0);

    // The last field is the stored name as the task saw it during the call. A listed task already
    // sees its own name, so with A false and B true the log ends in "A" then "B"; an active task
    // still sees "earlier".
    std::vector<task_call> expected;
    for (auto& name : c.asked)
      expected.push_back({name, op.handler, op.kind, c.active ? "earlier" : name});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(app.task_name(), c.stored_name);
    EXPECT_EQ(count_of("keep_loaded") - kept_before, op.keeps_loaded ? 1 : 0);
    // Taken out before the optional is destroyed, so the application is not left with a pointer to
    // a dead task.
    if (active) app.remove_task(&*active);
  }
}

INSTANTIATE_TEST_SUITE_P(cases, offering_test, ::testing::ValuesIn(offer_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Adding and removing tasks ----

TEST(task_registry, exclusive_task_then_second_exclusive_is_listed_and_removal_resumes_all) {
  // These probes get no application pointer, so the name field of each logged call is empty.
  std::vector<task_call> log;
  Archi_application app;
  auto* l1 = new probe_task("L1", false, &log);
  auto* l2 = new probe_task("L2", false, &log);
  app.add_task(l1, false);
  app.add_task(l2, false);

  probe_task a("A", false, &log);
  app.add_task(&a, true);
  EXPECT_EQ(app.active_task(), &a);
  EXPECT_EQ(app.tasks(), (std::vector<Archi_task*>{l1, l2}));
  EXPECT_EQ(log, (std::vector<task_call>{{"L1", "suspend", 0, ""}, {"L2", "suspend", 0, ""}}));

  // The exclusive place is taken, so this task joins the list despite the request. It is therefore
  // allocated with new, unlike A, and is deleted with the application.
  auto* b = new probe_task("B", false, &log);
  app.add_task(b, true);
  EXPECT_EQ(app.active_task(), &a);
  EXPECT_EQ(app.tasks(), (std::vector<Archi_task*>{l1, l2, b}));
  EXPECT_EQ(log.size(), 2u) << "B must not be suspended";

  // Drops the two suspensions so that the next comparison sees the resumptions alone.
  log.clear();
  app.remove_task(&a);
  EXPECT_EQ(app.active_task(), nullptr);
  EXPECT_EQ(app.tasks(), (std::vector<Archi_task*>{l1, l2, b}));
  // Resuming goes to the whole list, so B gets a resume without ever having been suspended; a task
  // must tolerate that.
  EXPECT_EQ(log, (std::vector<task_call>{
                     {"L1", "resume", 0, ""}, {"L2", "resume", 0, ""}, {"B", "resume", 0, ""}}));
}

TEST(task_registry, task_added_twice_is_listed_twice_and_removed_once) {
  Archi_application app;
  auto* other = new probe_task("O", false, nullptr);
  auto* t = new probe_task("T", false, nullptr);
  app.add_task(t, false);
  app.add_task(other, false);
  app.add_task(t, false);
  EXPECT_EQ(app.tasks(), (std::vector<Archi_task*>{t, other, t}));

  // One removal takes out the first matching entry: T, O, T becomes O, T.
  app.remove_task(t);
  EXPECT_EQ(app.tasks(), (std::vector<Archi_task*>{other, t}));
  app.remove_task(t);
  EXPECT_EQ(app.tasks(), (std::vector<Archi_task*>{other}));

  app.remove_task(t);  // neither listed nor active
  EXPECT_EQ(app.tasks(), (std::vector<Archi_task*>{other}));
  EXPECT_EQ(app.active_task(), nullptr);
  delete t;  // no longer the application's
}

// ---- Life of the application ----

TEST(application_lifecycle, starts_empty) {
  Archi_application app;
  EXPECT_TRUE(app.tasks().empty());
  EXPECT_EQ(app.active_task(), nullptr);
  EXPECT_EQ(app.task_name(), "");
  EXPECT_EQ(app.short_name(), "");
  EXPECT_EQ(app.product_name(), "");
  EXPECT_EQ(app.first_id(), "");
  EXPECT_EQ(app.file_name(), "");
  EXPECT_EQ(app.version(), "");
  EXPECT_EQ(app.release(), 0u);
}

TEST(application_lifecycle, init_starts_the_memory_manager_and_stores_the_identity) {
  Archi_application app;
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so the id text also proves that
  // it is printed unsigned.
  app.init("Coverings", "Veltrane Coverings", "Coverings.apx", 4000000000u, 7, 180, "14.0.104.0");
  EXPECT_TRUE(hostsim::memory::manager_started());
  EXPECT_EQ(hostsim::memory::manager_start_value(), 64);
  EXPECT_EQ(app.short_name(), "Coverings");
  EXPECT_EQ(app.product_name(), "Veltrane Coverings");
  EXPECT_EQ(app.file_name(), "Coverings.apx");
  EXPECT_EQ(app.first_id(), "4000000000");
  EXPECT_EQ(app.second_id(), "7");
  EXPECT_EQ(app.release(), 180u);
  EXPECT_EQ(app.version(), "14.0.104.0");

  // The manager has to be stopped here, otherwise the check after the basic start below would pass
  // without that start doing anything.
  app.exit();
  EXPECT_FALSE(hostsim::memory::manager_started());

  Archi_application basic;
  basic.init_basic();
  EXPECT_TRUE(hostsim::memory::manager_started());
  EXPECT_EQ(hostsim::geometry::starts(), 1) << "the basic start starts the geometry library";
  EXPECT_EQ(basic.release(), 0u);
  basic.exit();
  EXPECT_EQ(hostsim::geometry::starts(), 0);
  EXPECT_FALSE(hostsim::memory::manager_started());
}

// Covers both hazards of ownership: a task listed twice must not be deleted twice, and the
// exclusive task must not be deleted at all.
TEST(application_lifecycle, destruction_deletes_each_listed_task_once_in_order_but_not_the_active) {
  // Both memory figures are taken as baselines, so blocks or bad releases from before this test do
  // not disturb the comparisons.
  const auto live_before = hostsim::memory::live(hostsim::memory::origin::addon).size();
  const auto bad_before = hostsim::memory::bad_releases().size();
  std::vector<std::string> deleted;
  // Declared outside the inner scope, so it outlives the application; a wrong deletion would add
  // "X" to the list.
  probe_task active("X", false, nullptr, nullptr, &deleted);
  {
    Archi_application app;
    auto* a = new probe_task("A", false, nullptr, nullptr, &deleted);
    app.add_task(a, false);
    app.add_task(new probe_task("B", false, nullptr, nullptr, &deleted), false);
    app.add_task(a, false);
    app.add_task(&active, true);
    // Two blocks for three list entries: A is one object listed twice, and the exclusive task is
    // on the stack.
    EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), live_before + 2)
        << "tasks live in host memory";
  }
  EXPECT_EQ(deleted, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), live_before);
  EXPECT_EQ(hostsim::memory::bad_releases().size(), bad_before);
}

TEST(application_lifecycle, language_file_is_made_once_in_host_memory_and_retried_after_failure) {
  Archi_application app;
  const auto live_before = hostsim::memory::live(hostsim::memory::origin::addon).size();
  // Makes the allocation behind the language file fail; the live count must then be unchanged, so
  // the failed attempt leaves nothing behind.
  hostsim::memory::fail_allocation(1);
  EXPECT_THROW(app.get_language_file(), host::out_of_memory);
  EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), live_before);

  // The failure is not remembered: the next request tries again. Later requests return the same
  // object, so the live count rises by one in total.
  Archi_language_file& first = app.get_language_file();
  EXPECT_EQ(&app.get_language_file(), &first);
  EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), live_before + 1);
}

}  // namespace
