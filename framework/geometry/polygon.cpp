/*
 * Creates, copies, edits and queries a closed contour together with the holes it owns. Holes are
 * polygons of the same class held by unique_ptr, so copies and boxes are made by calling the same
 * methods on them. Vertex edits go straight to contour_; index_ and measures_ are not dropped at
 * that point but checked against the contour's revision when next asked for. The copying methods
 * finish their copies before they wipe or replace anything, because the source may live inside the
 * polygon being written.
 */
#include "framework/geometry/polygon.h"

#include <algorithm>
#include <utility>

#include "framework/base/exception.h"
#include "framework/geometry/contour_measures.h"
#include "framework/geometry/contour_run.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

Archi_polygon::Archi_polygon(bool is_hole, uint32_t room)
    : is_hole_(is_hole), contour_(room, true) {}

Archi_polygon::Archi_polygon(const Archi_polygon& other) : contour_(5, true) { assign(other); }

// reach_ and reach_revision_ are not taken over: they start at their defaults, so the first
// contains_point here goes through index() and fills them.
Archi_polygon::Archi_polygon(Archi_polygon&& other) noexcept
    : is_hole_(other.is_hole_),
      orientation_(other.orientation_),
      contour_(std::move(other.contour_)),
      holes_(std::move(other.holes_)),
      index_(std::move(other.index_)),
      measures_(std::move(other.measures_)) {
  // The source must remain a usable polygon after the move: no holes, a contour marked closed and
  // an undetermined orientation. Its is-hole flag stays as it was.
  other.holes_.clear();
  other.contour_.set_closed(true);
  other.orientation_ = 0;
}

Archi_polygon& Archi_polygon::operator=(Archi_polygon&& other) noexcept {
  // Without this test a self-move would reach the clean-up of other below and delete the polygon's
  // own holes.
  if (this == &other) return *this;
  is_hole_ = other.is_hole_;
  orientation_ = other.orientation_;
  contour_ = std::move(other.contour_);
  holes_ = std::move(other.holes_);
  index_ = std::move(other.index_);
  measures_ = std::move(other.measures_);
  other.holes_.clear();
  other.contour_.set_closed(true);
  other.orientation_ = 0;
  return *this;
}

Archi_polygon::Archi_polygon(Archi_path&& contour, bool is_hole)
    : is_hole_(is_hole), contour_(std::move(contour)) {
  // The path may arrive open, while the edge numbering and the area rely on a closed contour, so
  // the flag is set whatever the source had.
  contour_.set_closed(true);
}

Archi_polygon::Archi_polygon(const Archi_path& contour, bool is_hole)
    : is_hole_(is_hole), contour_(contour) {
  contour_.set_closed(true);
}

// A box from (0,0) to (4,3) gives (0,0), (4,0), (4,3), (0,3), which is counterclockwise with y up.
// orientation_ is nevertheless left at 0 and worked out when asked for.
Archi_polygon::Archi_polygon(const Archi_rect& box, bool is_hole)
    : is_hole_(is_hole), contour_(5, true) {
  Archi_point first = box.min_corner();
  Archi_point second = box.max_corner();
  contour_.add_point(first, -1, true);
  contour_.add_point(Archi_point(second.x(), first.y(), 0.0), -1, true);
  contour_.add_point(second, -1, true);
  contour_.add_point(Archi_point(first.x(), second.y(), 0.0), -1, true);
}

Archi_polygon::~Archi_polygon() { clear(); }

void Archi_polygon::assign(const Archi_polygon& other) {
  // Copy first: other may be one of this polygon's own holes.
  Archi_path contour = other.contour_;
  std::vector<std::unique_ptr<Archi_polygon>> holes;
  holes.reserve(other.holes_.size());
  // Each hole goes through the copy constructor and so through assign again. If a copy throws
  // here, this polygon has not been touched yet.
  for (const auto& h : other.holes_) holes.push_back(std::make_unique<Archi_polygon>(*h));
  bool is_hole = other.is_hole_;
  uint32_t orientation = other.orientation_;
  // Holding both shared pointers in locals keeps the index and the measures alive when clear()
  // destroys a hole that is other itself.
  std::shared_ptr<const contour_index> index = other.index_;
  std::shared_ptr<contour_measures> measures = other.measures_;
  clear();
  contour_ = std::move(contour);
  contour_.set_closed(true);
  holes_ = std::move(holes);
  // The flag and the code are written after clear(), which would otherwise reset the code to 0.
  is_hole_ = is_hole;
  orientation_ = orientation;
  index_ = std::move(index);
  measures_ = std::move(measures);
}

Archi_polygon& Archi_polygon::operator=(const Archi_polygon& other) {
  if (this != &other) assign(other);
  return *this;
}

void Archi_polygon::copy_holes(const Archi_polygon& other) {
  if (this == &other) return;
  std::vector<std::unique_ptr<Archi_polygon>> holes;
  holes.reserve(other.holes_.size());
  for (const auto& h : other.holes_) holes.push_back(std::make_unique<Archi_polygon>(*h));
  // The old holes are destroyed here, after the new set is complete, so other may be one of them.
  holes_ = std::move(holes);
}

Archi_polygon& Archi_polygon::set_contour(const Archi_path& contour) {
  // contour may be a reference to this polygon's own contour_, as contour() hands out; clear()
  // would empty it before it was read.
  Archi_path copy = contour;
  clear();
  contour_ = copy;
  contour_.set_closed(true);
  return *this;
}

void Archi_polygon::clear() {
  holes_.clear();
  contour_.clear();
  contour_.set_closed(true);
  orientation_ = 0;
}

int32_t Archi_polygon::edge_count(bool with_holes) const {
  int32_t count = contour_.edge_count();
  if (with_holes)
    for (const auto& h : holes_) count += h->contour_.edge_count();
  return count;
}

int32_t Archi_polygon::arc_count() const {
  int32_t count = contour_.arc_count();
  for (const auto& h : holes_) count += h->arc_count();
  return count;
}

// With an outer contour of 4 points and holes of 3 and 5, k = 2 reads holes_[1] and gives 5,
// all_contours gives 12, and k = 3 gives 0.
int32_t Archi_polygon::vertex_count(uint32_t k) const {
  if (is_hole_) return contour_.point_count();
  if (k == 0) return contour_.point_count();
  if (k == all_contours) {
    int32_t total = contour_.point_count();
    for (auto it = holes_.rbegin(); it != holes_.rend(); ++it)
      total += (*it)->contour_.point_count();
    return total;
  }
  if (k <= holes_.size()) return holes_[k - 1]->contour_.point_count();
  return 0;
}

Archi_arc_edge Archi_polygon::get_edge(int32_t i, bool through_holes) const {
  int32_t outer = contour_.edge_count();
  if (!through_holes || i < outer) return contour_.get_edge(i);
  // From here i counts from the first hole's first edge. With 4 outer edges and holes of 3 and 5
  // edges, i = 8 becomes 4, passes the first hole as 1, and names edge 1 of the second hole. A
  // number past the last edge falls out of the loop and gives a default edge.
  i -= outer;
  for (const auto& h : holes_) {
    int32_t n = h->contour_.edge_count();
    if (i < n) return h->contour_.get_edge(i);
    i -= n;
  }
  return {};
}

Archi_polygon& Archi_polygon::get_hole(int32_t k) {
  if (k < 1 || k > hole_count()) throw Archi_except_badindex("Polygon");
  return *holes_[k - 1];
}

const Archi_polygon& Archi_polygon::get_hole(int32_t k) const {
  if (k < 1 || k > hole_count()) throw Archi_except_badindex("Polygon");
  return *holes_[k - 1];
}

Archi_path Archi_polygon::sub_path(int32_t i, int32_t j) const {
  return contour_.sub_path(contour_.vertex_index(i), contour_.vertex_index(j));
}

// Walks the same numbering as get_edge with through_holes: for 4 outer edges and holes of 3 and 5,
// edge 8 answers 2. A number beyond the last edge answers 0, just like an outer edge, so a caller
// that needs to tell them apart must compare with edge_count(true) first.
int32_t Archi_polygon::contour_of_edge(int32_t i) const {
  int32_t outer = contour_.edge_count();
  if (i < outer) return 0;
  i -= outer;
  for (size_t k = 0; k < holes_.size(); ++k) {
    int32_t n = holes_[k]->contour_.edge_count();
    if (n > i) return static_cast<int32_t>(k + 1);
    i -= n;
  }
  return 0;
}

// The slow path of measures(). An object held by this polygon alone is updated in place; a shared
// one must not be, since the copies holding it would see their figures change, so a new one is
// made with the old, possibly null, as its starting point. Do not keep the returned reference
// across a change of the contour.
const contour_measures& Archi_polygon::new_measures(bool for_area) const {
  if (measures_ && measures_.use_count() == 1)
    measures_->update(contour_, for_area);
  else
    measures_ = std::make_shared<contour_measures>(contour_, measures_.get(), for_area);
  return *measures_;
}

Archi_rect Archi_polygon::bounding_box() const {
  if (contour_.point_count() < 2) return {};
  box_run box;
  // The edges with a sweep from the measured contour, asked for at the first of them.
  const contour_measures::arc* arc = nullptr;
  run_contour(
      contour_,
      [&](const double*& low, const double*& high) {
        // The pointer simply steps by one at each call, so boxed_arcs() has to list its arcs in
        // the order in which run_contour asks for them.
        arc = arc ? arc + 1 : measures().boxed_arcs().data();
        low = arc->low;
        high = arc->high;
      },
      box);
  // The holes' boxes go in after, as Archi_rect's include takes them in: the box is in order.
  for (const auto& h : holes_) {
    Archi_rect hole = h->bounding_box();
    Archi_point low = hole.min_corner(), high = hole.max_corner();
    box.take(low.x(), low.y(), low.z());
    box.take(high.x(), high.y(), high.z());
  }
  return {{box.x.lo, box.y.lo, box.z.lo}, {box.x.hi, box.y.hi, box.z.hi}};
}

void Archi_polygon::height_range(double& low, double& high) const {
  // Both outputs are set before the early return, so a contour of fewer than two points yields 0
  // and 0, whatever its holes hold.
  low = high = 0.0;
  if (contour_.point_count() < 2) return;
  const contour_measures& m = measures();
  // Must stay in step with bounding_box: the outer contour first, then each hole's low and high.
  axis_run y{m.low_y(), m.high_y()};
  for (const auto& h : holes_) {
    double hole_low, hole_high;
    h->height_range(hole_low, hole_high);
    y.take(hole_low);
    y.take(hole_high);
  }
  low = y.lo;
  high = y.hi;
}

int32_t Archi_polygon::find_vertex(const Archi_point& p) const { return contour_.find_point(p); }

int32_t Archi_polygon::find_path_point(const Archi_path_point& pp) const {
  for (int32_t i = 0; i < contour_.point_count(); ++i)
    if (*contour_[i] == pp) return i;
  return -1;
}

// Searches the outer contour alone, so the result is an index for get_edge without through_holes,
// and an edge of a hole gives -1.
int32_t Archi_polygon::find_edge(const Archi_arc_edge& e) const {
  for (int32_t i = 0; i < contour_.edge_count(); ++i)
    if (contour_.get_edge(i) == e) return i;
  return -1;
}

int32_t Archi_polygon::find_segment(const Archi_segment& s) const {
  for (int32_t i = 0; i < contour_.edge_count(); ++i)
    if (contour_.get_segment(i) == s) return i;
  return -1;
}

int32_t Archi_polygon::nearest_vertex(const Archi_point& p) const {
  int32_t best = 0;
  double best_distance = 0.0;
  for (int32_t i = 0; i < contour_.point_count(); ++i) {
    double d = contour_[i]->distance_2d(p);
    if (i == 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

int32_t Archi_polygon::nearest_vertex_3d(const Archi_point& p) const {
  // The -1 serves twice: as the answer for no vertices, and in the loop as the sign that no
  // distance has been taken yet.
  int32_t best = -1;
  double best_distance = 0.0;
  for (int32_t i = 0; i < contour_.point_count(); ++i) {
    double d = contour_[i]->distance(p);
    if (best < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

// Compares vertices only; a curved edge bulging above them is not seen here. Of equal heights the
// first wins: heights 1, 5, 5, 2 give 1. An empty contour also gives 0, so the result is no proof
// that a vertex exists.
int32_t Archi_polygon::top_vertex_index() const {
  if (contour_.point_count() < 2) return 0;
  int32_t best = 0;
  for (int32_t i = 1; i < contour_.point_count(); ++i)
    if (contour_[i]->y() > contour_[best]->y()) best = i;
  return best;
}

bool Archi_polygon::add_vertex(const Archi_point& p, int32_t index, bool unique) {
  return contour_.add_point(p, index, unique);
}

bool Archi_polygon::add_path_point(const Archi_path_point& pp, int32_t index, bool unique) {
  return contour_.add_path_point(pp, index, unique);
}

bool Archi_polygon::add_vertices(const std::vector<Archi_point>& points, int32_t index,
                                 bool unique) {
  // Stepping the index with j keeps the points in their given order: three points at index 2 are
  // asked for at 2, 3 and 4. Inserting them all at 2 would reverse them.
  for (size_t j = 0; j < points.size(); ++j)
    contour_.add_point(points[j], index == -1 ? -1 : index + static_cast<int32_t>(j), unique);
  return true;
}

void Archi_polygon::remove_vertex(int32_t i) {
  // The index is not cyclic here, unlike in get_vertex: -1 removes nothing rather than the last
  // vertex.
  if (i >= 0 && i < contour_.point_count()) contour_.remove_points(i, 1);
}

void Archi_polygon::add_hole(std::unique_ptr<Archi_polygon>&& hole) {
  // A polygon placed among its own holes would own itself and be deleted through its own
  // destructor. On this return the caller's pointer has not been moved from.
  if (is_hole_ || !hole || hole.get() == this) return;
  hole->is_hole_ = true;
  hole->orientation_ = 0;
  holes_.push_back(std::move(hole));
}

void Archi_polygon::remove_hole(int32_t k) {
  // Later holes move down by one: after hole 1 of 3 goes, the old 2 and 3 answer to 1 and 2, so
  // remove several from the highest number down. References to the remaining holes stay valid, as
  // the vector holds pointers.
  if (k >= 1 && k <= hole_count()) holes_.erase(holes_.begin() + (k - 1));
}

}  // namespace Archi_frame
