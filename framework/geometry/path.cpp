/*
 * Keeps an ordered list of outline points and edits, joins, moves and compares such lists. points_
 * holds pointers to points that store_ makes, so a point dropped from the list must also be ended,
 * through store_.destroy or path_point_store::end. The sweep of an edge is kept in the point where
 * the edge starts, which is why reordering or joining has to mind which point carries which angle.
 * Editing methods call touch() before they change anything, and the operators that return a new
 * path copy this one and apply the in-place form.
 */
#include "framework/geometry/path.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"

namespace Archi_frame {

Archi_path::Archi_path(uint32_t capacity) : store_(capacity) { points_.reserve(capacity); }

Archi_path::Archi_path(uint32_t capacity, bool closed) : closed_(closed), store_(capacity) {
  points_.reserve(capacity);
}

template <class It>
void Archi_path::append_copies(It first, It last) {
  const auto count = static_cast<size_t>(std::distance(first, last));
  // At least doubles the list when it must grow, so that repeated small appends do not reallocate
  // each time: 10 points in a full list plus 3 more reserve 20. With the room made beforehand, the
  // push_back calls below never reallocate.
  if (points_.capacity() - points_.size() < count)
    points_.reserve(std::max(points_.size() + count, 2 * points_.size()));
  store_.reserve(count);
  for (; first != last; ++first) points_.push_back(store_.make(Archi_path_point(**first)));
}

Archi_path::Archi_path(const Archi_path& other)
    : closed_(other.closed_), revision_(other.revision_) {
  append_copies(other.points_.begin(), other.points_.end());
}

// The list and the store move together because the list points at what the store made. The source
// is left empty and not closed.
Archi_path::Archi_path(Archi_path&& other) noexcept
    : points_(std::move(other.points_)),
      closed_(other.closed_),
      revision_(other.revision_),
      store_(std::move(other.store_)) {
  other.points_.clear();
  other.closed_ = false;
  other.touch();
}

Archi_path& Archi_path::operator=(Archi_path&& other) noexcept {
  if (this == &other) return *this;
  // The old points are ended while the list still names them; the next line overwrites those
  // pointers. Without the self test above, a path assigned to itself would lose its points here.
  for (Archi_path_point* p : points_) path_point_store::end(p);
  points_ = std::move(other.points_);
  store_ = std::move(other.store_);
  closed_ = other.closed_;
  revision_ = other.revision_;
  forget_hand_outs();
  other.points_.clear();
  other.closed_ = false;
  other.touch();
  return *this;
}

Archi_path::Archi_path(const std::vector<Archi_point>& points, bool closed) {
  points_.reserve(points.size());
  store_.reserve(points.size());
  for (const Archi_point& p : points) points_.push_back(store_.make(Archi_path_point(p)));
  closed_ = closed;
}

Archi_path::Archi_path(const std::vector<const Archi_point*>& points, bool closed) {
  append_copies(points.begin(), points.end());
  closed_ = closed;
}

Archi_path::Archi_path(const std::vector<const Archi_path_point*>& points, bool closed) {
  append_copies(points.begin(), points.end());
  closed_ = closed;
}

Archi_path::~Archi_path() { clear(); }

Archi_path& Archi_path::operator=(const Archi_path& other) {
  if (this == &other) return *this;
  // Clearing also sets closed_ to false, so the flag is copied afterwards. A self assignment would
  // empty its own source, hence the test before.
  clear();
  closed_ = other.closed_;
  append_copies(other.points_.begin(), other.points_.end());
  revision_ = other.revision_;
  forget_hand_outs();
  return *this;
}

int32_t Archi_path::wrapped_index(int32_t i) const {
  int32_t n = point_count();
  if (n == 0) throw Archi_except_badindex("Archi_path::vertex_index");
  // The remainder takes the sign of i, so -1 among 5 points gives -1 and is lifted to 4.
  int32_t k = i % n;
  return k < 0 ? k + n : k;
}

Archi_arc_edge Archi_path::get_edge(int32_t i) const {
  int32_t n = point_count();
  if (n < 2) return {};
  // An open path of n points has n - 1 edges and its index wraps at that count: with 4 points,
  // edge 3 is edge 0 and edge -1 is edge 2. A closed path has one more edge, from the last point
  // back to the first.
  if (!closed_) {
    i %= (n - 1);
    if (i < 0) i += n - 1;
  }
  const Archi_path_point& a = *(*this)[i];
  const Archi_path_point& b = *(*this)[i + 1];
  return Archi_arc_edge(a, b, a.angle());
}

Archi_segment Archi_path::get_segment(int32_t i) const {
  if (point_count() < 2) return {};
  Archi_arc_edge e = get_edge(i);
  return Archi_segment(e.start(), e.end());
}

int32_t Archi_path::find_point(const Archi_point& p) const {
  for (size_t i = 0; i < points_.size(); ++i)
    if (static_cast<const Archi_point&>(*points_[i]) == p) return static_cast<int32_t>(i);
  return -1;
}

int32_t Archi_path::find_point_2d(const Archi_point& p) const {
  for (size_t i = 0; i < points_.size(); ++i)
    if (points_[i]->equal_2d(p, 6)) return static_cast<int32_t>(i);
  return -1;
}

bool Archi_path::add_point(const Archi_point& p, int32_t index, bool unique) {
  return add_path_point(Archi_path_point(p), index, unique);
}

bool Archi_path::add_path_point(const Archi_path_point& pp, int32_t index, bool unique) {
  touch();
  if (unique) {
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
      if (static_cast<const Archi_point&>(**it) == static_cast<const Archi_point&>(pp))
        return false;
  }
  // Room first, growing as push_back does: a point made stays the path's even when the list
  // cannot grow.
  if (points_.size() == points_.capacity())
    points_.reserve(std::max<size_t>(8, 2 * points_.size()));
  Archi_path_point* copy = store_.make(pp);
  // An index outside 0 .. point_count() appends, so a negative one serves as "at the end".
  if (index < 0 || index > point_count())
    points_.push_back(copy);
  else
    points_.insert(points_.begin() + index, copy);
  return true;
}

void Archi_path::remove_points(int32_t i, int32_t count) {
  touch();
  // Each erase brings the next point to index i, so i stays put. Removal stops at the end of the
  // list without wrapping: from 5 points, i = 3 and count = 4 removes two.
  for (int32_t k = 0; k < count; ++k)
    if (i >= 0 && i < point_count()) {
      store_.destroy(points_[static_cast<size_t>(i)]);
      points_.erase(points_.begin() + i);
    }
}

// Packs the kept points toward the front in their order; out never passes i, so no unread pointer
// is overwritten. Points beyond the end of keep stay.
void Archi_path::keep_flagged(const std::vector<char>& keep) {
  touch();
  size_t out = 0;
  for (size_t i = 0; i < points_.size(); ++i)
    if (i >= keep.size() || keep[i])
      points_[out++] = points_[i];
    else
      store_.destroy(points_[i]);
  points_.resize(out);
}

void Archi_path::clear() {
  touch();
  for (Archi_path_point* p : points_) path_point_store::end(p);
  points_.clear();
  store_.reset();
  closed_ = false;
}

void Archi_path::reserve(size_t n) {
  if (n <= points_.size()) return;
  points_.reserve(n);
  // n is the total wanted, while the store needs room only for the points to come: 10 held and n =
  // 16 asks it for 6.
  store_.reserve(n - points_.size());
}

// Point k becomes the first and the cyclic order is unchanged, so every sweep stays with its own
// start point.
void Archi_path::rotate_start(int32_t k) {
  touch();
  if (points_.empty()) return;
  std::rotate(points_.begin(), points_.begin() + vertex_index(k), points_.end());
}

// An edge run backwards starts at its former end and sweeps the other way. Points A, B, C with
// sweeps s0, s1, s2 become C, B, A and need -s1, -s0, -s2: the edge C to B was B to C, which B
// carried as s1.
void Archi_path::reverse() {
  touch();
  std::reverse(points_.begin(), points_.end());
  size_t n = points_.size();
  if (n == 0) return;
  // Each sweep moves one place toward the front; the one at the front goes last.
  double first = points_[0]->angle();
  for (size_t j = 0; j + 1 < n; ++j) points_[j]->set_angle(points_[j + 1]->angle());
  points_[n - 1]->set_angle(first);
  for (auto& p : points_) p->set_angle(-p->angle());
}

void Archi_path::round(uint32_t digits) {
  touch();
  for (auto& p : points_) p->round(digits);
}

void Archi_path::flatten() {
  touch();
  for (auto& p : points_) p->z() = 0.0;
}

Archi_path Archi_path::sub_path(int32_t i, int32_t j) const {
  Archi_path result(5);
  int32_t n = point_count();
  if (i < 0 || i >= n || j < 0 || j >= n) return result;
  // A j before i runs on past the last point to the start: with 5 points, i = 3 and j = 1 becomes
  // 6, and points 3, 4, 0, 1 are copied.
  if (j < i) j += n;
  result.points_.reserve(static_cast<size_t>(j - i + 1));
  result.store_.reserve(static_cast<size_t>(j - i + 1));
  for (int32_t k = i; k <= j; ++k) result.points_.push_back(result.store_.make(*(*this)[k]));
  return result;
}

Archi_path Archi_path::tail(int32_t i) const {
  Archi_path result(5);
  int32_t n = point_count();
  if (i < 0 || i >= n) return result;
  result.append_copies(points_.begin() + i, points_.end());
  return result;
}

Archi_path& Archi_path::operator+=(const Archi_path& other) {
  // Appending a path to itself appends a copy of what it held before.
  if (this == &other) {
    // Without the copy, append_copies would read through iterators into the very list it is
    // growing, and a reallocation would invalidate them.
    Archi_path copy(other);
    return *this += copy;
  }
  touch();
  if (!points_.empty() && !other.points_.empty() &&
      static_cast<const Archi_point&>(*points_.back()) ==
          static_cast<const Archi_point&>(*other.points_.front())) {
    // A shared joint is kept once. This path's last point goes rather than the other's first,
    // because the latter carries the sweep of the edge that follows.
    store_.destroy(points_.back());
    points_.pop_back();
  }
  append_copies(other.points_.begin(), other.points_.end());
  return *this;
}

Archi_path Archi_path::operator+(const Archi_path& other) const {
  Archi_path result(*this);
  result += other;
  return result;
}

Archi_path& Archi_path::operator+=(const Archi_point& v) {
  touch();
  for (auto& p : points_) *p += v;
  return *this;
}

Archi_path& Archi_path::operator-=(const Archi_point& v) {
  touch();
  for (auto& p : points_) *p -= v;
  return *this;
}

Archi_path& Archi_path::operator*=(const Archi_matrix& m) {
  touch();
  for (auto& p : points_) *p *= m;
  return *this;
}

Archi_path Archi_path::operator+(const Archi_point& v) const {
  Archi_path result(*this);
  result += v;
  return result;
}

Archi_path Archi_path::operator-(const Archi_point& v) const {
  Archi_path result(*this);
  result -= v;
  return result;
}

Archi_path Archi_path::operator*(const Archi_matrix& m) const {
  Archi_path result(*this);
  result *= m;
  return result;
}

// The centre is brought to the origin and back. Archi_matrix::rotation turns clockwise, so the
// negated angle makes a positive a counterclockwise.
Archi_path Archi_path::rotated(const Archi_point& centre, double a) const {
  Archi_path result(*this);
  result -= centre;
  result *= Archi_matrix::rotation(-a);
  result += centre;
  return result;
}

// Looks for the other path's first point here and compares onward from it, wrapping round. A
// different start is accepted if either path is closed: A, B, C, D equals C, D, A, B with k = 2.
// The direction of travel must agree.
bool Archi_path::operator==(const Archi_path& other) const {
  int32_t n = point_count();
  if (n != other.point_count()) return false;
  if (n == 0) return true;
  int32_t k = find_point(*other.points_[0]);
  if (k == -1) return false;
  if (k != 0 && !closed_ && !other.closed_) return false;
  for (int32_t j = 0; j < n; ++j)
    if (!(*(*this)[k + j] == *other.points_[j])) return false;
  return true;
}

}  // namespace Archi_frame
