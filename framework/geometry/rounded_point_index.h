#pragma once
// rounded_point_index: the points already taken into a contour, found by their coordinates
// rounded to 6 digits. Two points meet in it exactly when Archi_point::operator== holds, so
// asking it answers what a scan of the contour would, in constant time: readers that refuse
// duplicates while they build a contour stay linear.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/geometry/point.h"

namespace Archi_frame {

class rounded_point_index {
 public:
  explicit rounded_point_index(std::size_t expected = 0);

  // Whether a point equal to p at 6 digits (x, y and z) is held.
  bool contains(const Archi_point& p) const;
  // Holds p unless an equal point is held; true when p was new. A point with a NaN coordinate
  // equals nothing, itself included: it is always new and never held.
  bool insert(const Archi_point& p);
  void clear();
  std::size_t size() const { return size_; }

 private:
  struct key {
    double x, y, z;
    bool operator==(const key&) const = default;
  };
  struct slot {
    key k;
    bool used = false;
  };
  // The rounded key; false when a coordinate is NaN.
  static bool make_key(const Archi_point& p, key& k);
  static uint64_t hash(const key& k);
  // The slot holding k, or the empty slot where it would go.
  std::size_t find_slot(const key& k) const;
  void grow();

  std::vector<slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace Archi_frame
