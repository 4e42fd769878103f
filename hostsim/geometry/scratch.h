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
  scratch() = default;
  ~scratch() { give(std::move(v_)); }
  scratch(const scratch& o) : v_(o.v_) {}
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

  // The array with room for n, emptied: a spare that holds n if there is one.
  std::vector<T>& room(std::size_t n) {
    v_.clear();
    if (v_.capacity() >= n) return v_;
    auto& s = spares();
    std::size_t best = s.size();
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i].capacity() >= n && (best == s.size() || s[i].capacity() < s[best].capacity()))
        best = i;
    if (best < s.size()) {
      std::swap(v_, s[best]);
      if (s[best].capacity() == 0) s.erase(s.begin() + std::ptrdiff_t(best));
    } else {
      v_.reserve(n);
    }
    return v_;
  }

 private:
  static constexpr std::size_t kept = 16;
  static std::vector<std::vector<T>>& spares() {
    thread_local std::vector<std::vector<T>> s = [] {
      std::vector<std::vector<T>> v;
      v.reserve(kept);
      return v;
    }();
    return s;
  }
  // Kept unless the spares are full, when it replaces a smaller one.
  static void give(std::vector<T>&& v) noexcept {
    if (v.capacity() == 0) return;
    v.clear();
    auto& s = spares();
    if (s.size() < kept) {
      s.push_back(std::move(v));
      return;
    }
    std::size_t smallest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      if (s[i].capacity() < s[smallest].capacity()) smallest = i;
    if (s[smallest].capacity() < v.capacity()) std::swap(s[smallest], v);
  }
  std::vector<T> v_;
};

}  // namespace hostsim::polygon2d
