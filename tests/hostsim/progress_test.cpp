// The simulated process window: its codes in the transcript and cancel on request.
#include <gmock/gmock.h>

#include "framework/app/progress.h"
#include "host/forwarders.h"
#include "hostsim/dialogs/progress.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;

namespace {

// Drives the add-on's progress class, and in one test the raw host calls, against the simulated
// process window. SetUp() notes the transcript's length once the forwarders are connected, and
// seen() returns the progress entries added after that point, so each test compares only its own
// lines. The window's state is also read directly through hostsim::progress::current().
class progress_window : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    from_ = host().transcript().size();
  }
  std::vector<std::string> seen() const {
    std::vector<std::string> out;
    for (std::size_t i = from_; i < host_ref().transcript().size(); ++i)
      if (host_ref().transcript()[i].kind == "progress")
        out.push_back(host_ref().transcript()[i].text);
    return out;
  }
  // host() is reached through a cast so that seen() can stay const.
  const hostsim::Host& host_ref() const { return const_cast<progress_window*>(this)->host(); }

 private:
  std::size_t from_ = 0;
};

TEST_F(progress_window, each_code_reaches_the_transcript) {
  {
    // The inner scope destroys the object before the checks below. It was closed by hand although
    // closing on destruction is on, and the expected list holds a single close line, so
    // destruction must not close again.
    Archi_frame::Archi_progress progress;
    progress.set_close_on_destruction(true);
    progress.open("Upgrading Accessories", 5);
    progress.set_prefix("Walls");
    // The prefix gets no line of its own; it shows up joined to the phase name, as "Walls Kestor".
    progress.set_phase("Kestor", 2);
    progress.set_value(1);
    progress.set_value(1);
    progress.set_value(1);  // the bar stops at the maximum
    EXPECT_FALSE(progress.cancelled());
    EXPECT_TRUE(hostsim::progress::current().open);
    progress.close();
  }
  EXPECT_FALSE(hostsim::progress::current().open);
  EXPECT_THAT(seen(), ElementsAre("open \"Upgrading Accessories\", 5 phases",
                                  "phase 1 \"Walls Kestor\", maximum 2", "value +1, 1 of 2",
                                  "value +1, 2 of 2", "value +1, 2 of 2", "cancel asked: no",
                                  "close \"Upgrading Accessories\""));
}

// A request made while no window is open does not count. Once made on an open window it holds for
// repeated questions, and closing drops it, so the second window starts uncancelled.
TEST_F(progress_window, cancel_is_answered_from_the_request_until_the_window_closes) {
  Archi_frame::Archi_progress progress;
  hostsim::progress::request_cancel();
  EXPECT_FALSE(progress.cancelled()) << "no window is open";
  progress.open("Upgrading Accessories", 5);
  hostsim::progress::request_cancel();
  EXPECT_TRUE(progress.cancelled());
  EXPECT_TRUE(progress.cancelled());
  progress.close();
  progress.open("Again", 1);
  EXPECT_FALSE(progress.cancelled());
  progress.close();
  // The counts run on across windows: two opened, two closed.
  EXPECT_EQ(hostsim::progress::current().opens, 2);
  EXPECT_EQ(hostsim::progress::current().closes, 2);
}

// Calls the host directly, without the progress class in between. Each refused call must also
// leave the transcript without a progress line.
TEST_F(progress_window, phases_and_values_without_a_window_are_refused) {
  EXPECT_EQ(host_interface_call('SPRP', const_cast<char*>("x"), nullptr, nullptr),
            host::err_bad_parameter);
  int32_t one = 1;
  EXPECT_EQ(host_interface_call('IPRV', &one, nullptr, nullptr), host::err_bad_parameter);
  EXPECT_EQ(host_interface_call('CPWD', nullptr, nullptr, nullptr), host::err_bad_parameter);
  EXPECT_TRUE(seen().empty());
}

}  // namespace
