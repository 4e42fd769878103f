// One host undoable operation: opened with a name, closed when the guard ends, whether by normal
// exit or while an exception passes. A step the host refused to open is not closed.
#pragma once
#include <string_view>

namespace Archi_frame {

class Archi_undo_guard {
 public:
  explicit Archi_undo_guard(std::string_view name);
  ~Archi_undo_guard();
  Archi_undo_guard(const Archi_undo_guard&) = delete;
  Archi_undo_guard& operator=(const Archi_undo_guard&) = delete;

  bool opened() const { return opened_; }

 private:
  bool opened_;
};

}  // namespace Archi_frame
