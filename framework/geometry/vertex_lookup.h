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
  // Room for n points in all without growing.
  void reserve(size_t n);
  // Holds nothing again, keeping its room: a lookup used for one path after another.
  void clear();

  // The two paths' points matched in plan both ways, each path numbered from its point `first` on
  // (cyclically): a_in_b[i], the lowest index of b's points at a's point i, or -1; b_in_a the
  // same the other way. One table of b's points answers both.
  static void match(const Archi_path& a, int32_t a_first, const Archi_path& b, int32_t b_first,
                    std::vector<int32_t>& a_in_b, std::vector<int32_t>& b_in_a);

 private:
  struct key {
    double x, y, z;
  };
  // A key as held: x and y, with z in a list of its own that a plan lookup leaves empty.
  struct spot {
    double x, y;
  };
  // A slot names an entry and keeps bits of its key's hash that the slot's place does not, so
  // that a probe rarely reads a key it does not want; eight bytes a slot keep the table small.
  struct slot {
    uint32_t tag;
    int32_t entry;  // -1 for an empty slot
  };
  key key_of(const Archi_point& p) const;
  key held(size_t entry) const {
    return {spots_[entry].x, spots_[entry].y, plan_ ? 0.0 : heights_[entry]};
  }
  bool holds_at(size_t entry, const key& k) const {
    return spots_[entry].x == k.x && spots_[entry].y == k.y && (plan_ || heights_[entry] == k.z);
  }
  static uint64_t hash(const key& k);
  static uint32_t tag_of(uint64_t h) { return static_cast<uint32_t>(h >> 32); }
  // The slot holding k (of hash h), or the empty one where it would go.
  size_t place(const key& k, uint64_t h) const;
  // insert and find by entry: the entry holding p's key (made for it when new), or -1.
  int32_t insert_entry(const Archi_point& p, int32_t index);
  int32_t find_entry(const Archi_point& p) const;
  void grow();
  void rehash(size_t size);

  bool plan_;
  std::vector<slot> slots_;  // open addressing, a power of two in size
  // Per entry, in the order held: its key and the lowest index held at it.
  std::vector<spot> spots_;
  std::vector<double> heights_;
  std::vector<int32_t> indices_;
};

}  // namespace Archi_frame
