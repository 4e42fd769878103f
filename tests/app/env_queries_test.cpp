// The host environment queries through the simulated host: group suspension, the UUID text,
// library sub-folders, the view option and menu items.
#include <gmock/gmock.h>

#include <string>

#include "framework/app/host_env.h"
#include "framework/elements/group_suspension.h"
#include "framework/io/file.h"
#include "host/lib/files.h"
#include "host/lib/windows.h"
#include "hostsim/core/environment.h"
#include "hostsim/elements/elements.h"
#include "hostsim/files/files.h"
#include "hostsim/system/windows.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

namespace {

// The add-on is loaded, so its unload checks that every handle and text was released.
class env_test : public testkit::hostsim_fixture {
 protected:
  // The call log is switched on here because the helper below counts from it.
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    host().set_call_log(true);
  }
  // Counts over the whole log since SetUp. A test that needs the calls of a single step has to
  // compare the count before and after it.
  int calls(const std::string& op) {
    int n = 0;
    for (auto& c : host().calls()) n += c.op == op;
    return n;
  }
  hostsim::environment::state& env() { return hostsim::environment::current(); }
};

// The toggle count is 1 only where the present and the wanted state differ.
struct suspension_case {
  bool suspended, wanted;
  int toggles;
};

class env_suspension_test : public env_test,
                            public ::testing::WithParamInterface<suspension_case> {};

// The host toggles, so asking for the state already in place must not call it.
TEST_P(env_suspension_test, toggles_only_when_the_state_differs) {
  auto c = GetParam();
  env().groups_suspended = c.suspended;
  EXPECT_TRUE(set_group_suspension(c.wanted));
  EXPECT_EQ(calls("element_tool"), c.toggles);
  EXPECT_EQ(env().groups_suspended, c.wanted);
  EXPECT_EQ(group_suspension(), c.wanted);
}

INSTANTIATE_TEST_SUITE_P(cases, env_suspension_test,
                         ::testing::Values(suspension_case{false, false, 0},
                                           suspension_case{true, true, 0},
                                           suspension_case{false, true, 1},
                                           suspension_case{true, false, 1}));

TEST_F(env_test, suspension_failures) {
  // An unreadable state reads as off: switching off asks nothing.
  host().inject({"environment_call", 'ISSG', 0, host::err_generic});
  EXPECT_FALSE(group_suspension());
  EXPECT_TRUE(set_group_suspension(false));
  EXPECT_EQ(calls("element_tool"), 0);
  host().clear_faults();
  // Here the toggle itself is refused: the answer is false and the state stays off.
  host().inject({"element_tool", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(set_group_suspension(true));
  EXPECT_FALSE(env().groups_suspended);
}

TEST_F(env_test, uuid_text_is_the_windows_form_and_fresh_each_time) {
  std::string first, second;
  ASSERT_TRUE(make_uuid_text(first));
  ASSERT_TRUE(make_uuid_text(second));
  // The 4 that opens the third group is the version digit of a random UUID. The fourth group
  // starts with 8, 9, a or b because its top two bits are fixed to binary 10.
  EXPECT_THAT(first,
              MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  EXPECT_NE(first, second);
}

// An unset status leaves that host step to succeed by itself, so each row disturbs one step.
struct uuid_case {
  std::optional<int32_t> create_status, text_status;
  bool answer;
};

class env_uuid_status_test : public env_test, public ::testing::WithParamInterface<uuid_case> {};

TEST_P(env_uuid_status_test, status_decides_and_failure_leaves_the_text) {
  auto c = GetParam();
  if (c.create_status) host().inject({"UuidCreate", std::nullopt, 0, *c.create_status});
  if (c.text_status) host().inject({"UuidToStringA", std::nullopt, 0, *c.text_status});
  std::string text = "untouched";
  // A good text has 36 characters, 32 digits and 4 hyphens. On failure the caller's string must
  // keep what it held, which the marker text set above proves.
  EXPECT_EQ(make_uuid_text(text), c.answer);
  if (c.answer)
    EXPECT_EQ(text.size(), 36u);
  else
    EXPECT_EQ(text, "untouched");
}

// The local-only status is not zero but still counts as success, since a usable UUID was made. The
// no-address status and a failed conversion to text do not.
INSTANTIATE_TEST_SUITE_P(
    cases, env_uuid_status_test,
    ::testing::Values(uuid_case{host::rpc_uuid_local_only, std::nullopt, true},
                      uuid_case{host::rpc_uuid_no_address, std::nullopt, false},
                      uuid_case{std::nullopt, host::rpc_out_of_memory, false}));

class env_library_test : public env_test {
 protected:
  const std::string library = "X:\\Host\\Libraries\\Project Library";
  // Turns a null answer into the word "none", so that success and failure can be compared as plain
  // strings.
  std::string path_of(const std::unique_ptr<host::file_location_record>& loc) {
    return loc ? Archi_file(*loc).path() : "none";
  }
};

TEST_F(env_library_test, creates_nested_folders_under_the_chosen_location) {
  env().libraries = {"X:\\Host\\Other", library};
  // Index 1 picks the second entry, so the folders must appear there and not under the first
  // library. Each colon in the sub-path starts a deeper folder: A, then B inside it.
  env().library_index = 1;
  auto loc = create_library_subfolder("A:B");
  EXPECT_EQ(path_of(loc), library + "\\A\\B");
  EXPECT_TRUE(hostsim::files::is_folder(library + "\\A"));
  EXPECT_TRUE(hostsim::files::is_folder(library + "\\A\\B"));
}

TEST_F(env_library_test, an_existing_folder_on_the_way_is_no_error) {
  hostsim::files::make_folders(library + "\\a");  // names compare without case
  hostsim::files::make_folders(library + "\\A\\B");
  // Both folders above C exist already, the first made under another case. Only C is new, and the
  // answer spells the path as it was asked for.
  EXPECT_EQ(path_of(create_library_subfolder("A:B:C")), library + "\\A\\B\\C");
  EXPECT_TRUE(hostsim::files::is_folder(library + "\\A\\B\\C"));
}

TEST_F(env_library_test, empty_sub_path_answers_the_library_location) {
  // An entirely empty sub-path is valid and creates nothing, whereas an empty name between two
  // colons is a failure.
  EXPECT_EQ(path_of(create_library_subfolder("")), library);
}

TEST_F(env_library_test, failures_answer_none) {
  // The name is taken by a file, so the folder A cannot be made and the step for B has nowhere to
  // go.
  hostsim::files::put_file(library + "\\A");  // a file where a folder should go
  EXPECT_EQ(path_of(create_library_subfolder("A:B")), "none");
  EXPECT_EQ(path_of(create_library_subfolder("C::D")), "none");  // an empty name
  EXPECT_FALSE(hostsim::files::exists(library + "\\C\\D"));
  host().inject({"environment_call", 'GLIB', 0, host::err_generic});
  EXPECT_EQ(path_of(create_library_subfolder("E")), "none");
}

// The host's list is released on every path, also when its index points past the list.
TEST_F(env_library_test, index_outside_the_list_answers_none) {
  // One index before the start of the list and one past its end.
  for (int32_t index : {-1, 1}) {
    env().library_index = index;
    EXPECT_EQ(path_of(create_library_subfolder("A")), "none") << index;
  }
  // With no libraries at all even index 0 lies outside the list.
  env().libraries.clear();
  env().library_index = 0;
  EXPECT_EQ(path_of(create_library_subfolder("A")), "none");
}

TEST_F(env_test, view_option) {
  env().view_options.set<host::view_options::option>(2);
  unsigned char value = 0;
  // These two calls answer true for a host error, so false is the good result here, the reverse of
  // set_group_suspension.
  EXPECT_FALSE(get_view_option(value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(set_view_option(1));
  EXPECT_EQ(env().view_options.get<host::view_options::option>(), 1);
  int before = calls("environment_call");
  // An option out of range also answers false, so that answer alone does not mean the value was
  // stored. The unchanged call count shows that the host was not asked.
  EXPECT_FALSE(set_view_option(3));  // not taken, nothing sent
  EXPECT_EQ(calls("environment_call"), before);
  host().inject({"environment_call", 'CDOP', 0, host::err_generic});
  EXPECT_TRUE(set_view_option(2));
  EXPECT_FALSE(get_view_option(value));
  // Still the 1 set earlier: neither the rejected 3 nor the 2 that the host refused got through.
  EXPECT_EQ(value, 1);
}

TEST_F(env_test, menu_items) {
  // Held by reference, so what the host changes through the calls below can be read from it
  // directly.
  auto& item = env().menu_items[{32500, 2}];
  item = {"Roof Coverings...", 0};
  EXPECT_EQ(menu_item_text(32500, 2), "Roof Coverings...");
  EXPECT_EQ(menu_item_text(32500, 9), "");  // the host cannot read it
  set_menu_item_text(32500, 2, "Roofs");
  EXPECT_EQ(item.text, "Roofs");

  check_menu_item(32500, 2, true);
  enable_menu_item(32500, 2, false);
  // The flags start at 0. Checking adds 2 and disabling adds 1, which gives 3; enabling the item
  // again clears the 1 and leaves 2, so the check mark survives.
  EXPECT_EQ(item.flags, 3);
  EXPECT_TRUE(menu_item_checked(32500, 2));
  EXPECT_FALSE(menu_item_enabled(32500, 2));
  EXPECT_FALSE(menu_item_enable(32500, 2));  // false: no host error
  EXPECT_EQ(item.flags, 2);
  EXPECT_TRUE(menu_item_disable(32500, 9));  // true: the host failed
  // The host does not know item 9, and an item that cannot be read counts as not enabled.
  EXPECT_FALSE(menu_item_enabled(32500, 9));
}

TEST_F(env_test, database_window_print_and_switch) {
  auto& dbs = host().elements().dbs();
  dbs.current = {1, hostsim::make_database_id(0, 42)};
  // The window gets another kind and id than the current database, so a query that read the wrong
  // one of the two would fail.
  dbs.window = {5, hostsim::make_database_id(0, 7)};
  EXPECT_TRUE(current_database_is_plan());
  EXPECT_TRUE(current_window_is(5));
  EXPECT_FALSE(current_window_is(1));
  EXPECT_EQ(current_database_value(), 42);
  host().inject({"database_call", 'GDAT', 0, host::err_generic});
  // When the host gives no database the value falls back to -1, and the kind check is false even
  // for kind 1, which is the one stored.
  EXPECT_EQ(current_database_value(), -1);
  EXPECT_FALSE(current_database_is(1));
  host().clear_faults();

  EXPECT_TRUE(stvs_disable());
  EXPECT_EQ(env().stvs, 0);
  EXPECT_TRUE(stvs_enable());
  EXPECT_EQ(env().stvs, 1);

  EXPECT_TRUE(print_request(-3, 7, 9));
  ASSERT_EQ(env().print_requests.size(), 1u);
  auto& p = env().print_requests[0];
  EXPECT_EQ(p.get<host::print_params::value>(), -3);
  EXPECT_EQ(p.get<host::print_params::flag_a>(), 7);
  EXPECT_EQ(p.get<host::print_params::flag_b>(), 9);
  // The request field has no argument of its own: print_request fills in the 1 itself.
  EXPECT_EQ(p.get<host::print_params::request>(), 1);
}

}  // namespace
