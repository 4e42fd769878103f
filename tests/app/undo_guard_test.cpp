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
  int expected_closes;
};
void PrintTo(const undo_case& c, std::ostream* out) { *out << c.label; }

const undo_case undo_cases[] = {
    {"normal_exit_closes_once", true, host::no_error, false, 1},
    {"exception_passing_closes_once", true, host::no_error, true, 1},
    {"refused_open_normal_exit_never_closes", true, host::err_generic, false, 0},
    {"refused_open_exception_never_closes", true, host::err_generic, true, 0},
    {"host_lacking_undo_open_never_closes", false, host::no_error, false, 0},
};

class undo_guard_test : public host_table_test, public ::testing::WithParamInterface<undo_case> {};

TEST_P(undo_guard_test, closes_exactly_what_it_opened) {
  const undo_case& c = GetParam();
  if (!c.host_has_undo) remove(host::slot::undo_open);  // undo_close stays, to see it is not called
  if (c.open_answer != host::no_error) host().inject({"undo_open", std::nullopt, 0, c.open_answer});
  bool caught = false;
  try {
    Archi_undo_guard guard("Create Coverings");
    EXPECT_EQ(guard.opened(), c.host_has_undo && c.open_answer == host::no_error);
    EXPECT_EQ(count_of("undo_close"), 0) << "closed before the guard ended";
    if (c.throws) throw std::runtime_error("command failed");
  } catch (const std::runtime_error&) {
    caught = true;
  }
  EXPECT_EQ(caught, c.throws);
  EXPECT_EQ(count_of("undo_close"), c.expected_closes);
  EXPECT_EQ(host().undo_step_open(), false);
  if (c.host_has_undo) {
    EXPECT_EQ(undo_steps_asked(), std::vector<std::string>{"Create Coverings"});
  }
}

INSTANTIATE_TEST_SUITE_P(cases, undo_guard_test, ::testing::ValuesIn(undo_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
