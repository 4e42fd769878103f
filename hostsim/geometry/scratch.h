// Arrays whose memory outlives one operation. A large operation's arrays would go back to the
// system when it ends and fault in again, page by page, in the next; the operations' indexes take
// their arrays from here and hand them back, emptied, for the next one.
#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace hostsim::polygon2d {

// The spare arrays of one element type, on each thread.
template <class T>
class spares {
 public:
  // The spare that holds n with the least room to spare, taken; an empty array when none does.
  static std::vector<T> take(std::size_t n) {
    auto& s = all();
    std::size_t best = s.size();
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i].capacity() >= n && (best == s.size() || s[i].capacity() < s[best].capacity()))
        best = i;
    if (best == s.size()) return {};
    std::vector<T> v = std::move(s[best]);
    s.erase(s.begin() + std::ptrdiff_t(best));
    return v;
  }
  // Kept, emptied, unless the spares are full, when it replaces a smaller one.
  static void give(std::vector<T>&& v) noexcept {
    if (v.capacity() == 0) return;
    v.clear();
    auto& s = all();
    if (s.size() < kept) {
      s.push_back(std::move(v));
      return;
    }
    std::size_t smallest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      if (s[i].capacity() < s[smallest].capacity()) smallest = i;
    if (s[smallest].capacity() < v.capacity()) std::swap(s[smallest], v);
  }
  // Room for n in v, its elements kept: a spare that holds n if there is one.
  static void grow(std::vector<T>& v, std::size_t n) {
    if (v.capacity() >= n) return;
    std::vector<T> w = take(n);
    if (w.capacity() < n) w.reserve(n);
    w.insert(w.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    std::swap(v, w);
    give(std::move(w));
  }

 private:
  static constexpr std::size_t kept = 16;
  static std::vector<std::vector<T>>& all() {
    // Room for every spare, so that handing one back never allocates.
    thread_local std::vector<std::vector<T>> s = [] {
      std::vector<std::vector<T>> v;
      v.reserve(kept);
      return v;
    }();
    return s;
  }
};

template <class T>
class scratch {
 public:
  scratch() = default;
  ~scratch() { spares<T>::give(std::move(v_)); }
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
    spares<T>::grow(v_, n);
    return v_;
  }

 private:
  std::vector<T> v_;
};

}  // namespace hostsim::polygon2d
