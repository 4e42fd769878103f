#pragma once
// Archi_path: an owned, ordered list of path points and a closed flag. Edge i runs from
// point i to point i + 1 with point i's sweep; a closed path also runs from its last
// point back to the first. Vertex indices are read cyclically.

#include <cstdint>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/path_point_store.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

class Archi_corner;
class Archi_implicit_line;
class Archi_matrix;

class Archi_path {
 public:
  explicit Archi_path(uint32_t capacity = 5);
  Archi_path(uint32_t capacity, bool closed);
  Archi_path(const Archi_path& other);
  // Takes the other's points; the other is left empty and open.
  Archi_path(Archi_path&& other) noexcept;
  // One path point per element (angle 0, tag 0).
  Archi_path(const std::vector<Archi_point>& points, bool closed);
  // From points the caller keeps.
  Archi_path(const std::vector<const Archi_point*>& points, bool closed);
  // Copies of path points the caller keeps, angles and tags kept.
  Archi_path(const std::vector<const Archi_path_point*>& points, bool closed);
  virtual ~Archi_path();

  Archi_path& operator=(const Archi_path& other);
  Archi_path& operator=(Archi_path&& other) noexcept;

  int32_t point_count() const { return static_cast<int32_t>(points_.size()); }
  // 0 below 2 points, n when closed, n - 1 when open.
  int32_t edge_count() const {
    const int32_t n = point_count();
    return n < 2 ? 0 : closed_ ? n : n - 1;
  }
  bool is_closed() const { return closed_; }
  void set_closed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    touch();
  }

  // A number that changes with every change of the path and travels with its copies: equal
  // revisions mean equal content, so what is worked out from a path (a polygon's containment
  // index) can be kept until the path changes. A point handed out for writing by operator[]
  // counts as a change when it is handed out: write through it at once, not after queries.
  uint64_t revision() const { return revision_; }
  // Whether every change since revision `since` (one this path had) is a point of [lo, hi]
  // handed out by operator[]: only those points can differ from the path at `since`. False
  // when that is not known.
  bool handed_out_since(uint64_t since, int32_t& lo, int32_t& hi) const {
    if (handout_base_ == 0 || !(since == handout_base_ || since >= handout_first_)) return false;
    lo = handout_lo_;
    hi = handout_hi_;
    return true;
  }
  // Point i, 0 <= i < point_count, without the cyclic reading.
  const Archi_path_point& point(int32_t i) const { return *points_[static_cast<size_t>(i)]; }

  // Cyclic index; throws Archi_except_badindex on an empty path.
  int32_t vertex_index(int32_t i) const {
    // Most indices are in range already: no division for them.
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(point_count())) return i;
    return wrapped_index(i);
  }
  // Owned by the path; valid until the point is removed. Cyclic index; throws
  // Archi_except_badindex on an empty path.
  Archi_path_point* operator[](int32_t i) {
    const int32_t k = vertex_index(i);
    hand_out(k);
    return points_[static_cast<size_t>(k)];
  }
  const Archi_path_point* operator[](int32_t i) const {
    return points_[static_cast<size_t>(vertex_index(i))];
  }
  // The default edge below 2 points. An open path reduces i modulo n - 1.
  Archi_arc_edge get_edge(int32_t i) const;
  Archi_segment get_segment(int32_t i) const;
  // First point equal at 6 digits (all three coordinates), or -1.
  int32_t find_point(const Archi_point& p) const;
  // The same on x and y only.
  int32_t find_point_2d(const Archi_point& p) const;

  // index -1 appends; 0 .. n inserts before that point (any other index appends).
  // With unique, a point equal in position (6 digits) to one already held is refused.
  bool add_point(const Archi_point& p, int32_t index = -1, bool unique = false);
  bool add_path_point(const Archi_path_point& pp, int32_t index = -1, bool unique = false);
  // Up to count points from i on, never past the end.
  void remove_points(int32_t i, int32_t count);
  // Removes, in one pass, every point whose flag is 0 (one flag per point, in order).
  void keep_flagged(const std::vector<char>& keep);
  // Destroys every point and opens the path.
  void clear();
  // Room for n points in all without growing the list or the store.
  void reserve(size_t n);
  // Point j of the result is the point that stood at the cyclic index j + k.
  void rotate_start(int32_t k);
  // Reverses the order so that every edge keeps its shape (sweeps moved and negated).
  void reverse();
  void round(uint32_t digits);
  void flatten();

  // Open copy of points i .. j read cyclically; empty unless both lie in 0 .. n - 1.
  Archi_path sub_path(int32_t i, int32_t j) const;
  Archi_path tail(int32_t i) const;
  // Appends copies of other's points, dropping this path's last point when it repeats
  // other's first. The closed flag stays.
  Archi_path& operator+=(const Archi_path& other);
  Archi_path operator+(const Archi_path& other) const;
  Archi_path& operator+=(const Archi_point& v);
  Archi_path& operator-=(const Archi_point& v);
  Archi_path& operator*=(const Archi_matrix& m);
  Archi_path operator+(const Archi_point& v) const;
  Archi_path operator-(const Archi_point& v) const;
  Archi_path operator*(const Archi_matrix& m) const;
  // A copy turned counterclockwise by a about centre.
  Archi_path rotated(const Archi_point& centre, double a) const;

  // Same path points in the same cyclic order; a different start counts only when one
  // of the paths is closed. Paths walked the other way differ.
  bool operator==(const Archi_path& other) const;

  // Measures.
  Archi_rect bounding_box() const;
  double length() const;
  // Points whose sweep is not 0 at 6 digits, the last point of an open path included.
  int32_t arc_count() const;
  // First of the longest chords.
  Archi_segment longest_segment() const;
  // By arc length, the first of the longest edges; otherwise the longest chord as a
  // straight edge.
  Archi_arc_edge longest_edge(bool by_arc_length) const;

  // Queries.
  // Edge i - 1 as entry and edge i as exit. Throws Archi_except_badindex below 2 points
  // and at the end vertices of an open path.
  Archi_corner get_corner(int32_t i) const;
  // Of the first edge whose circular segment holds p; Archi_except_geo when none does.
  Archi_point normal_vector(const Archi_point& p) const;
  Archi_point tangent_vector(const Archi_point& p) const;
  bool segment_contains(const Archi_point& p) const;
  bool contains(const Archi_point& p) const;
  bool edge_contains(const Archi_point& p, int32_t i) const;
  // Whether p lies strictly on the right of chord i.
  bool on_normal_side(const Archi_point& p, int32_t i) const;
  // The opening between the two edges at vertex i that holds the direction toward p.
  double opening_angle(const Archi_point& p, int32_t i) const;
  bool in_convex_opening(const Archi_point& p, int32_t i) const;
  bool in_reflex_opening(const Archi_point& p, int32_t i) const;
  // 1 turning left at vertex i, 2 turning right, 0 straight on or at an end.
  int32_t turn_at(int32_t i) const;

  bool intersects(const Archi_arc_edge& e) const;
  void intersections(const Archi_arc_edge& e, std::vector<Archi_point>& points) const;
  void intersections(const Archi_implicit_line& line, std::vector<Archi_point>& points) const;

  // Whether other, passing this path's vertex i at its own vertex j, only touches here.
  bool touches_at(const Archi_path& other, int32_t j, int32_t i) const;
  // A vertex shared with other, scanning once around from offset; with crossing_only
  // only one where the paths cross. -1 when none.
  int32_t find_shared_vertex(const Archi_path& other, int32_t offset, bool crossing_only) const;
  // This path with its edges split where the edges of other meet them.
  Archi_path split_at_crossings(const Archi_path& other) const;

 private:
  static uint64_t next_revision() { return ++last_revision_; }
  void touch() {
    revision_ = next_revision();
    handout_base_ = 0;
  }
  // A new revision for point k handed out, the run of hand-outs kept or begun.
  void hand_out(int32_t k) {
    if (handout_base_ == 0) {
      handout_base_ = revision_;
      revision_ = next_revision();
      handout_first_ = revision_;
      handout_lo_ = handout_hi_ = k;
      return;
    }
    revision_ = next_revision();
    handout_lo_ = k < handout_lo_ ? k : handout_lo_;
    handout_hi_ = k > handout_hi_ ? k : handout_hi_;
  }
  // The revision the path held when contents were taken from another (a copy, a move) carries
  // no run.
  void forget_hand_outs() { handout_base_ = 0; }
  // vertex_index of an index out of range.
  int32_t wrapped_index(int32_t i) const;
  // Appends copies of the points from first to last.
  template <class It>
  void append_copies(It first, It last);

  static inline uint64_t last_revision_ = 0;

  // The points in order, each made in store_ and owned by the path.
  std::vector<Archi_path_point*> points_;
  bool closed_ = false;
  uint64_t revision_ = next_revision();
  // The run of hand-outs since the last other change: the revision before its first hand-out
  // (0: no run), the revision that hand-out gave, and the points handed out. A revision in
  // between that the path had is one of the run's own: every revision is new when given, and a
  // path taking another's revision ends its run.
  uint64_t handout_base_ = 0, handout_first_ = 0;
  int32_t handout_lo_ = 0, handout_hi_ = 0;
  path_point_store store_;
};

}  // namespace Archi_frame
