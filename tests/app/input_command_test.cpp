// A cancelled input inside a command: User_abort_err travels to the callbacks' guard, which shows
// it as a failure without information, and the command's undo step is closed.
#include <gmock/gmock.h>

#include "Src/module/entry.h"
#include "framework/app/application.h"
#include "framework/app/input.h"
#include "framework/app/undo_guard.h"
#include "host/forwarders.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/dialogs/input.h"
#include "kit/hostsim_fixture.h"
#include "kit/linked_task.h"

namespace {

// Draws a line inside its own undo step.
class line_task : public Archi_frame::Archi_task {
 public:
  bool on_menu_command(Archi_frame::Archi_menu_event&) override {
    Archi_frame::Archi_undo_guard undo("Draw Line");
    drawn = Archi_frame::input_line("Start of the line", "End of the line");
    undo.close();
    return true;
  }
  std::string name() const override { return "Line Probe"; }
  Archi_frame::Archi_segment drawn;
};

class input_command : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    task_ = new line_task;
    testkit::list_linked_task(task_);
    // The linked copy's handler, so that its application (and the task) hears the command.
    ASSERT_EQ(host_install_menu_handler(32500, &menu_command_handler), 0);
  }
  void TearDown() override {
    testkit::drop_linked_task(task_);
    hostsim_fixture::TearDown();
  }
  // The details text of the last internal-error dialog, "" when none was shown.
  static std::string shown_details() {
    const auto& closed = hostsim::dg::closed();
    if (closed.empty() || closed.back().title != "Veltrane Coverings - Internal Error") return "";
    return closed.back().items.at(4).text;
  }
  line_task* task_ = nullptr;
  hostsim::input_script script{host()};
};

TEST_F(input_command, a_cancel_at_the_second_step_ends_in_the_dialog_without_information) {
  script.point(1, 2);
  script.cancel();
  EXPECT_EQ(host().menu_command(32500, 4), 0);
  EXPECT_EQ(shown_details(), "No internal error information is available.");
  EXPECT_FALSE(host().undo_step_open());
  EXPECT_TRUE(host().transcript_contains("undo: close: Draw Line"));
  EXPECT_EQ(script.requests().size(), 2u);
}

TEST_F(input_command, an_answered_input_completes_the_command_quietly) {
  script.point(1, 2);
  script.line_end(5, 2);
  EXPECT_EQ(host().menu_command(32500, 4), 0);
  EXPECT_EQ(shown_details(), "");
  EXPECT_EQ(task_->drawn.end().x(), 5);
}

}  // namespace
