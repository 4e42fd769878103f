// The host's geometry library: started and released by the application, and the polygon
// operations on the library's own polygon record.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "host/geometry_records.h"
#include "host/lib/memory.h"
#include "host/quiet_call.h"
#include "host/record.h"

HOST_LIB void GeometryLibraryStart();
HOST_LIB void GeometryLibraryRelease();

namespace host {

// An axis-aligned box: the minimum and the maximum corner.
namespace box2d {
constexpr std::size_t size = 32;
using x_min = field<double, 0>;
using y_min = field<double, 8>;
using x_max = field<double, 16>;
using y_max = field<double, 24>;
}  // namespace box2d

// The polygon record. Its three arrays are host memory handles, each 1-based with an unused
// element 0:
// - vertices: pairs of doubles (x, y) as host_coord; the contours follow one another, outer
//   contour first, each ending with a repeat of its first vertex; vertex_count is the index of
//   the last element;
// - arcs: one polygon2d_arc record per curved edge, ascending by begin index, end = begin + 1;
// - contour_ends: 32-bit indices, element c the index of contour c's repeated last vertex.
namespace polygon2d {
constexpr std::size_t size = 80;
using status = field<int32_t, 0>;
constexpr std::size_t box_offset = 8;  // a box2d record
using vertex_count = field<int32_t, 40>;
using arc_count = field<int32_t, 44>;
using contour_count = field<int32_t, 48>;
using vertices = field<HostHandle, 56>;
using arcs = field<HostHandle, 64>;
using contour_ends = field<HostHandle, 72>;

// Status bits. 1: the record's box is up to date. 2: the library may no longer trust the
// record's orientation (the library itself never sets it).
constexpr int32_t status_box_valid = 1;
constexpr int32_t status_unoriented = 2;
}  // namespace polygon2d

// One curved edge: from vertex begin to vertex end (= begin + 1) with the signed sweep angle,
// positive counterclockwise about the arc's centre.
namespace polygon2d_arc {
constexpr std::size_t size = 16;
using begin = field<int32_t, 0>;
using end = field<int32_t, 4>;
using angle = field<double, 8>;
}  // namespace polygon2d_arc

// How IntersectPolygon2DData finds the two polygons placed (its optional output).
enum polygon2d_relation : int32_t {
  polygons_apart = 0,    // no common area
  polygons_overlap = 1,  // a common area smaller than either polygon
  first_inside_second = 2,
  second_inside_first = 3,
  polygons_equal = 4,
};

}  // namespace host

struct Box2DData : host::record<host::box2d::size> {};
struct Polygon2DData : host::record<host::polygon2d::size> {
  Box2DData box() const {
    Box2DData b;
    std::memcpy(b.data(), data() + host::polygon2d::box_offset, host::box2d::size);
    return b;
  }
  void set_box(const Box2DData& b) {
    std::memcpy(data() + host::polygon2d::box_offset, b.data(), host::box2d::size);
  }
};

// The library's growing array of results, read with 1-based indices. It owns its elements:
// when it goes, each is released with va_release (FreePolygon2DData for polygon records).
template <class T>
class VAArray {
 public:
  // The value is the step by which the array grows; it changes nothing that can be seen.
  explicit VAArray(int32_t grow_by = 50) : grow_by_(grow_by) {}
  ~VAArray() { clear(); }
  VAArray(const VAArray&) = delete;
  VAArray& operator=(const VAArray&) = delete;

  int32_t count() const { return static_cast<int32_t>(items_.size()); }
  // 1 .. count.
  T& operator[](int32_t i) { return items_.at(static_cast<std::size_t>(i - 1)); }
  const T& operator[](int32_t i) const { return items_.at(static_cast<std::size_t>(i - 1)); }
  // The array takes over what the element holds.
  void push(T item) {
    if (items_.size() == items_.capacity())
      items_.reserve(items_.size() + std::size_t(grow_by_ > 0 ? grow_by_ : 1));
    items_.push_back(std::move(item));
  }
  void clear() {
    for (T& item : items_) va_release(item);
    items_.clear();
  }

 private:
  int32_t grow_by_;
  std::vector<T> items_;
};

// Every count 0, every array absent, box and status zero.
HOST_LIB void InitPolygon2DData(Polygon2DData* poly);
// Kills the three handles and initialises the record; a null record is ignored.
HOST_LIB void FreePolygon2DData(Polygon2DData* poly);
// A release: it cannot throw (host/quiet_call.h), so the array's destructor cannot either.
inline void va_release(Polygon2DData& poly) noexcept {
  host::release_quietly([&poly] { FreePolygon2DData(&poly); });
}

// The box of the vertices and of the arcs' bulges; a zero box for a record without vertices.
HOST_LIB void GetPolygon2DDataBoundBox(const Polygon2DData* poly, Box2DData* box);

// Turns the outer contour counterclockwise and every hole clockwise (arcs follow their edges).
// Outputs, each optional: whether anything was reversed, how many contours were reversed, and a
// new handle (the caller kills it) of 32-bit old vertex indices by new index, element 0 zero.
// Answers 0, or non-zero for a malformed record (left unchanged).
HOST_LIB int16_t OrientPolygon2DData(Polygon2DData* poly, bool* reversed, int32_t* reversed_count,
                                     HostHandle* old_indices);

// The polygon operations. Each appends its result polygons to `results` (outer contour
// counterclockwise, holes clockwise, arcs kept where the result follows an input's arc) and
// answers 0; a malformed input answers non-zero and appends nothing.
HOST_LIB int16_t UnifyPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                                    VAArray<Polygon2DData>* results);
HOST_LIB int16_t IntersectPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                                        VAArray<Polygon2DData>* results, int32_t* relation,
                                        double tolerance);
// The first minus the second.
HOST_LIB int16_t SubstractPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                                        VAArray<Polygon2DData>* results);
// Contour `contour` (1 the outer contour, 2 .. the holes) grown by `distance` away from the
// polygon's material (a hole therefore shrinks); a negative distance shrinks the outer contour.
HOST_LIB int16_t ResizePolygon2DDataContour(const Polygon2DData* poly, int32_t contour,
                                            double distance, VAArray<Polygon2DData>* results);
// The edge that starts at vertex index `edge` moved by `distance` into the polygon's material
// (negative: away from it); its neighbours are lengthened or shortened to meet it.
HOST_LIB int16_t OffsetPolygon2DDataEdge(const Polygon2DData* poly, int32_t edge, double distance,
                                         VAArray<Polygon2DData>* results);
