// Arrays whose memory outlives one operation. A large operation's arrays would go back to the
// system when it ends and fault in again, page by page, in the next; the operations' indexes take
// their arrays from here and hand them back, emptied, for the next one.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace hostsim::polygon2d {

template <class T>
class scratch {
 public:
  scratch() : v_(take()) {}
  ~scratch() { give(std::move(v_)); }
  scratch(const scratch& o) : v_(take()) { v_ = o.v_; }
  scratch(scratch&& o) noexcept : v_(std::move(o.v_)) {}
  scratch& operator=(const scratch& o) {
    v_ = o.v_;
    return *this;
  }
  scratch& operator=(scratch&& o) noexcept {
    std::swap(v_, o.v_);
    return *this;
  }
  std::vector<T>& operator*() { return v_; }
  const std::vector<T>& operator*() const { return v_; }
  std::vector<T>* operator->() { return &v_; }
  const std::vector<T>* operator->() const { return &v_; }

 private:
  static constexpr std::size_t kept = 16;
  static std::vector<std::vector<T>>& spares() {
    thread_local std::vector<std::vector<T>> s;
    return s;
  }
  static std::vector<T> take() {
    auto& s = spares();
    // Room for every spare, so that handing one back never allocates.
    if (s.capacity() < kept) s.reserve(kept);
    if (s.empty()) return {};
    std::vector<T> v = std::move(s.back());
    s.pop_back();
    return v;
  }
  static void give(std::vector<T>&& v) noexcept {
    if (v.capacity() == 0) return;
    v.clear();
    auto& s = spares();
    if (s.size() < kept && s.capacity() > s.size()) s.push_back(std::move(v));
  }
  std::vector<T> v_;
};

}  // namespace hostsim::polygon2d
