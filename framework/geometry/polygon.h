#pragma once
// Archi_polygon: a closed outer contour of straight and curved edges plus owned holes,
// each a polygon of its own marked as a hole. A hole holds no holes. Hole numbers are
// 1-based; the through-holes edge numbering counts the outer edges first, then each
// hole's in order. The orientation code (0 undetermined, 1 clockwise with y up, 2
// counterclockwise) is a cache.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/contour_measures.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/segment.h"

struct Polygon2DData;

namespace Archi_frame {

class contour_index;
class Archi_implicit_line;
class Archi_matrix;
class Archi_poly_collection;

class Archi_polygon {
 public:
  // Selects every contour in vertex_count.
  static constexpr uint32_t all_contours = 0xFFFFFFFFu;

  explicit Archi_polygon(bool is_hole = false, uint32_t room = 5);
  Archi_polygon(const Archi_polygon& other);
  // Takes the other's contour and holes; the other is left an empty polygon.
  Archi_polygon(Archi_polygon&& other) noexcept;
  // A copy of the path, closed.
  explicit Archi_polygon(const Archi_path& contour, bool is_hole = false);
  explicit Archi_polygon(Archi_path&& contour, bool is_hole = false);
  // The box's corners in order, each added only once (a degenerate box gives fewer).
  explicit Archi_polygon(const Archi_rect& box, bool is_hole = false);
  // From the host's polygon record: its contour 1 as the outer contour, every further
  // contour a hole (polygon_host.h).
  explicit Archi_polygon(const Polygon2DData& data);
  virtual ~Archi_polygon();

  // Deep copy of contour and holes, then the is-hole flag and the orientation code.
  void assign(const Archi_polygon& other);
  Archi_polygon& operator=(const Archi_polygon& other);
  Archi_polygon& operator=(Archi_polygon&& other) noexcept;
  void copy_holes(const Archi_polygon& other);
  Archi_polygon& set_contour(const Archi_path& contour);
  // Deletes holes and vertices and resets the orientation code; the is-hole flag stays.
  void clear();

  bool is_hole() const { return is_hole_; }
  int32_t hole_count() const { return static_cast<int32_t>(holes_.size()); }
  int32_t edge_count(bool with_holes = false) const;
  int32_t arc_count() const;
  // k = 0 the outer contour, 1 .. hole count that hole, all_contours the total, any
  // other k 0. A hole always answers its own count.
  int32_t vertex_count(uint32_t k = 0) const;
  bool not_empty() const { return contour_.point_count() > 0; }

  // Cyclic access to the outer contour; throws Archi_except_badindex when it is empty.
  Archi_path_point& get_vertex(int32_t i) { return *contour_[i]; }
  const Archi_path_point& get_vertex(int32_t i) const { return *contour_[i]; }
  int32_t vertex_index(int32_t i) const { return contour_.vertex_index(i); }
  Archi_arc_edge get_edge(int32_t i, bool through_holes = false) const;
  Archi_segment get_segment(int32_t i) const { return contour_.get_segment(i); }
  // Throws Archi_except_badindex ("Polygon") outside 1 .. hole count.
  Archi_polygon& get_hole(int32_t k);
  const Archi_polygon& get_hole(int32_t k) const;
  Archi_path get_contour() const { return contour_; }
  const Archi_path& contour() const { return contour_; }
  Archi_path sub_path(int32_t i, int32_t j) const;
  Archi_arc_edge longest_edge() const { return contour_.longest_edge(true); }
  int32_t contour_of_edge(int32_t i) const;
  Archi_rect bounding_box() const;

  int32_t find_vertex(const Archi_point& p) const;
  int32_t find_path_point(const Archi_path_point& pp) const;
  int32_t find_edge(const Archi_arc_edge& e) const;
  int32_t find_segment(const Archi_segment& s) const;
  // Plan distance; 0 for an empty contour. The first of equally near vertices wins.
  int32_t nearest_vertex(const Archi_point& p) const;
  // 3D distance; -1 for an empty contour.
  int32_t nearest_vertex_3d(const Archi_point& p) const;
  int32_t top_vertex_index() const;

  bool add_vertex(const Archi_point& p, int32_t index = -1, bool unique = false);
  bool add_point(const Archi_point& p, int32_t index = -1, bool unique = false) {
    return add_vertex(p, index, unique);
  }
  bool add_path_point(const Archi_path_point& pp, int32_t index = -1, bool unique = false);
  bool add_vertices(const std::vector<Archi_point>& points, int32_t index = -1,
                    bool unique = false);
  void remove_vertex(int32_t i);
  // Adopts the polygon as a hole, marking it and resetting its code. A hole takes no
  // holes: then nothing happens and the caller keeps the polygon.
  void add_hole(std::unique_ptr<Archi_polygon>&& hole);
  void remove_hole(int32_t k);

  // Orientation and measures.
  // The topmost point of the outer contour, whether it is a vertex, and the index of
  // that vertex or of the curved edge that holds it; false without edges.
  bool find_top(Archi_point& top, bool& at_vertex, int32_t& index) const;
  // Computed afresh: 1 clockwise, 2 counterclockwise, 0 without edges. Throws Bad_line
  // when an edge at the topmost vertex has zero length.
  uint32_t orientation() const {
    // Mostly kept with the measures of the contour as it stands: answered here.
    if (contour_.point_count() >= 2) {
      const contour_measures& m = measures();
      if (m.orientation() < 3) return m.orientation();
    }
    return measured_orientation();
  }
  // From the chords at the topmost vertex only.
  uint32_t vertex_orientation() const;
  // Hole k's code for 1 <= k <= hole count, else this polygon's, computed and stored
  // when none is stored yet.
  uint32_t get_orientation(int32_t k = 0) const;
  // Reverses the outer contour when it runs the other way; stores the wanted code.
  void set_orientation(uint32_t wanted);
  // The enclosed area of the outer contour, curved edges included; -1 takes the holes
  // off.
  double area(int32_t contour = 0) const {
    // Mostly asked again of a contour without holes whose sum is kept: answered here.
    double sum = 0.0;
    if (holes_.empty() && contour_.point_count() >= 2 && measures(true).kept_sum(sum))
      return std::fabs(sum);
    return measured_area(contour);
  }
  // 0 the outer contour, 1 .. hole count a hole, -1 all of them.
  double perimeter(int32_t contour = 0) const;
  // The inside angle at outer vertex i for side 1, its complement otherwise.
  double vertex_angle(int32_t i, uint32_t side) const;
  // Unit plan normal of outer edge i: toward the inside for side 1, outside otherwise.
  Archi_point edge_normal(int32_t i, uint32_t side) const;
  Archi_point edge_normal(int32_t i, uint32_t side, const Archi_point& p) const;
  // Displacement of outer vertex i when both its edges move by d inward (side 1) or
  // outward.
  Archi_point mitre_vector(int32_t i, uint32_t side, double d) const;
  // Same outer vertices in the same cyclic order once brought to one sense; holes are
  // not compared.
  bool operator==(const Archi_polygon& other) const;

  // Transformations and clean-up. Moves keep the orientation code; a matrix clears it.
  Archi_polygon& operator+=(const Archi_point& v);
  Archi_polygon& operator-=(const Archi_point& v);
  Archi_polygon& operator*=(const Archi_matrix& m);
  Archi_polygon operator+(const Archi_point& v) const;
  Archi_polygon operator-(const Archi_point& v) const;
  Archi_polygon operator*(const Archi_matrix& m) const;
  // A copy turned counterclockwise by a about centre.
  Archi_polygon rotated(const Archi_point& centre, double a) const;
  void round(uint32_t digits);
  void flatten();
  void set_z(double z);
  void rotate_start(int32_t k);
  // Removes outer vertices between two straight edges whose chords are parallel,
  // spikes that double back included.
  void remove_collinear();
  // Removes the start of every outer edge shorter than 10^-digits.
  void remove_short_edges(uint32_t digits);

  // Containment and crossings.
  // Inside or on the outer contour; with holes, also neither inside nor on a hole.
  bool contains_point(const Archi_point& p) const {
    // Beyond the box of every outer edge's reach, once the index of this revision is made (and
    // its orientation did not fail), a point is outside: answered here, without a call.
    if (reach_revision_ == contour_.revision() &&
        !(p.x() >= reach_[0] && p.x() <= reach_[2] && p.y() >= reach_[1] && p.y() <= reach_[3]))
      return false;
    return contains_point_indexed(p);
  }
  bool contains_point(const Archi_point& p, bool with_holes) const;
  bool inside_nested(const Archi_point& p, bool invert) const;
  // The decision on the straight chords alone.
  bool contains_by_chords(const Archi_point& p) const;
  // 0 on an outer edge, 1 inside, 2 outside.
  uint32_t position_of(const Archi_point& p, bool with_holes) const;
  bool on_contour(const Archi_point& p) const;
  // Every outer vertex of other inside or on this outer contour.
  bool contains(const Archi_polygon& other) const;
  bool contains_any(const Archi_polygon& other) const;
  // The edge starts inside or on the polygon and leaves it nowhere.
  bool contains_edge(const Archi_arc_edge& e) const;
  // Appends crossing points not yet in the list (6 digits); the list is not emptied.
  void crossings(const Archi_segment& s, bool with_holes, std::vector<Archi_point>& points) const;
  void crossings(const Archi_arc_edge& e, bool with_holes, std::vector<Archi_point>& points) const;
  void crossings(const Archi_implicit_line& line, bool with_holes,
                 std::vector<Archi_point>& points) const;
  void shared_edges(const Archi_polygon& other, std::vector<Archi_segment>& segments) const;
  void parallel_edges(const Archi_point& direction, std::vector<Archi_segment>& segments,
                      bool with_holes) const;
  // A copy of the outer contour with a vertex at every crossing with the cutter's outer
  // edges.
  Archi_polygon split_at_crossings(const Archi_polygon& cutter) const;
  // Whether other reaches into this polygon's inside.
  bool intrudes(const Archi_polygon& other) const;
  // Flattened copies, either intruding into the other.
  static bool overlaps(const Archi_polygon& a, const Archi_polygon& b);

  // Host polygon operations (polygon_host.h). Every one converts its inputs afresh and
  // releases the converted records before it answers.
  // A fresh record of the outer contour and the holes, oriented by the host; the caller
  // releases it with FreePolygon2DData.
  Polygon2DData to_polygon_data() const;
  // The record's index of the start vertex of edge i in the through-holes numbering.
  int32_t host_vertex_index(int32_t i) const;
  // The union; false, with out as it was, when the host gives no polygon.
  bool unify(Archi_polygon other, Archi_polygon& out) const;
  // The outer contour grown by d (shrunk for negative d); true when out has a vertex.
  bool resize_contour(double d, Archi_polygon& out) const;
  // Shrunk by d and grown back: narrow parts go.
  bool shrink_and_regrow(double d, Archi_polygon& out) const;
  // Outer edge i moved outward by d; true when out has a vertex.
  bool offset_edge(int32_t i, double d, Archi_polygon& out) const;
  // The pieces in common with other, or of this polygon outside other, replacing out's;
  // true when there is at least one.
  bool intersect(Archi_polygon other, Archi_poly_collection& out) const;
  bool subtract(Archi_polygon other, Archi_poly_collection& out) const;
  // Without full: whether the outer contour has a vertex. With full: whether the outer
  // contour crosses neither itself nor a hole, and no two holes overlap.
  bool is_valid(bool full) const;

  // The point tests' index of the outer contour, made when first asked and again after the
  // contour changes (contour_index.h).
  const contour_index& index() const;

 private:
  // contains_point through the index.
  bool contains_point_indexed(const Archi_point& p) const;
  // The lower and upper height of bounding_box, the same to the bit, without the other axes.
  void height_range(double& low, double& high) const;
  // What the measures take from the outer contour, worked out once per revision of it
  // (contour_measures.h); at least two points. for_area: the area asks, and its sum is worked
  // out with the rest where it can be.
  // A hand-out of one point left as it was keeps them, checked here without a call; one moved
  // within the range takes one call.
  const contour_measures& measures(bool for_area = false) const {
    contour_measures* m = measures_.get();
    if (m && (m->revision() == contour_.revision() ||
              (measures_.use_count() == 1 && m->stand_after_hand_out(contour_, for_area))))
      return *m;
    return new_measures(for_area);
  }
  const contour_measures& new_measures(bool for_area) const;
  // orientation and area once the kept answer is not at hand.
  uint32_t measured_orientation() const;
  double measured_area(int32_t contour) const;
  // orientation without the kept code.
  uint32_t computed_orientation() const;

  bool is_hole_ = false;
  // A cache of the outer contour's sense, filled by const queries too.
  mutable uint32_t orientation_ = 0;
  Archi_path contour_;
  std::vector<std::unique_ptr<Archi_polygon>> holes_;
  // Shared by copies: it describes the contour's content, and a copy's contour has the same.
  mutable std::shared_ptr<const contour_index> index_;
  // The index's box (x0, y0, x1, y1) and the contour revision it is of; 0, never a revision, while
  // there is none or the orientation fails.
  mutable double reach_[4] = {0, 0, 0, 0};
  mutable uint64_t reach_revision_ = 0;
  // Shared by copies, as the index is; brought up to a new revision in place while not shared.
  mutable std::shared_ptr<contour_measures> measures_;
};

}  // namespace Archi_frame
