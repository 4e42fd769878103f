// The one owner of a temporary wall in the host. The owner deletes it explicitly; while an
// exception passes, the destructor deletes a wall still there itself and keeps that exception.
// A deletion the host refuses is asked once more: a temporary wall must not outlive its call.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>

#include "framework/construction/wall.h"
#include "host/quiet_call.h"

namespace Archi_frame {

// The layer the temporary walls are put on.
constexpr int16_t temporary_wall_layer = 1;

class temporary_wall {
 public:
  explicit temporary_wall(Archi_wall* wall) : wall_(wall), unwinding_(std::uncaught_exceptions()) {}
  ~temporary_wall() {
    if (!wall_ || std::uncaught_exceptions() <= unwinding_) return;
    // The failure already under way stays the one the caller hears of.
    host::call_quietly([this] { erase(); });
  }
  temporary_wall(const temporary_wall&) = delete;
  temporary_wall& operator=(const temporary_wall&) = delete;

  explicit operator bool() const { return wall_ != nullptr; }
  Archi_wall* operator->() const { return wall_.get(); }

  void erase() {
    if (wall_ && !wall_->erase()) wall_->erase();
  }

 private:
  std::unique_ptr<Archi_wall> wall_;
  int unwinding_;
};

}  // namespace Archi_frame
