// The cut of a 3D model by a vertical plane. The slice holds its own copy of the bodies, moved
// into the plane's frame, where the cutting plane is y = 0. The edges that touch or cross it
// are collected, screened where they touch it at a vertex, chained face to face into loops, and
// each loop becomes a polygon of x along the plane and y the height.
//
// Every choice of the chaining is the first edge in list order, as a scan of the list would
// find it; the list is indexed (by the edges' faces, by their vertices, by rounded cut points)
// so that a cut of C edges takes about linear time instead of quadratic.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/elements/model_3d.h"

namespace Archi_frame {

class Archi_3d_description::slice {
 public:
  slice(const std::vector<Archi_3d_body>& bodies, double x_offset);
  slice(const slice&) = delete;
  slice& operator=(const slice&) = delete;
  virtual ~slice();

  const std::vector<Archi_3d_body>& bodies() const { return bodies_; }

  // Every body moved by the plane's local offset, turned by its local rotation, moved by the x
  // offset.
  void to_plane_frame(const Archi_plane& plane);
  // The edges that touch or cross y = 0 (classes 2, 3 and 4), bodies and edges in order.
  void collect_cut_edges(std::vector<Archi_3d_edge*>& edges) const;
  // At each point where edges touch the plane, the edges that reach the other side than the
  // first-met touching edge go; the others follow it directly.
  void screen_touching_edges(std::vector<Archi_3d_edge*>& edges) const;
  // The chain's cut points as (x, height, 0), none repeated.
  void build_polygon(const std::vector<Archi_3d_edge*>& chain, Archi_polygon& out) const;

  bool add_section_polygons(Archi_plane plane, Archi_poly_collection& out);
  bool merge_section_polygons(Archi_plane plane, Archi_poly_collection& out);
  bool section_bounds(Archi_plane plane, Archi_rect& out);
  bool is_cut_by(Archi_plane plane);

 private:
  class chain_list;
  // The next closed loop of the list; false, its edges gone from the list all the same, when
  // the list is empty or the chain does not close.
  bool next_polygon(chain_list& list, Archi_polygon& out) const;
  // Hands each loop of the list to place, in turn, until the list is empty (true) or a chain
  // does not close (false).
  template <class Place>
  bool chain_loops(chain_list& list, Place place) const;
  // Frame change, collection and screening: the list the loops are chained from.
  std::vector<Archi_3d_edge*> cut_edges(const Archi_plane& plane);

  double x_offset_;
  std::vector<Archi_3d_body> bodies_;
};

}  // namespace Archi_frame
