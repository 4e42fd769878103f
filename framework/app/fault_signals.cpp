#include "framework/app/fault_signals.h"

#include <fenv.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ucontext.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "framework/app/fault.h"

// The unwinder's own lookup of the frame description that covers an address; it gives the
// function's start too.
extern "C" {
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);
}

namespace Archi_frame {
namespace {

constexpr int fault_signals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};
constexpr std::size_t signal_count = sizeof fault_signals / sizeof fault_signals[0];

constexpr uint32_t stack_overflow_code = 0xC00000FD;
constexpr std::size_t alternate_stack_size = 256 * 1024;
// The stack the unwinding of an overflow may use beyond the stack's end: the cleanups of the
// deepest frames run, and the unwinder resumes from there.
constexpr std::size_t overflow_room = 256 * 1024;
// Accesses this far below the stack's end count as an overflow too: a large frame may jump the
// last page. The kernel keeps a wider gap free below a stack.
constexpr std::size_t below_stack = 1024 * 1024;

// A fault the translator does not know goes on as a value of no exception class, as an
// untranslated structured exception would.
struct untranslated_fault {
  uint32_t code;
};

struct thread_faults {
  int depth = 0;
  bool stack_known = false;
  bool main_thread = false;
  uintptr_t stack_low = 0;  // the lowest usable address of the thread's stack
  // Threads other than the main one: the lowest stretch of the stack is kept inaccessible while
  // a scope lives, so an overflow leaves that much room when it is opened. The main thread's
  // stack grows on demand up to its limit instead; its room is a raised limit.
  bool zone_armed = false;
  bool room_borrowed = false;
  rlim_t limit_before = 0;
  bool fault_seen = false;
  void* alternate_stack = nullptr;
  stack_t previous_alternate{};
  fenv_t fp_state{};
};

// Read from the signal handler: the initial-exec model never allocates on access.
constinit thread_local thread_faults t_faults __attribute__((tls_model("initial-exec")));

std::mutex g_install;
int g_live_scopes = 0;  // outermost scopes of all threads
struct sigaction g_previous[signal_count];

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

uintptr_t page_up(uintptr_t a) {
  uintptr_t p = page_size();
  return (a + p - 1) / p * p;
}

void learn_stack(thread_faults& t) {
  if (t.stack_known) return;
  t.stack_known = true;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* low = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attr, &low, &size) == 0 && low)
    t.stack_low = page_up(reinterpret_cast<uintptr_t>(low));
  pthread_attr_destroy(&attr);
  t.main_thread = gettid() == getpid();
}

bool is_overflow(const thread_faults& t, const void* address) {
  if (!t.stack_low) return false;
  auto a = reinterpret_cast<uintptr_t>(address);
  uintptr_t top = t.stack_low + (t.main_thread ? page_size() : overflow_room);
  return a < top && a + below_stack >= t.stack_low;
}

void arm_zone(thread_faults& t) {
  if (t.main_thread || !t.stack_low) return;
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (here < t.stack_low + 4 * overflow_room) return;  // too little stack for a reserve
  t.zone_armed = mprotect(reinterpret_cast<void*>(t.stack_low), overflow_room, PROT_NONE) == 0;
}

void disarm_zone(thread_faults& t) {
  if (!t.zone_armed) return;
  mprotect(reinterpret_cast<void*>(t.stack_low), overflow_room, PROT_READ | PROT_WRITE);
  t.zone_armed = false;
}

// Called from the handler: only system calls.
void borrow_room(thread_faults& t) {
  if (t.main_thread) {
    rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    if (!t.room_borrowed) t.limit_before = limit.rlim_cur;
    t.room_borrowed = true;
    rlim_t wanted = limit.rlim_cur + overflow_room;
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_STACK, &limit);
  } else if (t.zone_armed) {
    disarm_zone(t);
    t.room_borrowed = true;
  }
}

void give_back_room(thread_faults& t) {
  if (!t.room_borrowed) return;
  t.room_borrowed = false;
  if (t.main_thread) {
    rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) == 0) {
      limit.rlim_cur = t.limit_before;
      setrlimit(RLIMIT_STACK, &limit);
    }
    // The stack grew past its end while the overflow unwound. Only that growth can lie there
    // (nothing is mapped into the gap below a stack); without it the limit holds again.
    munmap(reinterpret_cast<void*>(t.stack_low - overflow_room), overflow_room);
  } else {
    arm_zone(t);
  }
}

void put_alternate_stack(thread_faults& t) {
  const std::size_t guard = page_size(), size = alternate_stack_size + guard;
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return;
  // A handler that overruns its stack faults on the guard instead of writing below it.
  mprotect(block, guard, PROT_NONE);
  stack_t s{};
  s.ss_sp = static_cast<char*>(block) + guard;
  s.ss_size = alternate_stack_size;
  if (sigaltstack(&s, &t.previous_alternate) != 0) {
    munmap(block, size);
    return;
  }
  t.alternate_stack = block;
}

void take_alternate_stack(thread_faults& t) {
  if (!t.alternate_stack) return;
  stack_t previous = t.previous_alternate;
  previous.ss_flags &= ~SS_ONSTACK;
  sigaltstack(&previous, nullptr);
  munmap(t.alternate_stack, alternate_stack_size + page_size());
  t.alternate_stack = nullptr;
}

#if defined(__x86_64__)
// The instructions a prologue starts with: endbr64, push of a register, mov %rsp,%rbp. Returns
// the instruction's length, 0 for any other.
std::size_t prologue_step(const unsigned char* p, bool& push, bool& pushes_rbp, bool& sets_rbp) {
  push = pushes_rbp = sets_rbp = false;
  if (p[0] == 0xF3 && p[1] == 0x0F && p[2] == 0x1E && p[3] == 0xFA) return 4;
  if (p[0] >= 0x50 && p[0] <= 0x57) {
    push = true;
    pushes_rbp = p[0] == 0x55;
    return 1;
  }
  if (p[0] == 0x41 && p[1] >= 0x50 && p[1] <= 0x57) return push = true, 2;
  if (p[0] == 0x48 && ((p[1] == 0x89 && p[2] == 0xE5) || (p[1] == 0x8B && p[2] == 0xEC)))
    return sets_rbp = true, 3;
  return 0;
}

// An overflow may fault on a push of a function's prologue. No call-site entry covers a
// prologue, so the C++ unwinder would end the process there; yet such a frame has saved
// registers and done nothing else. The fault is moved to the call that made the frame: the
// caller's state at its call instruction, the saved frame pointer put back.
void fault_at_the_call(void* context) {
  greg_t* r = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
  auto* ip = reinterpret_cast<const unsigned char*>(r[REG_RIP]);
  dwarf_eh_bases bases{};
  if (!_Unwind_Find_FDE(const_cast<unsigned char*>(ip), &bases) || !bases.func) return;
  std::size_t pushes = 0, rbp_slot = 0;
  bool rbp_pushed = false, rbp_set = false, push = false, pushes_rbp = false, sets_rbp = false;
  const auto* p = static_cast<const unsigned char*>(bases.func);
  while (p < ip) {
    std::size_t length = prologue_step(p, push, pushes_rbp, sets_rbp);
    if (length == 0 || (sets_rbp && !rbp_pushed)) return;
    if (pushes_rbp) rbp_pushed = true, rbp_slot = pushes;
    if (push) ++pushes;
    rbp_set = rbp_set || sets_rbp;
    p += length;
  }
  if (p != ip || prologue_step(ip, push, pushes_rbp, sets_rbp) == 0 || !push) return;
  const auto entry_sp = static_cast<uintptr_t>(r[REG_RSP]) + 8 * pushes;  // the return address
  if (rbp_set) r[REG_RBP] = *reinterpret_cast<const greg_t*>(entry_sp - 8 * (rbp_slot + 1));
  // Inside the call instruction: an unwinder takes a signal frame's address as it stands.
  r[REG_RIP] = *reinterpret_cast<const greg_t*>(entry_sp) - 1;
  r[REG_RSP] = static_cast<greg_t>(entry_sp + 8);
}
#else
void fault_at_the_call(void*) {}
#endif

std::size_t index_of(int signal) {
  for (std::size_t i = 0; i < signal_count; ++i)
    if (fault_signals[i] == signal) return i;
  return 0;
}

// Not ours: the handler that was there before, or the default action, which the faulting
// instruction meets again when it runs once more.
void pass_on(int signal, siginfo_t* info, void* context) {
  const struct sigaction& p = g_previous[index_of(signal)];
  if (p.sa_flags & SA_SIGINFO) {
    if (p.sa_sigaction) return p.sa_sigaction(signal, info, context);
  } else if (p.sa_handler != SIG_DFL && p.sa_handler != SIG_IGN) {
    return p.sa_handler(signal);
  }
  sigaction(signal, &p, nullptr);
  if (info->si_code <= 0) raise(signal);  // sent, not caused: send it again
}

void on_fault(int signal, siginfo_t* info, void* context) {
  thread_faults& t = t_faults;
  uint32_t code = 0;
  if (t.depth > 0 && info->si_code > 0) {
    bool overflow = signal == SIGSEGV && is_overflow(t, info->si_addr);
    code = fault_code_of_signal(signal, info->si_code, overflow);
  }
  if (code == 0) return pass_on(signal, info, context);
  t.fault_seen = true;
  if (code == stack_overflow_code) {
    borrow_room(t);
    fault_at_the_call(context);
  }
  if (fault_translator translate = installed_fault_translator()) translate(code, context);
  throw untranslated_fault{code};
}

void install_handlers() {
  struct sigaction ours {};
  ours.sa_sigaction = &on_fault;
  // Not deferred: the exception leaves the handler without returning, so the signal must not
  // stay blocked behind it.
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&ours.sa_mask);
  for (std::size_t i = 0; i < signal_count; ++i) sigaction(fault_signals[i], &ours, &g_previous[i]);
}

void restore_handlers() {
  for (std::size_t i = 0; i < signal_count; ++i)
    sigaction(fault_signals[i], &g_previous[i], nullptr);
}

}  // namespace

uint32_t fault_code_of_signal(int signal, int si_code, bool stack_overflow) {
  if (si_code <= 0) return 0;
  switch (signal) {
    case SIGSEGV:
      if (stack_overflow) return stack_overflow_code;
      return si_code == SEGV_BNDERR ? 0xC000008C : 0xC0000005;
    case SIGFPE:
      switch (si_code) {
        case FPE_INTDIV:  // also INT_MIN / -1: the processor does not tell them apart
          return 0xC0000094;
        case FPE_INTOVF:
          return 0xC0000095;
        case FPE_FLTDIV:
          return 0xC000008E;
        case FPE_FLTOVF:
          return 0xC0000091;
        case FPE_FLTUND:
          return 0xC0000093;
        case FPE_FLTRES:
          return 0xC000008F;
        case FPE_FLTSUB:
          return 0xC000008C;
        default:
          return 0xC0000090;
      }
    case SIGILL:
      return si_code == ILL_PRVOPC || si_code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGBUS:
      // A misaligned access, else a page that cannot be read in (a mapped file cut short).
      return si_code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    default:
      return 0;
  }
}

Archi_fault_scope::Archi_fault_scope() {
  thread_faults& t = t_faults;
  if (t.depth++ > 0) return;
  learn_stack(t);
  t.fault_seen = false;
  fegetenv(&t.fp_state);
  put_alternate_stack(t);
  arm_zone(t);
  std::lock_guard<std::mutex> lock(g_install);
  if (g_live_scopes++ == 0) install_handlers();
}

Archi_fault_scope::~Archi_fault_scope() {
  thread_faults& t = t_faults;
  if (--t.depth > 0) return;
  {
    std::lock_guard<std::mutex> lock(g_install);
    if (--g_live_scopes == 0) restore_handlers();
  }
  rearm();
  disarm_zone(t);
  take_alternate_stack(t);
}

void Archi_fault_scope::rearm() {
  thread_faults& t = t_faults;
  if (!t.fault_seen) return;
  t.fault_seen = false;
  give_back_room(t);
  fesetenv(&t.fp_state);
}

}  // namespace Archi_frame
