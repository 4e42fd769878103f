/*
 * Puts a guard around an undo step on a simulated host and counts how often the host is told to
 * close it. Each table row first prepares the host, which may lack the open operation or refuse
 * it, then leaves the guard's scope by an exception, an explicit close or a plain exit. A step
 * that was opened is closed by the first two ways, while a plain exit leaves it open.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/app/undo_guard.h"
#include "simulated_host.h"

using Archi_frame::Archi_undo_guard;

namespace {

struct undo_case {
  const char* label;
  bool host_has_undo;
  int32_t open_answer;
  bool throws;
  bool closes_explicitly;  // on the normal path
  int expected_closes;
};
void PrintTo(const undo_case& c, std::ostream* out) { *out << c.label; }

const undo_case undo_cases[] = {
    {"explicit_close_closes_once", true, host::no_error, false, true, 1},
    {"normal_exit_alone_never_calls_the_host", true, host::no_error, false, false, 0},
    {"exception_passing_closes_once", true, host::no_error, true, false, 1},
    {"refused_open_normal_exit_never_closes", true, host::err_generic, false, true, 0},
    {"refused_open_exception_never_closes", true, host::err_generic, true, false, 0},
    {"host_lacking_undo_open_never_closes", false, host::no_error, false, true, 0},
};

class undo_guard_test : public host_table_test, public ::testing::WithParamInterface<undo_case> {};

TEST_P(undo_guard_test, closes_exactly_what_it_opened) {
  const undo_case& c = GetParam();
  if (!c.host_has_undo) remove(host::slot::undo_open);  // undo_close stays, to see it is not called
  // The refusal is injected before the guard exists, because the guard's constructor already makes
  // the open call.
  if (c.open_answer != host::no_error) host().inject({"undo_open", std::nullopt, 0, c.open_answer});
  bool caught = false;
  try {
    Archi_undo_guard guard("Create Coverings");
    EXPECT_EQ(guard.opened(), c.host_has_undo && c.open_answer == host::no_error);
    EXPECT_EQ(count_of("undo_close"), 0) << "closed before the guard ended";
    if (c.throws) throw std::runtime_error("command failed");
    if (c.closes_explicitly) {
      guard.close();
      // The repeated close must add nothing: the row still expects a count of 1.
      guard.close();
    }
  } catch (const std::runtime_error&) {
    caught = true;
  }
  EXPECT_EQ(caught, c.throws);
  EXPECT_EQ(count_of("undo_close"), c.expected_closes);
  const bool opened = c.host_has_undo && c.open_answer == host::no_error;
  // The host's own state must agree with the count: an opened step with 0 closes is still open.
  EXPECT_EQ(host().undo_step_open(), opened && c.expected_closes == 0);
  if (c.host_has_undo) {
    EXPECT_EQ(undo_steps_asked(), std::vector<std::string>{"Create Coverings"});
  }
}

INSTANTIATE_TEST_SUITE_P(cases, undo_guard_test, ::testing::ValuesIn(undo_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
