// One host undoable operation: opened with a name and closed by the owner's explicit close(),
// whose failure travels like any other. While an exception passes, the guard closes a step still
// open itself, and keeps that exception: a failing close is swallowed there. A step the host
// refused to open is never closed, and none is closed twice.
#pragma once
#include <string_view>

namespace Archi_frame {

class Archi_undo_guard {
 public:
  explicit Archi_undo_guard(std::string_view name);
  // Calls the host only while an exception unwinds.
  ~Archi_undo_guard();
  Archi_undo_guard(const Archi_undo_guard&) = delete;
  Archi_undo_guard& operator=(const Archi_undo_guard&) = delete;

  // Closes the step it opened: the host's refusal throws (Archi_exception), and the step counts
  // as closed either way.
  void close();
  bool opened() const { return opened_; }

 private:
  bool opened_;
  int unwinding_;  // exceptions under way when the guard began
};

// A command inside a host undoable operation of the name: the command runs also when the host
// refuses to open the step, and only a step that was opened is closed, after the command or while
// its failure passes.
template <class Command>
void run_in_undo_step(std::string_view name, Command&& command) {
  Archi_undo_guard undo(name);
  command();
  undo.close();
}

}  // namespace Archi_frame
