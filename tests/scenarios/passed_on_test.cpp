// What the add-on hands on, through the simulated host: the callbacks' arguments reach the
// application as the host gave them, the environment check leaves the host's resource module
// active, every callback asks to stay loaded before anything else, the unload releases the
// geometry library, and a menu item's flag is written even when its read failed.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Src/module/entry.h"
#include "framework/app/application.h"
#include "framework/app/event.h"
#include "framework/app/host_env.h"
#include "framework/app/task.h"
#include "host/forwarders.h"
#include "host/lib/geometry.h"
#include "host/lib/memory.h"
#include "hostsim/geometry/geometry_lib.h"
#include "hostsim/core/resources.h"
#include "kit/hostsim_fixture.h"
#include "kit/linked_task.h"
#include "kit/settings_cancel.h"

using ::testing::ElementsAre;

namespace {

// Keeps what the application handed it.
class listening_task : public Archi_frame::Archi_task {
 public:
  bool on_module_command(Archi_frame::Archi_module_event& e) override {
    // The values go in by position, so their order must follow the members of module_seen.
    module = {e.command_id(), e.version(), e.params(), e.result_data(), e.silent()};
    return true;
  }
  bool on_element_event(Archi_frame::Archi_element_event& e) override {
    element = {e.event_code(), e.element_type(), e.element_guid()};
    return true;
  }
  std::string name() const override { return "Listening Probe"; }

  // The defaults differ from what the test sends (command 'UPAC', version 1, silent true), so a
  // callback that never arrived fails the checks instead of matching by chance.
  struct module_seen {
    uint32_t command = 0, version = 0;
    host::handle params = nullptr;
    void* result = nullptr;
    bool silent = false;
  } module;
  struct element_seen {
    int32_t code = 0, type = 0;
    host::guid guid;
  } element;
};

class bounded_answers_passed_on : public testkit::hostsim_fixture {
 protected:
  // The linked copy's callbacks in place of the module's, with a task that listens.
  void listen() {
    // The install calls below go out through the imported table and answer with an error code
    // while their slot is empty, so the forwarders are connected first.
    connect_forwarders();
    task_ = new listening_task;
    testkit::list_linked_task(task_);
    ASSERT_EQ(host_install_module_command_handler('UPAC', 1, &module_command_handler), 0);
    ASSERT_EQ(host_install_element_event_handler(&element_event_handler), 0);
  }
  void TearDown() override {
    // Still null in the tests that do not call listen(). The task is dropped before the base class
    // takes down the rest of the fixture.
    testkit::drop_linked_task(task_);
    hostsim_fixture::TearDown();
  }
  listening_task* task_ = nullptr;
};

TEST_F(bounded_answers_passed_on, the_module_command_reaches_the_task_as_the_host_gave_it) {
  listen();
  HostHandle params = BMAllocateHandle(8, 2, 0);
  int32_t result = 0;
  EXPECT_EQ(host().module_command('UPAC', 1, params, &result, true), 0);
  EXPECT_EQ(task_->module.command, uint32_t('UPAC'));
  EXPECT_EQ(task_->module.version, 1u);
  // The handle and the result are compared by address: the task must see the caller's own, not
  // copies.
  EXPECT_EQ(task_->module.params, params);
  EXPECT_EQ(task_->module.result, &result);
  EXPECT_TRUE(task_->module.silent);
  // The test allocated the handle, so the test releases it, once the comparisons are done.
  BMKillHandle(&params);
}

TEST_F(bounded_answers_passed_on, the_element_notification_reaches_the_task_as_the_host_gave_it) {
  listen();
  host::notification_record rec;
  rec.set<host::notification::event_code>(4);
  // The event code sits in the record itself, while the type and the guid belong to the element
  // header that starts at header_offset within it.
  unsigned char* header = rec.data() + host::notification::header_offset;
  host::write<host::element_header::type>(header, int32_t(7));
  host::guid guid;
  // Each byte gets its own value (1, 2, 3 and so on), so a guid that arrived shifted, reordered or
  // zeroed would not compare equal.
  for (std::size_t i = 0; i < guid.bytes.size(); ++i)
    guid.bytes[i] = static_cast<unsigned char>(i + 1);
  host::write<host::element_header::guid>(header, guid);
  EXPECT_EQ(host().element_event(rec), 0);
  EXPECT_EQ(task_->element.code, 4);
  EXPECT_EQ(task_->element.type, 7);
  EXPECT_EQ(task_->element.guid.bytes, guid.bytes);
}

TEST_F(bounded_answers_passed_on, the_environment_check_leaves_the_host_s_module_active) {
  // The body takes no step of its own: the load has already happened when it begins, and this
  // reads the state it left.
  EXPECT_EQ(hostsim::resources::active(), 0) << "the host's own module, after the load";
}

TEST_F(bounded_answers_passed_on, every_callback_first_asks_to_stay_loaded) {
  host().set_call_log(true);
  testkit::cancel_settings_dialogs(1);
  // Marks the end of the log so far, so that an earlier call is not taken for the command's first.
  const std::size_t from = host().calls().size();
  EXPECT_EQ(host().menu_command(32500, 4), 0);
  // Stops the test here if the command logged nothing; calls()[from] would otherwise read past the
  // end.
  ASSERT_GT(host().calls().size(), from);
  const auto& first = host().calls()[from];
  EXPECT_EQ(first.op, "keep_loaded");
  EXPECT_EQ(first.args, "true");
}

TEST_F(bounded_answers_passed_on, the_unload_releases_the_geometry_library) {
  GeometryLibraryStart();  // as a framework user's start would
  // A count of exactly 1 shows that no other start is outstanding, so the 0 after the unload means
  // this one was released.
  ASSERT_EQ(hostsim::geometry::starts(), 1);
  host().unload();
  EXPECT_EQ(hostsim::geometry::starts(), 0);
}

TEST_F(bounded_answers_passed_on, a_menu_item_s_flag_is_written_after_a_failed_read) {
  connect_forwarders();
  std::vector<int32_t> written;
  host().set_family_handler("interface_call", 'GMIF',
                            [](void*, void*, void*) { return host::err_generic; });
  host().set_family_handler("interface_call", 'SMIF', [&](void*, void* flags, void*) {
    written.push_back(*static_cast<int32_t*>(flags));
    return host::no_error;
  });
  // With the read failed, each call works from flags of 0: enabling leaves 0, disabling sets 1,
  // checking sets 2. The last value is 2 and not 3, so nothing carries over from the disabling
  // before it.
  Archi_frame::enable_menu_item(32500, 1, true);
  Archi_frame::enable_menu_item(32500, 1, false);
  Archi_frame::check_menu_item(32500, 1, true);
  EXPECT_THAT(written, ElementsAre(0, 1, 2));
  // The checked forms write nothing after a failed read, and say so.
  EXPECT_TRUE(Archi_frame::menu_item_disable(32500, 1));
  EXPECT_EQ(written.size(), 3u);
}

TEST_F(bounded_answers_passed_on, a_menu_item_reads_checked_only_from_a_successful_read) {
  connect_forwarders();
  // Value 2 is the check mark and 1 the disabled state, so a 1 must not read as checked. The last
  // row delivers a 2 together with an error, and the error wins.
  struct {
    int32_t flags;
    int32_t answer;
    bool checked;
  } cases[] = {{0, host::no_error, false},
               {2, host::no_error, true},
               {1, host::no_error, false},
               {2, host::err_generic, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    host().set_family_handler("interface_call", 'GMIF', [&](void*, void* flags, void*) {
      *static_cast<int32_t*>(flags) = c.flags;
      return c.answer;
    });
    EXPECT_EQ(Archi_frame::menu_item_checked(32500, 1), c.checked);
  }
}

}  // namespace
