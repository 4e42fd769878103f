#pragma once
// vertex_lookup: the first vertex of a path at a point, as Archi_path::find_point (x, y and z)
// or find_point_2d (x and y) find it, without the scan. Both compare coordinates rounded to
// 6 digits, and equality of rounded values is an equivalence, so the rounded coordinates are a
// key; the lookup answers the lowest index with that key, as the scan from 0 does.

#include <cstdint>
#include <vector>

#include "framework/geometry/path.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

class vertex_lookup {
 public:
  // Empty; `plan` compares x and y only.
  explicit vertex_lookup(bool plan) : plan_(plan) {}
  // Of the path's points.
  vertex_lookup(const Archi_path& path, bool plan);

  // The lowest index held at p, or -1.
  int32_t find(const Archi_point& p) const;
  // Holds index at p unless a lower one is held there; false when p was held already.
  bool insert(const Archi_point& p, int32_t index);

 private:
  struct key {
    double x, y, z;
    bool operator==(const key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct slot {
    key k;
    int32_t index;  // -1 for an empty slot
  };
  key key_of(const Archi_point& p) const;
  static uint64_t hash(const key& k);
  // The slot holding k, or the empty one where it would go.
  size_t place(const key& k) const;
  void grow();

  bool plan_;
  size_t used_ = 0;
  std::vector<slot> slots_;  // open addressing, a power of two in size
};

}  // namespace Archi_frame
