#pragma once
// Archi_poly_merge: the union of two overlapping outlines by the framework's own geometry.
// Both outlines are made straight (arcs become chords), every crossing point is inserted
// into both as a vertex on the 10^-5 grid, and the union is traced along one outline,
// switching to the other at each vertex where they cross; stretches the trace leaves out
// may close holes between the two. poly_merge_sort orders the crossing points of one edge.

#include <cstdint>
#include <vector>

#include "framework/geometry/path.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame {

// Orders points by increasing plan distance from a reference point.
class poly_merge_sort {
 public:
  explicit poly_merge_sort(const Archi_point& reference) : reference_(reference) {}
  poly_merge_sort(const poly_merge_sort&) = default;
  virtual ~poly_merge_sort();
  // True when b lies farther from the reference than a.
  bool operator()(const Archi_point& a, const Archi_point& b) const;

 private:
  Archi_point reference_;
};

class Archi_poly_merge {
 public:
  enum class pass { outer, hole };

  Archi_poly_merge();
  virtual ~Archi_poly_merge();

  // The union of a and b into result, holes included. False, with result untouched, when
  // either is empty, when they only touch or lie apart, or when no vertex of either lies
  // outside the other; false also when the traced outline keeps fewer than 3 vertices,
  // and result then holds it.
  bool merge(Archi_polygon a, Archi_polygon b, Archi_polygon& result);
  // Unites the list pair by pair; true when one polygon is left, which is then result.
  bool merge_all(std::vector<Archi_polygon> list, Archi_polygon& result);

  // The steps of a merge.
  // a becomes a straight outline without holes holding b's crossings as vertices.
  void insert_crossings(Archi_polygon& a, const Archi_polygon& b);
  // Makes the vertex of p furthest left (then lowest) of those outside q p's vertex 0.
  bool start_outside(Archi_polygon& p, Archi_polygon q);
  bool trace(Archi_polygon a, Archi_polygon b);
  void trace_outline(const Archi_path& p, const Archi_path& q, pass kind);
  void trace_loop(Archi_path& p, const Archi_path& q, Archi_path& acc, int32_t& stop);
  void trace_hole(Archi_path s, const Archi_path& q);
  bool result(Archi_polygon& result);

  const Archi_polygon& outline() const { return outline_; }
  const std::vector<Archi_polygon>& holes() const { return holes_; }

 private:
  Archi_polygon outline_;
  std::vector<Archi_polygon> holes_;
  std::vector<Archi_point> pending_;  // starts of hole walks still to be made
  bool searching_ = false;            // the list of hole walks is being worked off
  Archi_path side_;                   // the whole outline the outer trace walks along
  std::vector<Archi_point> walked_;   // where walks already set off along side_
};

}  // namespace Archi_frame
