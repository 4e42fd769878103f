// Runs a release when the scope ends, on every way out. The release may not throw: it is made of
// the releases of framework/base/host_release.h or calls made through host/quiet_call.h, so the
// destructor never lets the host's failure out.
#pragma once
#include <type_traits>
#include <utility>

namespace Archi_frame {

template <class F>
class scope_release {
  static_assert(std::is_nothrow_invocable_v<F&>, "a release that may throw cannot run here");

 public:
  explicit scope_release(F release) : release_(std::move(release)) {}
  ~scope_release() {
    if (armed_) release_();
  }
  scope_release(const scope_release&) = delete;
  scope_release& operator=(const scope_release&) = delete;

  // Runs the release now, once.
  void release_now() noexcept {
    if (armed_) release_();
    armed_ = false;
  }

 private:
  F release_;
  bool armed_ = true;
};

}  // namespace Archi_frame
