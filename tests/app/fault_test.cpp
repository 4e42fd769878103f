/*
 * Checks that a fault code becomes an Archi_exception whose text names the task being asked. A
 * table drives the translator directly with the codes it knows, and further tests cover the codes
 * it lets pass and an empty task name. The last test goes the whole way: it installs the
 * translator, registers two tasks and lets the second one's menu handler raise the fault. The
 * tests share the one application and its task name, so the name is cleared and the tasks are
 * removed again after use.
 */
#include <gtest/gtest.h>

#include "framework/app/application.h"
#include "framework/base/exception.h"
#include "framework/app/fault.h"
#include "probe_task.h"

using namespace Archi_frame;

namespace {

struct fault_case {
  uint32_t code;
  // The message up to the task name, with its closing blank; the test appends the name and "
  // tool." to it.
  const char* text;
};
void PrintTo(const fault_case& c, std::ostream* out) { *out << std::hex << c.code; }

const fault_case fault_cases[] = {
    {0xC0000005, "An access violation error has occurred in the "},
    {0x80000001, "A guard page error has occurred in the "},
    {0x80000002, "A data type misalignment error has occurred in the "},
    {0xC0000008, "An invalid handle error has occurred in the "},
    {0xC000001D, "An illegal instruction error has occurred in the "},
    {0xC0000025, "A noncontinuable error has occurred in the "},
    {0xC0000026, "A disposition error has occurred in the "},
    {0xC000008C, "An array bounds error has occurred in the "},
    {0xC000008D, "A float denormal operand error has occurred in the "},
    {0xC000008E, "A float divide by zero error has occurred in the "},
    {0xC000008F, "A float inexact result error has occurred in the "},
    {0xC0000090, "A float invalid operation error has occurred in the "},
    {0xC0000091, "A float overflow error has occurred in the "},
    {0xC0000092, "A float stach check error has occurred in the "},
    {0xC0000093, "A float underflow error has occurred in the "},
    {0xC0000094, "An integer divide by zero error has occurred in the "},
    {0xC0000095, "An integer overflow error has occurred in the "},
    {0xC00000FD, "A stack overflow error has occurred in the "},
};

// The translator reads the task name of the one application.
class fault_test : public ::testing::Test {
 protected:
  // The application outlives each test, so a name left here would leak into the next one; the test
  // with two blanks relies on the name being empty.
  void TearDown() override { the_application().set_task_name(""); }
};

class fault_text_test : public fault_test, public ::testing::WithParamInterface<fault_case> {};

TEST_P(fault_text_test, names_the_fault_and_the_task_last_asked) {
  the_application().set_task_name("Host Accessory");
  try {
    translate_structured_exception(GetParam().code, nullptr);
    // Reached when the translator returns instead of throwing; FAIL leaves the test without an
    // exception, so the handler below does not run for it.
    FAIL() << "not translated";
  } catch (const Archi_exception& e) {
    EXPECT_EQ(e.details(), std::string(GetParam().text) + "Host Accessory tool.");
    EXPECT_EQ(e.summary(), "An unexpected fault has occurred in the current tool.");
    // The exception holds the code as a signed number: 0xC0000005 is compared as -1073741819.
    EXPECT_EQ(e.code(), static_cast<int32_t>(GetParam().code));
  }
}

INSTANTIATE_TEST_SUITE_P(codes, fault_text_test, ::testing::ValuesIn(fault_cases),
                         [](const auto& info) {
                           char name[16];
                           // The name takes an x, eight hex digits and the closing zero, ten bytes
                           // of the sixteen; gtest needs a distinct name for each code.
                           std::snprintf(name, sizeof name, "x%08X", info.param.code);
                           return std::string(name);
                         });

TEST_F(fault_test, other_codes_return_without_throwing) {
  the_application().set_task_name("Host Accessory");
  // The first two are codes that fault_code_of_signal does answer, for privileged instructions and
  // failed page reads, yet the translator has no text for them and returns.
  for (uint32_t code : {0xC0000096u, 0xC0000006u, 0x80000003u, 0u, 0xC0000004u, 0xFFFFFFFFu})
    EXPECT_NO_THROW(translate_structured_exception(code, nullptr)) << std::hex << code;
}

TEST_F(fault_test, before_any_task_was_asked_two_blanks_remain) {
  try {
    translate_structured_exception(0xC0000005, nullptr);
    FAIL() << "not translated";
  } catch (const Archi_exception& e) {
    // The blank that ends the prefix and the one before "tool" meet when the name between them is
    // empty.
    EXPECT_EQ(e.details(), "An access violation error has occurred in the  tool.");
  }
}

// A task whose menu handler faults, the way the simulated host reaches the translator.
class faulting_task : public probe_task {
 public:
  using probe_task::probe_task;
  bool on_menu_command(Archi_menu_event&) override {
    // Calls through the installed pointer, not the function by name, so the test also depends on
    // install_fault_translator having run first.
    installed_fault_translator()(0xC0000094, nullptr);
    return true;
  }
};

TEST_F(fault_test, a_fault_in_a_handler_names_the_task_being_asked) {
  install_fault_translator();
  ASSERT_EQ(installed_fault_translator(), &translate_structured_exception);

  probe_task first("Column Accessory", false, nullptr);
  faulting_task second("Upgrade Accessory Objects", false, nullptr);
  Archi_application& app = the_application();
  app.add_task(&first, false);
  app.add_task(&second, false);
  // Both tasks live on the stack while the application holds their addresses. Declared after them,
  // this guard is destroyed before them, so they are unregistered even when an assertion leaves
  // the test early.
  struct unregister {
    Archi_task* a;
    Archi_task* b;
    ~unregister() {
      the_application().remove_task(a);
      the_application().remove_task(b);
    }
  } cleanup{&first, &second};

  host::menu_params_record params;
  try {
    app.on_menu_command(params.data());
    FAIL() << "the fault did not become an exception";
  } catch (const Archi_exception& e) {
    // The first task was registered ahead of the faulting one, so its name here would mean that
    // the application did not update the name as it moved on to the second.
    EXPECT_EQ(
        e.details(),
        "An integer divide by zero error has occurred in the Upgrade Accessory Objects tool.");
    EXPECT_EQ(e.code(), static_cast<int32_t>(0xC0000094));
  }
}

}  // namespace
