/*
 * Runs the add-on's process-window record against a simulated host and compares two traces: the
 * codes of the interface calls it makes and the progress lines the host writes for them. A run
 * goes from opening through phases and value steps to closing, and the phase text takes a prefix
 * kept in the record. Further cases fail or remove host calls, end a record with and without an
 * exception passing, and let an application make, keep and end its own record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "framework/app/application.h"
#include "framework/app/progress.h"
#include "host/forwarders.h"
#include "hostsim/core/memory.h"
#include "hostsim/dialogs/progress.h"
#include "simulated_host.h"

using namespace Archi_frame;
using lines = std::vector<std::string>;

namespace {

// The process window as the simulated host shows it: its transcript lines, and the codes of the
// interface calls that reached it.
class progress_test : public host_table_test {
 protected:
  lines shown() {
    lines out;
    for (const auto& e : host().transcript())
      if (e.kind == "progress") out.push_back(e.text);
    return out;
  }
};

TEST_F(progress_test, a_new_record_is_closed_with_no_prefix_and_makes_no_call) {
  Archi_progress progress;
  EXPECT_FALSE(progress.is_open());
  EXPECT_FALSE(progress.close_on_destruction());
  EXPECT_EQ(progress.prefix(), "");
  EXPECT_TRUE(codes_of("interface_call").empty());
}

TEST_F(progress_test, the_upgrade_run_reaches_the_host_as_it_comes) {
  Archi_progress progress;
  progress.open("Upgrading Accessories", 5);
  EXPECT_TRUE(progress.is_open());
  progress.set_phase("WallKestor", 12);
  // Each call adds to the value rather than setting it: two calls with 1 reach 1 and then 2 of 12.
  progress.set_value(1);
  progress.set_value(1);
  progress.close();
  EXPECT_FALSE(progress.is_open());
  EXPECT_EQ(codes_of("interface_call"),
            (std::vector<host::fourcc>{'IPWD', 'SPRP', 'IPRV', 'IPRV', 'CPWD'}));
  EXPECT_EQ(shown(),
            (lines{"open \"Upgrading Accessories\", 5 phases", "phase 1 \"WallKestor\", maximum 12",
                   "value +1, 1 of 12", "value +1, 2 of 12", "close \"Upgrading Accessories\""}));
}

// The steps run on a fresh record; shown is the phase text the host must then hold.
struct prefix_case {
  const char* label;
  std::function<void(Archi_progress&)> steps;  // before the phase "Roof"
  std::string shown;
};
// The test library finds this by argument lookup and prints the label instead of the raw bytes.
void PrintTo(const prefix_case& c, std::ostream* out) { *out << c.label; }

// A prefix that isn't empty is followed by one space, so Stage 2 and Roof give Stage 2 Roof.
// Opening the window clears the prefix, so it has to be set after open to count.
const prefix_case prefix_cases[] = {
    {"no_prefix", [](auto&) {}, "Roof"},
    {"prefix_and_one_space", [](auto& p) { p.set_prefix("Stage 2"); }, "Stage 2 Roof"},
    {"empty_prefix_adds_no_space", [](auto& p) { p.set_prefix(""); }, "Roof"},
    {"empty_prefix_clears_an_earlier_one",
     [](auto& p) {
       p.set_prefix("Stage 2");
       p.set_prefix("");
     },
     "Roof"},
    {"later_prefix_replaces",
     [](auto& p) {
       p.set_prefix("A");
       p.set_prefix("B");
     },
     "B Roof"},
    {"open_empties_the_prefix",
     [](auto& p) {
       p.set_prefix("Stage 2");
       p.open("Title", 1);
     },
     "Roof"},
    {"prefix_set_after_open_counts",
     [](auto& p) {
       p.open("Title", 1);
       p.set_prefix("Stage 2");
     },
     "Stage 2 Roof"},
};

class progress_prefix_test : public progress_test,
                             public ::testing::WithParamInterface<prefix_case> {};

TEST_P(progress_prefix_test, phase_text_follows_the_prefix) {
  const prefix_case& c = GetParam();
  // The simulated host takes a phase only into an open window: one is opened straight through
  // the host, so that the record's prefix is what the case's steps leave.
  char title[] = "Window";
  int16_t phases = 1;
  ASSERT_EQ(host_interface_call('IPWD', title, &phases, nullptr), host::no_error);
  Archi_progress progress;
  c.steps(progress);
  // Counted after the steps, since some of them open a window and so call the host themselves.
  const auto calls_before = codes_of("interface_call").size();
  progress.set_phase("Roof", 3);
  // Stops the test if set_phase made no call, because back() below needs the entry that this call
  // added.
  ASSERT_EQ(codes_of("interface_call").size(), calls_before + 1) << "set_prefix calls the host";
  EXPECT_EQ(codes_of("interface_call").back(), host::fourcc('SPRP'));
  EXPECT_EQ(hostsim::progress::current().phase_text, c.shown);
  EXPECT_EQ(hostsim::progress::current().maximum, 3);
}

// The labels become part of the test names, so they have to be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(cases, progress_prefix_test, ::testing::ValuesIn(prefix_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(progress_test, cancelled_only_when_the_host_answers_user_cancel) {
  const struct {
    int32_t answer;
    bool cancelled;
  } cases[] = {{host::no_error, false},
               {host::err_cancel, true},
               {host::err_generic, false},
               {host::code(0x81060004), false},
               {host::err_no_operation, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Without this the answer injected for the case before would still be in place.
    host().clear_faults();
    host().inject({"interface_call", 'CANC', 0, c.answer});
    const auto calls_before = codes_of("interface_call").size();
    Archi_progress progress;
    EXPECT_EQ(progress.cancelled(), c.cancelled);
    const auto codes = codes_of("interface_call");
    // Only codes past the earlier count are compared: the question makes one call, and making a
    // record adds none.
    EXPECT_EQ(std::vector<host::fourcc>(codes.begin() + std::ptrdiff_t(calls_before), codes.end()),
              std::vector<host::fourcc>{'CANC'});
  }
}

TEST_F(progress_test, host_lacking_the_interface_calls_never_counts_as_cancelled) {
  remove(host::slot::interface_call);
  Archi_progress progress;
  progress.open("Title", 2);
  EXPECT_TRUE(progress.is_open()) << "the host's answers to the window are ignored";
  EXPECT_FALSE(progress.cancelled());
}

struct destruction_case {
  const char* label;
  bool open;
  bool closed_again;
  bool close_on_destruction;
  bool exception_passing;
  int closes;  // 'CPWD' calls in all
};
void PrintTo(const destruction_case& c, std::ostream* out) { *out << c.label; }

// The destructor closes only when the flag is set, the window is open and an exception is passing.
// In the case that is closed again, the one close comes from the explicit call.
const destruction_case destruction_cases[] = {
    {"open_with_the_flag_closes_once_while_an_exception_passes", true, false, true, true, 1},
    {"open_with_the_flag_on_the_normal_path_makes_no_call", true, false, true, false, 0},
    {"open_without_the_flag_stays_open", true, false, false, true, 0},
    {"closed_with_the_flag_is_not_closed_again", true, true, true, true, 1},
    {"never_opened_with_the_flag_makes_no_call", false, false, true, true, 0},
};

class progress_destruction_test : public progress_test,
                                  public ::testing::WithParamInterface<destruction_case> {};

TEST_P(progress_destruction_test, closes_the_window_only_as_asked) {
  const destruction_case& c = GetParam();
  // The record lives inside the try block so that its destructor runs while the exception unwinds,
  // before the handler is entered.
  try {
    Archi_progress progress;
    progress.set_close_on_destruction(c.close_on_destruction);
    if (c.open) progress.open("Title", 1);
    if (c.closed_again) progress.close();
    if (c.exception_passing) throw std::runtime_error("command failed");
  } catch (const std::runtime_error&) {
  }
  int closes = 0;
  for (host::fourcc code : codes_of("interface_call")) closes += code == 'CPWD';
  EXPECT_EQ(closes, c.closes);
}

INSTANTIATE_TEST_SUITE_P(cases, progress_destruction_test, ::testing::ValuesIn(destruction_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(progress_test, application_makes_one_record_in_host_memory_and_ends_it) {
  const auto live_before = hostsim::memory::live(hostsim::memory::origin::addon).size();
  {
    Archi_application app;
    Archi_progress& progress = app.get_progress();
    EXPECT_EQ(&app.get_progress(), &progress);
    EXPECT_FALSE(progress.is_open());
    EXPECT_FALSE(progress.close_on_destruction());
    // One block after two requests: the second returned the record made by the first.
    EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), live_before + 1);
    // Flag and open window together still give no closing call at the end of the scope, since no
    // exception is passing.
    progress.set_close_on_destruction(true);
    progress.open("Title", 1);
  }
  EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), live_before);
  EXPECT_EQ(codes_of("interface_call").back(), host::fourcc('IPWD'))
      << "the application ends without calling the host";
  EXPECT_EQ(shown().back(), "open \"Title\", 1 phases");
}

TEST_F(progress_test, failed_allocation_raises_and_the_next_request_tries_again) {
  Archi_application app;
  // Fails the next allocation only, so the second request can succeed; it must not find a
  // half-made record from the first.
  hostsim::memory::fail_allocation(1);
  EXPECT_THROW(app.get_progress(), host::out_of_memory);
  EXPECT_NO_THROW(app.get_progress());
}

}  // namespace
