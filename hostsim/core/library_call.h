// The entry of every function of the host libraries: the call goes through the fault registry
// and into the call log, and the host is at work until the function returns, so that what it
// calls itself is its own. A processor fault is raised from the entry.
#pragma once
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>

#include "host/codes.h"
#include "hostsim/core/call_summary.h"
#include "hostsim/core/faults.h"

namespace hostsim {

// Raises a processor fault inside a library call (see Host::fault_in_call).
[[noreturn]] void library_processor_fault(uint32_t code, const char* call);
bool library_call_in_callback();

class library_call {
 public:
  // A call that can answer a failure: an error code or out of memory.
  template <class... A>
  explicit library_call(const char* name, const A&... args) {
    start(name, true, args...);
  }
  // A release or a function without an answer: only a processor fault can meet it.
  struct no_failure {};
  template <class... A>
  library_call(no_failure, const char* name, const A&... args) {
    start(name, false, args...);
  }
  ~library_call() = default;
  library_call(const library_call&) = delete;
  library_call& operator=(const library_call&) = delete;

  // A fault answered the call: the function answers its failure instead of working.
  bool failed() const { return fired_ != nullptr; }
  bool out_of_memory() const { return fired_ && fired_->kind == fault_answer::out_of_memory; }
  // The code of the failure: the fault's code, or the host's out-of-memory code.
  int32_t code() const {
    return !fired_ ? host::no_error : out_of_memory() ? host::err_memory_full : fired_->answer;
  }

 private:
  template <class... A>
  void start(const char* name, bool takes_failure, const A&... args) {
    assert(faults::is_library_call(name) && "a host library function host/lib does not declare");
    if (!faults::host_work::active()) {
      const std::string summary = faults::call_log_on() ? summarize<false>(args...) : std::string();
      fired_ = faults::enter(0, name, std::nullopt, summary, nullptr, library_call_in_callback(),
                             takes_failure)
                   .fired;
      if (fired_ && fired_->kind == fault_answer::processor_fault)
        library_processor_fault(uint32_t(fired_->answer), name);
    }
    work_.emplace();
  }

  const fault* fired_ = nullptr;
  std::optional<faults::host_work> work_;
};

}  // namespace hostsim
