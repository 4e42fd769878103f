/*
 * Keeps a list in which each polygon is held by its own unique_ptr, so whatever enters through add
 * or += is cloned, and a polygon keeps its address while the list grows. The copy constructor,
 * assignment and the joining + all rest on +=. Moves, turns and rounding are passed on to each
 * polygon in place. nest_holes and keep_outermost take the list apart from the head, compare each
 * head with the polygons still behind it, and put the survivors back at the end.
 */
#include "framework/geometry/poly_collection.h"

#include <utility>

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"

namespace Archi_frame {

Archi_poly_collection::Archi_poly_collection(const Archi_polygon& polygon) { add(polygon); }

// A vector of unique_ptr cannot be copied, so += clones the polygons one by one. With this
// constructor declared the class gets no implicit move, and std::move on a collection still copies
// deeply.
Archi_poly_collection::Archi_poly_collection(const Archi_poly_collection& other) { *this += other; }

Archi_poly_collection::Archi_poly_collection(const std::vector<Archi_polygon>& polygons) {
  add(polygons);
}

Archi_poly_collection::~Archi_poly_collection() { clear(); }

Archi_poly_collection& Archi_poly_collection::operator=(const Archi_poly_collection& other) {
  // Without this test, clear would empty the source before it is copied.
  if (this == &other) return *this;
  clear();
  return *this += other;
}

Archi_polygon* Archi_poly_collection::operator[](int32_t i) {
  return const_cast<Archi_polygon*>(static_cast<const Archi_poly_collection&>(*this)[i]);
}

const Archi_polygon* Archi_poly_collection::operator[](int32_t i) const {
  int32_t n = count();
  if (n == 0) throw Archi_except_badindex("Archi_poly_collection");
  // The remainder keeps the sign of i, hence the correction below: with 3 polygons, 4 gives 1, and
  // -1 gives -1 and then 2. The test for empty has to come first, as n is the divisor.
  int32_t k = i % n;
  if (k < 0) k += n;
  return polygons_[k].get();
}

void Archi_poly_collection::add(const Archi_polygon& polygon, int32_t index) {
  auto copy = std::make_unique<Archi_polygon>(polygon);
  if (index < 0 || index > count())
    polygons_.push_back(std::move(copy));
  else
    polygons_.insert(polygons_.begin() + index, std::move(copy));
}

// The index advances with k to keep the given order: X, Y added at 1 to A, B gives A, X, Y, B. At
// a fixed index they would end up reversed.
void Archi_poly_collection::add(const std::vector<Archi_polygon>& polygons, int32_t index) {
  for (size_t k = 0; k < polygons.size(); ++k)
    add(polygons[k], index == -1 ? -1 : index + static_cast<int32_t>(k));
}

// The index stays at i because each erase moves the next polygon into that place: remove(1, 2) on
// A, B, C, D leaves A, D. A negative i removes nothing.
void Archi_poly_collection::remove(int32_t i, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (i >= 0 && i < count()) polygons_.erase(polygons_.begin() + i);
}

void Archi_poly_collection::clear() { polygons_.clear(); }

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_poly_collection& other) {
  // Appending a collection to itself appends copies of what it held before.
  size_t n = other.polygons_.size();
  // The bound is fixed beforehand, since a self-append would otherwise chase its own growing end.
  // Indexing is used because push_back may reallocate and invalidate iterators.
  for (size_t k = 0; k < n; ++k)
    polygons_.push_back(std::make_unique<Archi_polygon>(*other.polygons_[k]));
  return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_poly_collection& other) const {
  Archi_poly_collection result(*this);
  result += other;
  return result;
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_point& v) {
  for (auto& p : polygons_) *p += v;
  return *this;
}

Archi_poly_collection& Archi_poly_collection::operator-=(const Archi_point& v) {
  for (auto& p : polygons_) *p -= v;
  return *this;
}

Archi_poly_collection& Archi_poly_collection::operator*=(const Archi_matrix& m) {
  for (auto& p : polygons_) *p *= m;
  return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_point& v) const {
  Archi_poly_collection result(*this);
  result += v;
  return result;
}

Archi_poly_collection Archi_poly_collection::operator-(const Archi_point& v) const {
  Archi_poly_collection result(*this);
  result -= v;
  return result;
}

Archi_poly_collection Archi_poly_collection::operator*(const Archi_matrix& m) const {
  Archi_poly_collection result(*this);
  result *= m;
  return result;
}

void Archi_poly_collection::round(uint32_t digits) {
  for (auto& p : polygons_) p->round(digits);
}

void Archi_poly_collection::set_orientation(uint32_t code) {
  for (auto& p : polygons_) p->set_orientation(code);
}

void Archi_poly_collection::remove_holes() {
  // The loop ends only if each remove_hole(1) lowers the hole count.
  for (auto& p : polygons_)
    while (p->hole_count() > 0) p->remove_hole(1);
}

Archi_rect Archi_poly_collection::bounding_box() const {
  if (polygons_.empty()) return {};
  // The union starts from a real box, so that a default box adds nothing to it.
  Archi_rect box = polygons_.front()->bounding_box();
  for (const auto& p : polygons_) box += p->bounding_box();
  return box;
}

Archi_point Archi_poly_collection::top_vertex() const {
  Archi_point best;
  // best starts at (0, 0, 0), so without this flag polygons wholly below y = 0 would lose to it;
  // tops at -5 and -2 must give -2.
  bool found = false;
  for (const auto& p : polygons_) {
    // A polygon without vertices has no top.
    if (!p->not_empty()) continue;
    const Archi_point& v = p->get_vertex(p->top_vertex_index());
    if (!found || v.y() > best.y()) {
      best = v;
      found = true;
    }
  }
  return best;
}

void Archi_poly_collection::crossings(const Archi_segment& s, bool with_holes,
                                      std::vector<Archi_point>& points) const {
  for (const auto& p : polygons_) p->crossings(s, with_holes, points);
}

// Each pass settles one head. With A around B around C, the order C, B, A puts C into B and then
// B, with its hole, into A. In the order A, B, C the head A takes B and C directly.
void Archi_poly_collection::nest_holes() {
  std::vector<std::unique_ptr<Archi_polygon>> result;
  while (!polygons_.empty()) {
    std::unique_ptr<Archi_polygon> first = std::move(polygons_.front());
    // The move leaves a null slot at the front, which must go before the loop dereferences the
    // list.
    polygons_.erase(polygons_.begin());
    for (size_t i = 0; i < polygons_.size() && first;) {
      Archi_polygon& q = *polygons_[i];
      if (q.contains(*first)) {
        q.add_hole(std::move(first));  // leaves first empty once adopted
        ++i;
      } else if (first->contains(q)) {
        first->add_hole(std::move(polygons_[i]));
        // An adopted polygon leaves a null slot that a later pass would dereference, so it is
        // erased and i then names the next polygon. One that was not adopted stays in the list,
        // and i moves on.
        if (!polygons_[i])
          polygons_.erase(polygons_.begin() + static_cast<std::ptrdiff_t>(i));
        else
          ++i;
      } else {
        ++i;
      }
    }
    if (first) result.push_back(std::move(first));
  }
  polygons_ = std::move(result);
}

// A head that reaches the result has been compared with every polygon left behind it, so later
// passes need not look back at the result. If two polygons contain each other, the earlier one is
// dropped, because the head is tested first.
void Archi_poly_collection::keep_outermost() {
  std::vector<std::unique_ptr<Archi_polygon>> result;
  while (!polygons_.empty()) {
    std::unique_ptr<Archi_polygon> first = std::move(polygons_.front());
    polygons_.erase(polygons_.begin());
    for (size_t i = 0; i < polygons_.size();) {
      if (polygons_[i]->contains(*first)) {
        first.reset();
        // first is null from here on, so the loop must stop before it is used again.
        break;
      }
      if (first->contains(*polygons_[i]))
        polygons_.erase(polygons_.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
    if (first) result.push_back(std::move(first));
  }
  polygons_ = std::move(result);
}

}  // namespace Archi_frame
