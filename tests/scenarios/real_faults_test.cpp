// Real processor faults in a task's menu handler, run through the simulated host: a division by
// zero, a null-pointer read, an illegal instruction, a float division by zero with its trap on, a
// stack overflow. Each ends in the internal-error dialog with the fault's text, the step closed and
// the answer 0; the process lives on and the next command runs normally. A fault outside the
// guard goes to the handler that was there before.
//
// The faulting task is one of the linked copy of the add-on, its handler installed with the host
// for menu 32500 in place of the module's. This file is built with -fnon-call-exceptions, as the
// add-on is, so the faulting frames unwind; the faults are made real under the sanitizers too.
#include <fenv.h>
#include <gmock/gmock.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Src/module/entry.h"
#include "framework/app/application.h"
#include "framework/app/task.h"
#include "framework/app/undo_guard.h"
#include "host/forwarders.h"
#include "hostsim/dialogs/dg.h"
#include "kit/hostsim_fixture.h"
#include "kit/linked_task.h"
#include "kit/transcript_lines.h"

using testkit::lines;
using testkit::shown_details;

namespace {

enum class real_fault {
  integer_divide,
  null_read,
  illegal_instruction,
  float_divide,
  stack_overflow,
  on_another_thread
};

volatile int g_zero = 0;
volatile int* volatile g_null = nullptr;
volatile double g_zero_real = 0.0;
volatile int g_never = -1;

// Frames of the overflow: each holds an object whose cleanup must run while the fault unwinds.
int g_frames_entered = 0;
int g_frames_left = 0;
struct frame_mark {
  frame_mark() { ++g_frames_entered; }
  ~frame_mark() { ++g_frames_left; }
};

// Where the pads of the first two frames lie, so the test knows a frame's length.
uintptr_t g_pad_at[2] = {};

// Values read before the call and used after it stay in registers the callee must keep, so every
// build's frame begins by pushing them, where the overflow can meet it.
__attribute__((noipa)) int descend(int depth) {
  frame_mark mark;
  volatile char pad[256];
  if (depth < 2) g_pad_at[depth] = reinterpret_cast<uintptr_t>(&pad[0]);
  pad[depth % 256] = char(depth);
  if (depth == g_never) return 0;
  const int a = pad[1], b = pad[2], c = pad[3], d = pad[4], e = pad[5];
  return descend(depth + 1) + pad[0] + a * b + c * d + e;
}

// Kept opaque, so the compiler cannot tell that it never returns and never throws.
__attribute__((noipa)) void illegal_instruction() { __builtin_trap(); }

// ---- A fault on another thread while the command runs: the test's own handler takes it.

thread_local sigjmp_buf* t_recover = nullptr;
volatile sig_atomic_t g_previous_handler_ran = 0;

void test_handler(int, siginfo_t*, void*) {
  g_previous_handler_ran = g_previous_handler_ran + 1;
  if (t_recover) siglongjmp(*t_recover, 1);
  _exit(3);
}

__attribute__((no_sanitize("undefined"))) int read_null() { return *g_null; }

// Reads through null where the test's handler can recover.
bool fault_recovered_here() {
  sigjmp_buf recover;
  t_recover = &recover;
  bool recovered = sigsetjmp(recover, 1) != 0;
  if (!recovered) (void)read_null();
  t_recover = nullptr;
  return recovered;
}

void* fault_elsewhere(void* recovered) {
  *static_cast<bool*>(recovered) = fault_recovered_here();
  return nullptr;
}

// Faults on its first and third command, runs normally on its second.
class faulting_task : public Archi_frame::Archi_task {
 public:
  explicit faulting_task(real_fault how) : how_(how) {}

  __attribute__((no_sanitize("undefined"))) bool on_menu_command(
      Archi_frame::Archi_menu_event&) override {
    Archi_frame::Archi_undo_guard undo("Faulting Step");
    if (++runs_ % 2 == 1) {
      // The faulting instructions sit in this frame, beside the guard that must close the step.
      switch (how_) {
        case real_fault::integer_divide:
          result_ = 100 / g_zero;
          break;
        case real_fault::null_read:
          result_ = *g_null;
          break;
        case real_fault::illegal_instruction:
          illegal_instruction();
          break;
        case real_fault::float_divide: {
          feenableexcept(FE_DIVBYZERO);
          real_result_ = 1.0 / g_zero_real;
          break;
        }
        case real_fault::stack_overflow:
          result_ = descend(0);
          break;
        case real_fault::on_another_thread: {
          pthread_t other;
          bool recovered = false;
          pthread_create(&other, nullptr, &fault_elsewhere, &recovered);
          pthread_join(other, nullptr);
          result_ = recovered ? 1 : 0;
          break;
        }
      }
    }
    undo.close();
    return true;
  }
  std::string name() const override { return "Faulting Probe"; }
  int result() const { return result_; }

 private:
  real_fault how_;
  int runs_ = 0;
  volatile int result_ = 0;
  volatile double real_result_ = 0.0;
};

class real_faults_base : public testkit::hostsim_fixture {
 public:
  // One command: its answer, the details shown ("" for none) and its undo lines.
  struct outcome {
    std::optional<int32_t> answer;
    std::string details;
    std::vector<std::string> undo;
  };
  outcome command() {
    const std::size_t from = host().transcript().size();
    const std::size_t dialogs = hostsim::dg::closed().size();
    outcome o;
    o.answer = host().menu_command(32500, 4);
    o.details = hostsim::dg::closed().size() > dialogs ? shown_details() : "";
    o.undo = lines(host(), {"undo"}, from);
    return o;
  }

 protected:
  void install(real_fault how) {
    connect_forwarders();
    task_ = new faulting_task(how);
    testkit::list_linked_task(task_);
    ASSERT_EQ(host_install_menu_handler(32500, &menu_command_handler), 0);
  }
  void TearDown() override {
    fedisableexcept(FE_ALL_EXCEPT);
    testkit::drop_linked_task(task_);
    testkit::hostsim_fixture::TearDown();
  }

  faulting_task* task_ = nullptr;
};

const std::vector<std::string> step_closed = {"undo: open: Faulting Step",
                                              "undo: close: Faulting Step"};
const std::string overflow_text = "A stack overflow error has occurred in the Faulting Probe tool.";

// Runs body(arg) on a thread of its own with a stack of that many bytes, as a host's thread;
// false when the thread cannot be made.
bool on_host_thread(std::size_t stack, void* arg, void* (*body)(void*)) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stack);
  pthread_t thread;
  const bool made = pthread_create(&thread, &attr, body, arg) == 0;
  if (made) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return made;
}

struct fault_case {
  const char* label;
  real_fault how;
  std::string details;
};
void PrintTo(const fault_case& c, std::ostream* out) { *out << c.label; }

class real_faults : public real_faults_base, public ::testing::WithParamInterface<fault_case> {};

TEST_P(real_faults, end_in_the_dialog_and_the_next_commands_run) {
  const auto& c = GetParam();
  install(c.how);
  g_frames_entered = g_frames_left = 0;

  outcome first = command();
  EXPECT_EQ(first.answer, 0);
  EXPECT_EQ(first.details, c.details);
  EXPECT_EQ(first.undo, step_closed);
  EXPECT_FALSE(host().undo_step_open());
  EXPECT_EQ(g_frames_left, g_frames_entered) << "every frame of the fault unwound";
  EXPECT_EQ(fegetexcept(), 0) << "the thread's floating-point state is back";

  outcome second = command();
  EXPECT_EQ(second.answer, 0);
  EXPECT_EQ(second.details, "") << "the next command runs normally";
  EXPECT_EQ(second.undo, step_closed);

  // The same fault again is caught again: the alternate stack and the stack's reserve are back.
  outcome third = command();
  EXPECT_EQ(third.details, c.details);
  EXPECT_EQ(third.undo, step_closed);
}

INSTANTIATE_TEST_SUITE_P(
    cases, real_faults,
    ::testing::Values(
        fault_case{"integer_divide_by_zero", real_fault::integer_divide,
                   "An integer divide by zero error has occurred in the Faulting Probe tool."},
        fault_case{"null_pointer_read", real_fault::null_read,
                   "An access violation error has occurred in the Faulting Probe tool."},
        fault_case{"illegal_instruction", real_fault::illegal_instruction,
                   "An illegal instruction error has occurred in the Faulting Probe tool."},
        fault_case{"float_divide_by_zero", real_fault::float_divide,
                   "A float divide by zero error has occurred in the Faulting Probe tool."},
        fault_case{"stack_overflow", real_fault::stack_overflow, overflow_text}),
    [](const auto& info) { return std::string(info.param.label); });

// The host's thread need not be the process's first: there the stack ends at a fixed guard, and
// the reserve is a stretch of the thread's own stack.
TEST_F(real_faults_base, a_stack_overflow_on_a_thread_of_the_host_s_own) {
  install(real_fault::stack_overflow);
  struct run {
    real_faults_base* test;
    outcome results[3];
    volatile char lowest_byte = 0;
  } r{this, {}, 0};
  ASSERT_TRUE(on_host_thread(8 << 20, &r, [](void* p) -> void* {
    auto* r = static_cast<run*>(p);
    for (auto& o : r->results) o = r->test->command();
    // The whole stack is the thread's again: its lowest byte can be read.
    pthread_attr_t own;
    void* low = nullptr;
    std::size_t size = 0;
    pthread_getattr_np(pthread_self(), &own);
    pthread_attr_getstack(&own, &low, &size);
    pthread_attr_destroy(&own);
    r->lowest_byte = *static_cast<volatile char*>(low);
    return nullptr;
  }));
  EXPECT_EQ(r.results[0].answer, 0);
  EXPECT_EQ(r.results[0].details, overflow_text);
  EXPECT_EQ(r.results[1].details, "");
  EXPECT_EQ(r.results[2].details, overflow_text);
  for (const auto& o : r.results) EXPECT_EQ(o.undo, step_closed);
}

// Wherever the stack's end falls in a frame, the overflow is caught: in the frame's body, at the
// call that makes it, or among the pushes of its prologue, which no unwinding entry covers. Each
// run starts the descent 16 bytes lower than the last, over a frame's length.
TEST_F(real_faults_base, a_stack_overflow_is_caught_wherever_the_stack_ends_in_a_frame) {
  install(real_fault::stack_overflow);
  struct run {
    real_faults_base* test;
    std::size_t lower;
    outcome results[2];
  };
  std::size_t frame = 16;
  for (std::size_t lower = 0; lower < frame; lower += 16) {
    g_frames_entered = g_frames_left = 0;
    run r{this, lower, {}};
    // Room for the stack's reserve and little more.
    ASSERT_TRUE(on_host_thread(5 << 18, &r, [](void* p) -> void* {
      auto* r = static_cast<run*>(p);
      auto* room = static_cast<volatile char*>(__builtin_alloca(r->lower + 1));
      room[0] = 0;
      for (auto& o : r->results) o = r->test->command();
      return room[0] == 0 ? nullptr : p;
    }));
    EXPECT_EQ(r.results[0].details, overflow_text) << "descent " << lower << " bytes lower";
    EXPECT_EQ(r.results[0].undo, step_closed) << "descent " << lower << " bytes lower";
    EXPECT_EQ(g_frames_left, g_frames_entered) << "descent " << lower << " bytes lower";
    EXPECT_EQ(r.results[1].details, "") << "descent " << lower << " bytes lower";
    if (lower == 0) {
      frame = g_pad_at[0] - g_pad_at[1];
      ASSERT_TRUE(frame >= 16 && frame <= 4096) << frame;
    }
  }
}

// A fault of another thread while the command runs, and one of the host's thread after it, go to
// the handler that was there before; once the callback is over that handler is in place again.
TEST_F(real_faults_base, faults_outside_the_guard_stay_the_host_s) {
  struct sigaction mine {
  }, before{}, now{};
  mine.sa_sigaction = &test_handler;
  mine.sa_flags = SA_SIGINFO;
  sigemptyset(&mine.sa_mask);
  ASSERT_EQ(sigaction(SIGSEGV, &mine, &before), 0);
  stack_t alternate_before{}, alternate_now{};
  sigaltstack(nullptr, &alternate_before);

  install(real_fault::on_another_thread);
  outcome o = command();
  EXPECT_EQ(o.details, "");
  EXPECT_EQ(o.undo, step_closed);
  EXPECT_EQ(task_->result(), 1) << "the other thread's fault reached the test's handler";
  EXPECT_EQ(g_previous_handler_ran, 1);

  sigaction(SIGSEGV, nullptr, &now);
  EXPECT_EQ(now.sa_sigaction, &test_handler);
  sigaltstack(nullptr, &alternate_now);
  EXPECT_EQ(alternate_now.ss_sp, alternate_before.ss_sp);
  EXPECT_EQ(alternate_now.ss_flags, alternate_before.ss_flags);

  EXPECT_TRUE(fault_recovered_here()) << "the host's own fault after the callback";
  EXPECT_EQ(g_previous_handler_ran, 2);
  sigaction(SIGSEGV, &before, nullptr);
}

}  // namespace
