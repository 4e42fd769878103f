// Processor faults inside a callback: the thread's translator is called from inside the chosen
// host call; a fault it does not take goes on as a value of no exception class.
#include <gmock/gmock.h>

#include <stdexcept>

#include "host/forwarders.h"
#include "host/lib/windows.h"
#include "hostsim/system/windows.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::vector<uint32_t> g_codes;
void returning_translator(uint32_t code, void*) { g_codes.push_back(code); }
void throwing_translator(uint32_t code, void*) {
  g_codes.push_back(code);
  throw std::runtime_error("translated");
}

class processor_fault_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override {
    g_codes.clear();
    load(testkit::probe_module);
  }
};

TEST_F(processor_fault_test, set_translator_answers_the_previous_one) {
  EXPECT_EQ(SetStructuredExceptionTranslator(&returning_translator), nullptr);
  EXPECT_EQ(SetStructuredExceptionTranslator(&throwing_translator), &returning_translator);
  EXPECT_EQ(hostsim::windows::installed_translator(), &throwing_translator);
  host().unload();  // the translator pointed into the add-on's world: it is forgotten
  EXPECT_EQ(hostsim::windows::installed_translator(), nullptr);
}

TEST_F(processor_fault_test, the_translator_s_exception_unwinds_from_the_chosen_call) {
  SetStructuredExceptionTranslator(&throwing_translator);
  host().raise_processor_fault({0xC0000005, "report_write", std::nullopt});
  connect_forwarders();
  host_report_write("outside a callback", 0);  // not raised: no callback runs
  EXPECT_TRUE(host().processor_fault_pending());

  EXPECT_EQ(host().menu_command(32500, 1), std::nullopt);  // the probe lets it escape
  EXPECT_THAT(g_codes, ElementsAre(0xC0000005u));
  EXPECT_FALSE(host().processor_fault_pending());
  EXPECT_FALSE(host().transcript_contains("report: menu 32500/1"))
      << "the call did not do its work";
  EXPECT_TRUE(host().transcript_contains("fault: processor fault 0xC0000005 in report_write"));
  EXPECT_THAT(host().take_problems(), ElementsAre(HasSubstr("an exception escaped menu handler")));
  // Spent: the next command runs.
  EXPECT_EQ(host().menu_command(32500, 1), 101);
}

TEST_F(processor_fault_test, a_fault_the_translator_returns_from_goes_on_untranslated) {
  SetStructuredExceptionTranslator(&returning_translator);
  host().raise_processor_fault({0xC0000096, "", std::nullopt});
  connect_forwarders();
  try {
    // Any operation, but only inside a callback: call one as the host does.
    host().menu_command(32500, 1);
  } catch (...) {
    FAIL() << "the host caught what escaped";
  }
  EXPECT_THAT(g_codes, ElementsAre(0xC0000096u));
  EXPECT_THAT(host().take_problems(), ElementsAre(HasSubstr("an exception escaped menu handler")));
}

TEST_F(processor_fault_test, family_faults_match_their_code_and_unknown_operations_are_refused) {
  EXPECT_THROW(host().raise_processor_fault({1, "no_such_op", std::nullopt}),
               std::invalid_argument);
  EXPECT_THROW(host().raise_processor_fault({1, "undo_open", 'ABCD'}), std::invalid_argument);
  host().raise_processor_fault({1, "interface_call", 'CANC'});
  EXPECT_EQ(host().menu_command(32500, 1), 101);  // the probe asks for no 'CANC'
  EXPECT_TRUE(host().processor_fault_pending());
}

}  // namespace
