// Processor faults as framework exceptions. The translator has the form of a structured-exception
// translator: it throws an Archi_exception naming the fault and the task last asked, or returns
// when it does not know the fault.
#pragma once
#include <cstdint>

namespace Archi_frame {

using fault_translator = void (*)(uint32_t code, void* context);

void translate_structured_exception(uint32_t code, void* context);

// Makes the translator the running thread's structured-exception translator (the host library's
// stand-in for the platform call); a simulated fault reaches it by calling the thread's
// translator from inside the running handler, a real one through the fault signal handlers
// (fault_signals.h). It stays installed after the callback returns.
void install_fault_translator();
fault_translator installed_fault_translator();

}  // namespace Archi_frame
