// Real processor faults of the add-on's own code as framework exceptions. Linux has no structured
// exceptions: while a scope lives on a thread, signal handlers for SIGFPE, SIGSEGV, SIGBUS and
// SIGILL (on an alternate stack of the scope's own, so a stack overflow is caught too) map the
// signal to the fault's Windows code and call the thread's installed fault translator, whose
// exception then unwinds the faulting frames (the add-on is built with -fnon-call-exceptions).
// Outside every scope of its thread a fault goes to the handler that was there before, so the
// host's own faults stay the host's. The handlers are in place only while some scope lives.
#pragma once
#include <cstdint>

namespace Archi_frame {

class Archi_fault_scope {
 public:
  // The outermost scope of a thread puts the handlers, the alternate stack and the stack's
  // overflow reserve in place; inner scopes only count.
  Archi_fault_scope();
  // The outermost scope gives back what it put in place.
  ~Archi_fault_scope();
  Archi_fault_scope(const Archi_fault_scope&) = delete;
  Archi_fault_scope& operator=(const Archi_fault_scope&) = delete;

  // Once a fault's exception has been caught: takes back the stack the unwinding of an overflow
  // borrowed, so the next overflow is caught as well, and brings back the floating-point state
  // the thread had when the scope began (a fault leaves the handler's). Does nothing when no
  // fault came.
  static void rearm();
};

// The Windows code of a signal, as the translator knows the faults: 0 for a signal that is no
// processor fault (one sent by a process, or not one of the four).
uint32_t fault_code_of_signal(int signal, int si_code, bool stack_overflow);

}  // namespace Archi_frame
