/*
 * Turns a structured-exception code into an Archi_exception whose details name the fault and the
 * current task. install_fault_translator has to run on a thread before its faults are translated,
 * since the pointer is kept per thread; the signal handler fetches it through
 * installed_fault_translator and calls it.
 */
#include "framework/app/fault.h"

#include <string>

#include "framework/app/application.h"
#include "framework/base/exception.h"
#include "host/lib/windows.h"

namespace Archi_frame {
namespace {

// Per thread, as the platform keeps it; read from the fault signal handler, so the
// initial-exec model, which never allocates on access.
constinit thread_local fault_translator g_translator __attribute__((tls_model("initial-exec"))) =
    nullptr;

// Each text ends in "in the " because the caller appends the task name and " tool.".
const char* fault_text(uint32_t code) {
  switch (code) {
    case 0xC0000005:
      return "An access violation error has occurred in the ";
    case 0x80000001:
      return "A guard page error has occurred in the ";
    case 0x80000002:
      return "A data type misalignment error has occurred in the ";
    case 0xC0000008:
      return "An invalid handle error has occurred in the ";
    case 0xC000001D:
      return "An illegal instruction error has occurred in the ";
    case 0xC0000025:
      return "A noncontinuable error has occurred in the ";
    case 0xC0000026:
      return "A disposition error has occurred in the ";
    case 0xC000008C:
      return "An array bounds error has occurred in the ";
    case 0xC000008D:
      return "A float denormal operand error has occurred in the ";
    case 0xC000008E:
      return "A float divide by zero error has occurred in the ";
    case 0xC000008F:
      return "A float inexact result error has occurred in the ";
    case 0xC0000090:
      return "A float invalid operation error has occurred in the ";
    case 0xC0000091:
      return "A float overflow error has occurred in the ";
    case 0xC0000092:
      return "A float stach check error has occurred in the ";
    case 0xC0000093:
      return "A float underflow error has occurred in the ";
    case 0xC0000094:
      return "An integer divide by zero error has occurred in the ";
    case 0xC0000095:
      return "An integer overflow error has occurred in the ";
    case 0xC00000FD:
      return "A stack overflow error has occurred in the ";
    // Codes such as 0xC0000006 and 0xC0000096, which fault_code_of_signal can produce, end here;
    // the signal handler then throws untranslated_fault.
    default:
      return nullptr;
  }
}

}  // namespace

void translate_structured_exception(uint32_t code, void*) {
  const char* text = fault_text(code);
  if (!text) return;  // not ours: the fault goes on as it is
  // Code 0xC0000094 with a task named Wall gives "An integer divide by zero error has occurred in
  // the Wall tool." The cast keeps the bits, so the stored code is negative, here -1073741676.
  throw Archi_exception("An unexpected fault has occurred in the current tool.",
                        text + the_application().task_name() + " tool.",
                        static_cast<int32_t>(code));
}

void install_fault_translator() {
  g_translator = &translate_structured_exception;
  SetStructuredExceptionTranslator(&translate_structured_exception);
}
// Null on a thread that has not installed the translator.
fault_translator installed_fault_translator() { return g_translator; }

}  // namespace Archi_frame
