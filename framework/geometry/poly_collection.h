#pragma once
// Archi_poly_collection: an owned list of polygons, copied deeply.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/polygon.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

class Archi_matrix;

class Archi_poly_collection {
 public:
  Archi_poly_collection() = default;
  explicit Archi_poly_collection(const Archi_polygon& polygon);
  Archi_poly_collection(const Archi_poly_collection& other);
  explicit Archi_poly_collection(const std::vector<Archi_polygon>& polygons);
  virtual ~Archi_poly_collection();

  Archi_poly_collection& operator=(const Archi_poly_collection& other);

  int32_t count() const { return static_cast<int32_t>(polygons_.size()); }
  // Cyclic index; the polygon stays the collection's. Throws Archi_except_badindex on
  // an empty collection.
  Archi_polygon* operator[](int32_t i);
  const Archi_polygon* operator[](int32_t i) const;
  // A copy inserted before index, or appended for -1 (and any index past the end).
  void add(const Archi_polygon& polygon, int32_t index = -1);
  void add(const std::vector<Archi_polygon>& polygons, int32_t index = -1);
  // Up to n polygons from i on, never past the end.
  void remove(int32_t i, int32_t n);
  void clear();
  Archi_poly_collection& operator+=(const Archi_poly_collection& other);
  Archi_poly_collection operator+(const Archi_poly_collection& other) const;

  Archi_poly_collection& operator+=(const Archi_point& v);
  Archi_poly_collection& operator-=(const Archi_point& v);
  Archi_poly_collection& operator*=(const Archi_matrix& m);
  Archi_poly_collection operator+(const Archi_point& v) const;
  Archi_poly_collection operator-(const Archi_point& v) const;
  Archi_poly_collection operator*(const Archi_matrix& m) const;
  void round(uint32_t digits);
  void set_orientation(uint32_t code);
  void remove_holes();

  // The union of every polygon's box; the default box when empty.
  Archi_rect bounding_box() const;
  // The highest of the polygons' topmost outer vertices, the first of equal heights;
  // (0, 0, 0) when empty.
  Archi_point top_vertex() const;
  // Every crossing with the polygons' edges that the list does not hold yet.
  void crossings(const Archi_segment& s, bool with_holes, std::vector<Archi_point>& points) const;

  // Outlines take the outlines they contain as holes. The result depends on the order:
  // nested outlines C, B, A give two levels, A, B, C one.
  void nest_holes();
  // Drops every polygon that lies inside another.
  void keep_outermost();
  // Unites, in passes, the polygon at the head with every later one it overlaps, through
  // the host's union (polygon_host.h). A pass moves the head to the end; the merge ends
  // with the first pass that unites nothing, so overlapping polygons the head does not
  // overlap stay apart.
  void merge();

 private:
  std::vector<std::unique_ptr<Archi_polygon>> polygons_;
};

}  // namespace Archi_frame
