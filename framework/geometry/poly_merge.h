#pragma once
// Archi_poly_merge: the union of two overlapping outlines by the framework's own geometry.
// Each outline is split at every point where the other meets it (crossings, and the other's
// vertices that lie on it, so that stretches the two share have the same vertices in both),
// arcs staying arcs, and every vertex goes on the 10^-5 grid. The union's border is then made
// of the pieces of each outline that lie outside the other, and of the pieces the two share
// in the same sense; it is walked into loops, the outline and the holes the two enclose
// between them. poly_merge_sort orders the crossing points of one straight edge.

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
  Archi_poly_merge();
  virtual ~Archi_poly_merge();

  // The union of a and b into result, holes included. True when one holds the other (result
  // is that one, with its holes), or when their outlines overlap in area (result is the
  // outline of the union with the holes the two enclose). False, with result untouched, when
  // either is empty, when they lie apart or only touch (at points or along their borders),
  // or when the union's border cannot be walked; false also when the traced outline keeps
  // fewer than 3 vertices, and result then holds it.
  bool merge(Archi_polygon a, Archi_polygon b, Archi_polygon& result);
  // Unites the list pair by pair; true when one polygon is left, which is then result.
  bool merge_all(std::vector<Archi_polygon> list, Archi_polygon& result);

  // The steps of a merge.
  // a becomes its outline split wherever b's outline meets it, every vertex on the 10^-5
  // grid, arcs kept as arcs; its holes are dropped and its orientation code is 0.
  void insert_crossings(Archi_polygon& a, const Archi_polygon& b);
  // Makes the vertex of p furthest left (then lowest) of those outside q p's vertex 0.
  bool start_outside(Archi_polygon& p, Archi_polygon q);
  // Walks the border of the union of a and b, each holding the other's crossings, into the
  // outline and the holes. False when the outlines do not overlap in area, or when no outline
  // comes out of the walk.
  bool trace(Archi_polygon a, Archi_polygon b);
  bool result(Archi_polygon& result);

  const Archi_polygon& outline() const { return outline_; }
  const std::vector<Archi_polygon>& holes() const { return holes_; }

 private:
  // A piece of the border: which outline (0 the one the walk starts on, 1 the other) and the
  // index of the edge there.
  struct piece {
    int32_t side = -1;
    int32_t index = -1;
    bool operator==(const piece&) const = default;
  };

  // Which edges of the two outlines lie on the union's border, and whether the outlines
  // overlap in area.
  void classify();
  // The loop of the border from the first piece, kept as the outline when it runs clockwise
  // (both outlines do) and as a hole when it runs counterclockwise.
  void trace_outline(piece first);
  // One loop, from the first piece back to it; false when it does not close.
  bool trace_loop(piece first, Archi_path& acc);
  // The loops left once the outline is walked.
  void trace_hole();
  piece next_piece(const piece& in) const;
  // The vertex of p that start_outside makes vertex 0, or -1 when there is none. With `beyond`,
  // only vertices further out than it are tried, unless q's tests throw, where all are: -1 then
  // also when none of those is outside.
  static int32_t outside_start(const Archi_polygon& p, const Archi_polygon& q,
                               const Archi_point* beyond = nullptr);
  // Edge i of a traced outline, counted from the vertex its walk starts at.
  Archi_arc_edge edge_at(int32_t side, int32_t i) const {
    return sides_[side]->get_edge(i + first_[side]);
  }
  Archi_arc_edge edge_of(const piece& e) const { return edge_at(e.side, e.index); }

  Archi_polygon outline_;
  std::vector<Archi_polygon> holes_;
  // The two outlines being traced, each counted from the point of its own that is its vertex 0
  // (the first outline's start outside, read in place rather than from a turned copy), and per
  // edge whether it lies on the union's border and whether a walk has taken it.
  const Archi_path* sides_[2] = {nullptr, nullptr};
  int32_t first_[2] = {0, 0};
  std::vector<char> border_[2], walked_[2];
  // Per outline and vertex: the lowest index of the other outline's vertex at its place (x and
  // y at 6 digits), or -1; and the polygon whose index answers for its region.
  std::vector<int32_t> shared_[2];
  const Archi_polygon* regions_[2] = {nullptr, nullptr};
  bool overlap_ = false;
  bool outline_found_ = false;
};

}  // namespace Archi_frame
