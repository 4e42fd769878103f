// The host's order of calls, registrations, handlers and requests, driven through the probe add-on.
#include <gmock/gmock.h>

#include <functional>

#include "host/forwarders.h"
#include "hostsim/core/memory.h"
#include "hostsim/core/resources.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The tests load a probe add-on into a simulated host, call its handlers through the host, and
// compare results with what the host recorded: the protocol of load and unload calls, the
// transcript of reports and undo steps, and the list of problems. A second fixture skips the
// probe's handlers and makes the add-on's calls itself through the connected forwarders. The load
// tests build their own Host, since they need special options or injected failures, and only one
// may exist at a time.
class probe_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override { load(testkit::probe_module); }
  bool said(const std::string& text) { return host().transcript_contains(text); }
};

TEST_F(probe_test, load_runs_the_host_order_of_calls) {
  EXPECT_THAT(host().protocol(),
              ElementsAre("dlopen", "GetExportedFuncAddrs -> 0", "SetImportedFuncAddrs -> 0",
                          "check_environment -> 2", "register_interface -> 0", "initialize -> 0"));
  EXPECT_NE(host().token(), nullptr);
  // Unloading appends to the protocol instead of starting a new one, so the six load entries are
  // expected again ahead of the last two.
  host().unload();
  EXPECT_THAT(host().protocol(),
              ElementsAre(HasSubstr("dlopen"), HasSubstr("GetExported"), HasSubstr("SetImported"),
                          HasSubstr("check_"), HasSubstr("register_"), HasSubstr("initialize"),
                          "free_data -> 0", "dlclose"));
  EXPECT_EQ(host().token(), nullptr);
}

TEST_F(probe_test, the_environment_record_receives_name_and_description) {
  EXPECT_EQ(host().addon_name(), "Veltrane Coverings");
  EXPECT_THAT(host().addon_description(), HasSubstr("elements.\n\nCopyright"));
  EXPECT_EQ(hostsim::resources::active(), hostsim::resources::host_module);  // restored
  EXPECT_TRUE(said("addon: loaded Veltrane Coverings"));
}

TEST_F(probe_test, registrations_and_handlers_are_recorded) {
  EXPECT_TRUE(host().builtin_library_registered());
  ASSERT_EQ(host().menus().size(), 1u);
  EXPECT_EQ(host().menus()[0].menu_list, 32500);
  EXPECT_EQ(host().menus()[0].prompt_list, 32501);
  EXPECT_THAT(host().object_types(), ElementsAre(hostsim::object_type_registration{
                                         'VWCV', 132, 1, 32514, 0, 0, 1, 0, 132}));
  EXPECT_THAT(host().module_commands(),
              ElementsAre(hostsim::module_command_registration{'UPAC', 1}));
  EXPECT_TRUE(host().has_menu_handler(32500));
  EXPECT_FALSE(host().has_menu_handler(32502));
  EXPECT_TRUE(host().has_element_event_handler());
  EXPECT_TRUE(host().has_module_command_handler('UPAC', 1));
  EXPECT_TRUE(host().keep_loaded());
}

TEST_F(probe_test, registration_and_installation_outside_their_time_are_refused) {
  // With the forwarders connected, the test can make the add-on's calls itself, here after the
  // load has ended.
  connect_forwarders();
  EXPECT_EQ(host_register_menu(32502, 32503, 0, 4), host::err_bad_parameter);
  EXPECT_EQ(host_register_builtin_library(), host::err_bad_parameter);
  EXPECT_EQ(host_install_menu_handler(32502, [](const void*) { return 0; }),
            host::err_bad_parameter);
  EXPECT_EQ(
      host_install_module_command_handler('XXXX', 1, [](host::handle, void*, bool) { return 0; }),
      host::err_bad_parameter);
  // Still the one menu from the load: the refused call left nothing behind.
  EXPECT_EQ(host().menus().size(), 1u);
}

TEST_F(probe_test, menu_commands_reach_the_handler_with_list_and_item) {
  // The probe answers 100 plus the item number, so item 1 gives 101. An empty optional means that
  // no handler gave a result, which keeps it apart from any number a handler returns.
  EXPECT_EQ(host().menu_command(32500, 1), 101);
  EXPECT_TRUE(said("report: menu 32500/1"));
  EXPECT_EQ(host().menu_command(32502, 1), std::nullopt);  // no handler for that list
  EXPECT_EQ(host().menu_command(32500, 4), 104);
  EXPECT_THAT(host().transcript().back().text, "close: Probe Step");
}

TEST_F(probe_test, module_commands_and_element_events) {
  HostHandle params;
  {
    // The inner scope limits host_side to this one allocation; the calls below run without it.
    hostsim::memory::host_side mine;
    params = BMAllocateHandle(12, 0, 0);
  }
  int32_t result = 0;
  // The probe writes the size of the handle it was given to result, 12 here, and -1 when there is
  // none.
  EXPECT_EQ(host().module_command('UPAC', 1, params, &result, true), 1);
  EXPECT_EQ(result, 12);
  EXPECT_EQ(host().module_command('UPAC', 1, nullptr, &result, false), 2);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(host().module_command('UPAC', 2, nullptr, &result, false), std::nullopt);
  BMKillHandle(&params);

  host::transform_record t;
  t.set<host::transform::edit_code>('DRAG');
  t.set<host::transform::d<1>>(2.5);
  host().set_transform(t);
  host::notification_record edit;
  edit.set<host::notification::event_code>(4);
  // A batch wraps its events in a -1 before and a -2 after, which is why one edit gives three
  // report lines. The single element_event calls below add one line each, without the wrapping.
  EXPECT_TRUE(host().element_batch({edit}));
  // The transform set above is still there, but the failure hides it: the handler reports no
  // transform, just as it does once the transform is cleared.
  host().set_transform_failure(host::err_generic);
  EXPECT_EQ(host().element_event(edit), 4);
  host().clear_transform();
  EXPECT_EQ(host().element_event(edit), 4);
  std::vector<std::string> lines;
  for (auto& e : host().transcript())
    if (e.kind == "report") lines.push_back(e.text);
  EXPECT_THAT(lines, ElementsAre("event -1", "event 4 transform 2.500000", "event -2",
                                 "event 4 no transform", "event 4 no transform"));
}

TEST_F(probe_test, an_escaped_exception_and_an_open_step_are_problems) {
  // Item 3 throws inside the handler. The host catches it, gives no result and goes on to serve
  // the next command.
  EXPECT_EQ(host().menu_command(32500, 3), std::nullopt);
  // Item 2 returns normally with its step open, so its result still arrives and the fault shows
  // only as a problem.
  EXPECT_EQ(host().menu_command(32500, 2), 102);
  EXPECT_FALSE(host().undo_step_open());  // the host closed it
  EXPECT_TRUE(said("undo: closed by the host: Probe Step"));
  EXPECT_THAT(
      host().take_problems(),
      ElementsAre(HasSubstr("an exception escaped menu handler"),
                  HasSubstr("the menu handler returned with the undo step \"Probe Step\" open")));
}

TEST_F(probe_test, each_callback_left_with_its_step_open_is_a_problem_the_host_closes) {
  struct callback_case {
    const char* name;
    // One signature for the three entry points, so that the same checks run after each kind of
    // callback.
    std::function<std::optional<int32_t>(hostsim::Host&)> call;
  };
  const callback_case cases[] = {
      {"the menu handler", [](hostsim::Host& h) { return h.menu_command(32500, 2); }},
      {"the module command handler",
       [](hostsim::Host& h) { return h.module_command('UPAC', 1, nullptr, nullptr, false); }},
      {"the element event handler",
       [](hostsim::Host& h) {
         host::notification_record event;
         // Event 7 makes the probe leave its step open, whereas event 4 in the test above only
         // reports.
         event.set<host::notification::event_code>(7);
         return h.element_event(event);
       }},
  };
  for (const callback_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.call(host()).has_value());
    EXPECT_FALSE(host().undo_step_open()) << "later steps are not refused";
    // Exactly one problem is expected in each round, which works because take_problems also
    // empties the list.
    EXPECT_THAT(host().take_problems(),
                ElementsAre(HasSubstr(std::string(c.name) +
                                      " returned with the undo step \"Probe Step\" open")));
  }
}

TEST_F(probe_test, a_handle_the_add_on_keeps_past_unload_is_a_leak) {
  EXPECT_EQ(host().menu_command(32500, 5), 105);
  // The leak is looked for at unload, so the problems must be taken after it.
  host().unload();
  EXPECT_THAT(host().take_problems(), ElementsAre(HasSubstr("leak: handle of 24 bytes")));
}

TEST_F(probe_test, the_call_log_names_each_slot_call) {
  // Logging starts after the load, so the calls made while loading stay out and exactly three are
  // expected.
  host().set_call_log(true);
  EXPECT_EQ(host().menu_command(32500, 4), 104);
  std::vector<std::string> log;
  for (auto& c : host().calls()) {
    log.push_back(c.op + "(" + c.args + ")");
    EXPECT_EQ(c.token, host().token());
  }
  EXPECT_THAT(log, ElementsAre("report_write(\"menu 32500/4\", 0)", "undo_open(u\"Probe Step\")",
                               "undo_close()"));
}

class undo_test : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, as the forwarders need its host to connect to.
    hostsim_fixture::SetUp();
    connect_forwarders();
  }
};

TEST_F(undo_test, one_step_at_a_time_and_changes_only_inside) {
  EXPECT_EQ(host().may_change(), host::err_bad_parameter);
  EXPECT_EQ(host_undo_close(), host::err_bad_parameter);
  EXPECT_EQ(host_undo_open(u"Wall Coverings"), 0);
  EXPECT_EQ(host().may_change(), 0);
  // The refused nested open leaves the first step untouched: the next close succeeds, and the
  // transcript shows only that step's two lines.
  EXPECT_EQ(host_undo_open(u"Nested"), host::err_bad_parameter);
  EXPECT_EQ(host_undo_close(), 0);
  EXPECT_EQ(host_undo_close(), host::err_bad_parameter);
  std::vector<std::string> steps;
  for (auto& e : host().transcript())
    if (e.kind == "undo") steps.push_back(e.text);
  EXPECT_THAT(steps, ElementsAre("open: Wall Coverings", "close: Wall Coverings"));
}

TEST(hostsim_undo, changes_outside_a_step_can_be_allowed) {
  hostsim::options o;
  o.changes_outside_undo = true;
  // The option is given at construction, so this case makes its own Host.
  hostsim::Host host(o);
  EXPECT_EQ(host.may_change(), 0);
}

TEST_F(undo_test, report_lines_are_shown_in_utf8) {
  // The bytes E9 and 80 are é and € in Windows-1252, and the transcript holds them as UTF-8. The
  // space after each escape also ends it, since a hex escape takes every hex digit that follows.
  EXPECT_EQ(host_report_write("Caf\xE9 \x80 5", 0), 0);
  EXPECT_EQ(host_report_write(nullptr, 0), host::err_bad_parameter);
  EXPECT_TRUE(host().transcript_contains("report: Café € 5"));
}

TEST_F(undo_test, a_report_line_keeps_its_flag) {
  EXPECT_EQ(host_report_write("plain", 0), 0);
  EXPECT_EQ(host_report_write("flagged", 1), 0);
  EXPECT_TRUE(host().transcript_contains("report: plain"));
  EXPECT_TRUE(host().transcript_contains("report: [flag 1] flagged"));
  EXPECT_FALSE(host().transcript_contains("report: flagged")) << "the flag is not dropped";
}

TEST_F(undo_test, notify_get_transform_answers) {
  host::transform_record out;
  EXPECT_EQ(host_notify_get_transform(out.data()), host::err_bad_parameter);  // none set
  host::transform_record t;
  t.set<host::transform::edit_code>('ROTZ');
  t.set<host::transform::d<9>>(-1.0);
  host().set_transform(t);
  // A transform is set by now, so this refusal can come only from the null pointer.
  EXPECT_EQ(host_notify_get_transform(nullptr), host::err_bad_parameter);
  EXPECT_EQ(host_notify_get_transform(out.data()), 0);
  EXPECT_EQ(out, t);
  // A failure set later wins over the stored transform, and its code is handed back unchanged.
  host().set_transform_failure(host::err_generic);
  EXPECT_EQ(host_notify_get_transform(out.data()), host::err_generic);
}

TEST(hostsim_load, a_declined_or_missing_module_is_not_loaded) {
  hostsim::options o;
  // This application code makes the probe decline. The module has been opened by then, so the
  // protocol must end with dlclose.
  o.application_code = 1;
  hostsim::Host host(o);
  EXPECT_FALSE(host.load(testkit::probe_module));
  EXPECT_THAT(host.load_error(), HasSubstr("declined"));
  EXPECT_THAT(host.protocol().back(), "dlclose");
  EXPECT_FALSE(host.loaded());
  // The same host is used again, which shows that a declined load does not block another attempt.
  EXPECT_FALSE(host.load("/nonexistent/module.so"));
  EXPECT_FALSE(host.load_error().empty());
  EXPECT_THAT(host.problems(), IsEmpty());
}

// A failing last call of register_interface or initialize stops the load at that point.
TEST(hostsim_load, a_failed_registration_or_initialisation_stops_the_load) {
  // The tail is the end of the protocol after the injected failure. When registration fails,
  // initialize was never reached and the module is closed without free_data; when initialize
  // fails, free_data still runs first.
  struct row {
    const char* op;
    std::vector<std::string> tail;
  } rows[] = {
      {"register_module_command", {"register_interface -> 0x81060001", "dlclose"}},
      {"install_module_command_handler", {"initialize -> 0x81060001", "free_data -> 0", "dlclose"}},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.op);
    hostsim::Host host;
    host.inject({r.op, std::nullopt, 1, host::err_generic});
    EXPECT_FALSE(host.load(testkit::probe_module));
    auto& p = host.protocol();
    // This must stop the test on a short protocol, or the subtraction below would step before its
    // beginning.
    ASSERT_GE(p.size(), r.tail.size());
    EXPECT_EQ(std::vector<std::string>(p.end() - r.tail.size(), p.end()), r.tail);
    EXPECT_EQ(host.token(), nullptr);
    EXPECT_THAT(host.problems(), IsEmpty());
  }
}

TEST(hostsim_load, one_host_at_a_time) {
  hostsim::Host host;
  // The first host is still alive here, so the second constructor has to throw.
  EXPECT_THROW(hostsim::Host second, std::logic_error);
}

}  // namespace
