// What the simulated host offers the covering settings: the scripted settings dialog 'SETD', the
// add-on's resource alerts, the team workspace 'WSPS' and a layer's definition record.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "host/attribute_records.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/lib/dg.h"
#include "host/lib/memory.h"
#include "host/settings_records.h"
#include "host/teamwork_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/library/parameters.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "hostsim/project/teamwork.h"
#include "hostsim/project/workspace.h"
#include "kit/element_fixture.h"
#include "kit/hostsim_fixture.h"
#include "kit/transcript_lines.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace eh = host::element_header;
namespace sd = hostsim::settings_dialog;

// Opens the settings dialog as the add-on would and prepares default parameters for it to change.
class covering_settings_host : public testkit::element_fixture {
 protected:
  // Returns the host's own code, so a test can tell ok, cancel and an error apart. The type and
  // variation say which tool's defaults the dialog edits.
  int32_t open_dialog(uint32_t type, host::fourcc variation) {
    host::settings_dialog_record r;
    r.set<host::settings_dialog::type>(type);
    r.set<host::settings_dialog::variation>(variation);
    return host_interface_call(host::settings_dialog_code, r.data(), nullptr, nullptr);
  }
  // A default parameter of the object type 'VCCV', by name.
  void seed_parameter(const char* name, double value) {
    // Works on a local list: the kept parameters are read, one is appended, and only
    // keep_parameter_list puts the result into the default memo.
    hostsim::parameter_list list = hostsim::kept_parameters(store().default_memo(6, 'VCCV'));
    hostsim::stored_parameter p;
    p.record.set<host::parameter::type_code>(2);
    std::strcpy(reinterpret_cast<char*>(p.record.data() + host::parameter::name_offset), name);
    p.record.set<host::parameter::number>(value);
    list.push_back(p);
    hostsim::keep_parameter_list(list, store().default_memo(6, 'VCCV'));
  }
};

TEST_F(covering_settings_host, ok_writes_the_scripted_layer_and_parameters_into_the_defaults) {
  // Seeded in lower case and scripted in upper case: the answer must find the existing parameter
  // regardless of case and change its 0.3 to 0.25.
  seed_parameter("ac_core_depth", 0.3);
  sd::answer a;
  a.layer = 2;
  a.parameters = {{"AC_CORE_DEPTH", 0.25}};
  sd::script(a);
  EXPECT_EQ(open_dialog(6, 'VCCV'), host::no_error);
  // OK writes into the defaults of this type and variation only, which the check on 'VWCV' below
  // confirms.
  EXPECT_EQ(store().defaults(6, 'VCCV').get<eh::layer>(), 2);
  const auto list = hostsim::kept_parameters(store().default_memo(6, 'VCCV'));
  ASSERT_TRUE(hostsim::find_parameter(list, "ac_core_depth"));
  EXPECT_EQ(hostsim::find_parameter(list, "ac_core_depth")->number(), 0.25);
  EXPECT_EQ(store().defaults(6, 'VWCV').get<eh::layer>(), 1);  // another tool keeps its own
  EXPECT_THAT(testkit::lines(host(), {"dialog"}),
              ElementsAre("dialog: settings of type 6 'VCCV': ok, layer 2, AC_CORE_DEPTH = 0.25"));
}

TEST_F(covering_settings_host, answers_come_in_order_and_an_unscripted_dialog_cancels) {
  // Scripted answers are used up in the order they were given: the first open cancels, the second
  // fails with the code set here, and the third finds none left.
  sd::answer cancel, failing;
  cancel.what = sd::answer::kind::cancel;
  failing.what = sd::answer::kind::error;
  failing.code = host::err_generic;
  sd::script(cancel);
  sd::script(failing);
  EXPECT_EQ(open_dialog(6, 'VSCV'), host::err_cancel);
  EXPECT_EQ(open_dialog(6, 'VSCV'), host::err_generic);
  // Taken before the third open to show that a scripted cancel is no problem in itself. The
  // unscripted one returns the same code but also records a problem.
  EXPECT_TRUE(host().take_problems().empty());
  EXPECT_EQ(open_dialog(6, 'VSCV'), host::err_cancel);
  EXPECT_THAT(host().take_problems(),
              ElementsAre("settings dialog of type 6 'VSCV' opened without a scripted answer"));
  // One entry for each open so far, the unscripted one included.
  EXPECT_EQ(sd::history().size(), 3u);
  EXPECT_EQ(open_dialog(99, 'VSCV'), host::err_bad_parameter);
}

TEST_F(covering_settings_host, the_workspace_is_refused_in_a_solo_project) {
  host::project_info_record project;
  host::workspace_info_record workspace;
  EXPECT_EQ(
      host_environment_call(host::workspace_code, project.data() + 2, workspace.data(), nullptr),
      host::err_bad_parameter);
  // The refused call leaves the record equal to a fresh one, so there is no handle in it to
  // dispose.
  EXPECT_EQ(workspace, host::workspace_info_record());
}

TEST_F(covering_settings_host, the_workspace_lists_the_layers_without_flag_4_in_a_handle) {
  // Sharing is what makes the workspace call succeed, unlike in the solo project above.
  hostsim::teamwork::current().shared = true;
  // Takes layer 2 out of the workspace, which leaves layers 1 and 3.
  host().attributes().set_layer_flags(2, 4);
  host::project_info_record project;
  host::workspace_info_record workspace;
  ASSERT_EQ(
      host_environment_call(host::workspace_code, project.data() + 2, workspace.data(), nullptr),
      host::no_error);
  HostHandle layers = workspace.get<host::workspace_info::layers>();
  ASSERT_EQ(workspace.get<host::workspace_info::layer_count>(), 2u);
  // Two indices of 2 bytes each. The size is asserted before they are copied out of the handle's
  // block.
  ASSERT_EQ(BMGetHandleSize(layers), 4);
  int16_t indices[2];
  std::memcpy(indices, *layers, sizeof indices);
  EXPECT_EQ(indices[0], 1);
  EXPECT_EQ(indices[1], 3);
  EXPECT_EQ(host_dispose_workspace_info(workspace.data()), host::no_error);
  EXPECT_EQ(workspace.get<host::workspace_info::layers>(), nullptr);

  // Makes the record claim 9 layers although the flags still leave two, so a test can present a
  // count that disagrees with the list.
  hostsim::workspace::st().reported_count = 9;
  ASSERT_EQ(
      host_environment_call(host::workspace_code, project.data() + 2, workspace.data(), nullptr),
      host::no_error);
  EXPECT_EQ(workspace.get<host::workspace_info::layer_count>(), 9u);
  host_dispose_workspace_info(workspace.data());
}

TEST_F(covering_settings_host, a_layer_s_definition_record_is_zeroed_and_holds_no_handle) {
  host::attribute_definitions_record definitions;
  // Fills the record with a nonzero pattern first, so that equality with a fresh record proves the
  // host wrote over all of it.
  std::memset(definitions.data(), 0x77, definitions.size);
  EXPECT_EQ(host_attribute_get_definitions(2, 1, definitions.data()), host::no_error);
  EXPECT_EQ(definitions, host::attribute_definitions_record());
  // A layer that does not exist answers as deleted, a null record as a bad parameter.
  EXPECT_EQ(host_attribute_get_definitions(2, 99, definitions.data()), host::err_deleted);
  EXPECT_EQ(host_attribute_get_definitions(2, 1, nullptr), host::err_bad_parameter);
}

// The add-on's module brings its alerts.
class covering_settings_alerts : public testkit::hostsim_fixture {};

TEST_F(covering_settings_alerts, a_resource_alert_shows_its_texts_with_the_parameter) {
  connect_forwarders();
  // Alerts are looked up in the active module, so the add-on's has to be active while they are
  // shown. The previous one is kept to be restored below.
  const int32_t previous = host_resource_module_activate();
  // The answer is given by button text. "Show Layer" is the third button of alert 32550, hence the
  // 3; the next alert has no answer scripted and returns 1, its first button.
  hostsim::dg::script_alert(std::string("Show Layer"));
  // "Walls" is the parameter that appears inside the alert's text in the transcript.
  EXPECT_EQ(DGResAlertParam(32550, "Walls", nullptr, nullptr, nullptr), 3);
  EXPECT_EQ(DGResAlert(32554), 1);
  EXPECT_EQ(DGResAlert(32000), 0);  // no alert of that id
  host_resource_module_restore(previous);
  EXPECT_EQ(DGResAlert(32554), 0);  // the host's own module holds none
  // Only the two alerts that were found leave a line; the calls that returned 0 show nothing.
  EXPECT_THAT(
      testkit::lines(host(), {"alert"}),
      ElementsAre("alert: alert 32550 warning \"Warning\": \"The layer named \"Walls\" is hidden. "
                  "Please show it or choose another layer.\" [Choose Layer] [Cancel] [Show "
                  "Layer] -> 3",
                  "alert: alert 32554 warning \"Warning\": \"The layer is missing. Please choose "
                  "another layer.\" [Choose Layer] [Cancel] -> 1"));
}

}  // namespace
