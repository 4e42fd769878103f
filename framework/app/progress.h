// The host's process window: a title, a bar that runs through phases, a phase text and a way for
// the user to cancel. Every call goes to the host as it comes; the record checks no order.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_progress : public host::host_allocated {
 public:
  Archi_progress() : unwinding_(std::uncaught_exceptions()) {}
  // Calls the host only while an exception unwinds: then it closes a window still open when the
  // owner asked for it, through the path that cannot throw. On the normal path the owner closes.
  ~Archi_progress();
  Archi_progress(const Archi_progress&) = delete;
  Archi_progress& operator=(const Archi_progress&) = delete;

  // Opens the window; empties the phase prefix.
  void open(std::string title, int16_t phase_count);
  // The window counts as closed even when the host's close fails.
  void close();
  // Starts a phase; its text is shown after the prefix.
  void set_phase(std::string text, int32_t maximum);
  // Advances the bar by the value.
  void set_value(int32_t value);
  // True exactly when the user has cancelled.
  bool cancelled();
  // The prefix is the text and one space, or nothing for an empty text.
  void set_prefix(std::string text);

  bool is_open() const { return open_; }
  const std::string& prefix() const { return prefix_; }
  bool close_on_destruction() const { return close_on_destruction_; }
  void set_close_on_destruction(bool on) { close_on_destruction_ = on; }

 private:
  std::string prefix_;
  bool open_ = false;
  bool close_on_destruction_ = false;
  int unwinding_;  // exceptions under way when the record was made
};

}  // namespace Archi_frame
