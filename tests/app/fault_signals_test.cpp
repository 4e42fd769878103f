// The fault each processor signal stands for, as the translator and so the internal-error dialog
// name it; a signal another process sent is no fault of the add-on's.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "framework/app/fault_signals.h"

namespace {

// One row of the parameterized test below: the arguments for one call and the code it has to
// answer.
struct signal_case {
  const char* label;
  int signal;
  int si_code;
  // Decides between two codes for the same signal: SIGSEGV with SEGV_MAPERR answers 0xC0000005
  // when this is false and 0xC00000FD when it is true.
  bool stack_overflow;
  // Zero stands for a signal that is not to be translated as a fault.
  uint32_t code;
};
// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of
// signal_case; without it a failure would print the raw bytes of the row.
void PrintTo(const signal_case& c, std::ostream* out) { *out << c.label; }

// The sender outranks the other arguments: SI_USER answers 0 even with the overflow flag set,
// whereas SI_KERNEL still counts as an access violation.
const signal_case signal_cases[] = {
    {"unmapped_address", SIGSEGV, SEGV_MAPERR, false, 0xC0000005},
    {"protected_page", SIGSEGV, SEGV_ACCERR, false, 0xC0000005},
    {"bounds_check", SIGSEGV, SEGV_BNDERR, false, 0xC000008C},
    {"stack_overflow", SIGSEGV, SEGV_MAPERR, true, 0xC00000FD},
    {"stack_overflow_on_a_guard", SIGSEGV, SEGV_ACCERR, true, 0xC00000FD},
    {"integer_divide_by_zero", SIGFPE, FPE_INTDIV, false, 0xC0000094},
    {"integer_overflow", SIGFPE, FPE_INTOVF, false, 0xC0000095},
    {"float_divide_by_zero", SIGFPE, FPE_FLTDIV, false, 0xC000008E},
    {"float_overflow", SIGFPE, FPE_FLTOVF, false, 0xC0000091},
    {"float_underflow", SIGFPE, FPE_FLTUND, false, 0xC0000093},
    {"float_inexact_result", SIGFPE, FPE_FLTRES, false, 0xC000008F},
    {"float_subscript_out_of_range", SIGFPE, FPE_FLTSUB, false, 0xC000008C},
    {"float_invalid_operation", SIGFPE, FPE_FLTINV, false, 0xC0000090},
    {"illegal_opcode", SIGILL, ILL_ILLOPC, false, 0xC000001D},
    {"illegal_operand", SIGILL, ILL_ILLOPN, false, 0xC000001D},
    {"privileged_opcode", SIGILL, ILL_PRVOPC, false, 0xC0000096},
    {"privileged_register", SIGILL, ILL_PRVREG, false, 0xC0000096},
    {"misaligned_access", SIGBUS, BUS_ADRALN, false, 0x80000002},
    {"page_that_cannot_be_read_in", SIGBUS, BUS_ADRERR, false, 0xC0000006},
    {"mapped_object_cut_short", SIGBUS, BUS_OBJERR, false, 0xC0000006},
    {"segfault_sent_by_a_process", SIGSEGV, SI_USER, false, 0},
    {"overflow_sent_by_a_process", SIGSEGV, SI_USER, true, 0},
    {"divide_queued_by_a_process", SIGFPE, SI_QUEUE, false, 0},
    {"general_protection_fault", SIGSEGV, SI_KERNEL, false, 0xC0000005},
    {"no_processor_fault", SIGABRT, 1, false, 0},
};

class fault_code_of_signal_test : public ::testing::TestWithParam<signal_case> {};

TEST_P(fault_code_of_signal_test, names_the_fault_as_the_translator_knows_it) {
  const signal_case& c = GetParam();
  EXPECT_EQ(Archi_frame::fault_code_of_signal(c.signal, c.si_code, c.stack_overflow), c.code);
}

// The label becomes part of the test's name, so a new row needs a unique one made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(signals, fault_code_of_signal_test, ::testing::ValuesIn(signal_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
