// An element's host 3D model: its bodies in host order, read on first use and kept. Doors and
// windows, which the host models in their own frame, are carried into the plan through their
// wall. Copies share nothing: copying a body rebuilds its mesh.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/elements/model_parts.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/rect.h"

namespace Archi_frame {

class Archi_3d_description {
 public:
  Archi_3d_description() = default;
  Archi_3d_description(const Archi_3d_description& other);
  Archi_3d_description& operator=(const Archi_3d_description& other);
  virtual ~Archi_3d_description() = default;

  // Reads the model of the element with this index and type, from an empty body list; false at
  // the first host error, leaving the description unloaded with the bodies read so far.
  bool load(int32_t index, uint32_t type);
  bool is_loaded() const { return loaded_; }
  const std::vector<Archi_3d_body>& bodies() const { return bodies_; }

  // Appends a body and reads it from the host's body component.
  bool add_body(const host::component_3d_record& record);
  // Moves the bodies of a door or window from its own frame to its place in its owner wall;
  // false, with the bodies unmoved, when the opening or its wall cannot be read.
  bool place_opening(int32_t index, uint32_t type);

  // Every body's vertices.
  Archi_3d_description& operator+=(const Archi_point& v);
  Archi_3d_description& operator-=(const Archi_point& v);
  Archi_3d_description& operator*=(const Archi_matrix& m);

  void dump(int32_t level) const;

  // ---- Cuts by a vertical plane (slice.cpp). Each works on a copy of the bodies as they
  // stand: none loads the description. Section polygons lie in the plane's frame: x along the
  // plane plus the x offset, y the height.
  class slice;
  // The collection, emptied first, holds the cut's loops, one inside another as its hole; false
  // when a chain of cut edges did not close (the loops before it stay) and, with the collection
  // untouched, when no edge touches or crosses the plane.
  bool add_section_polygons(Archi_plane plane, Archi_poly_collection& out, double x_offset) const;
  // The same merged into what the collection holds: a loop inside a held polygon becomes its
  // hole, held polygons inside an appended loop become the loop's holes.
  bool merge_section_polygons(Archi_plane plane, Archi_poly_collection& out, double x_offset) const;
  // The box of the edges' first vertices seen along the plane; false, the box untouched,
  // without edges.
  bool section_bounds(Archi_plane plane, Archi_rect& out, double x_offset) const;
  // Some edge touches or crosses the plane.
  bool is_cut_by(Archi_plane plane) const;

 private:
  bool loaded_ = false;
  std::vector<Archi_3d_body> bodies_;
};

}  // namespace Archi_frame
