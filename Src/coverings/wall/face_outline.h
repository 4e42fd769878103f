// The outline of a wall's covered face, read from the wall's 3D model as the host built it: the
// edges of the model's bodies that lie in the face, walked from the lowest point of the near end
// round the face, as (s, z) points. s runs along the face from its (trimmed) begin: the plan
// distance on a straight face, the swept angle times the face radius on a curved one; z from the
// wall's bottom.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Src/coverings/geometry/plan_geometry.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/lib/memory.h"

namespace coverings {

// The plan line of the covered face: straight from begin to end, or (radius above 1e-6) the arc
// about the centre swept counter-clockwise from begin to end.
struct face_line {
  plan_point begin, end, centre;
  double radius = 0;

  bool curved() const { return radius > 1e-6; }
  // signed_angle (begin - centre, end - centre), brought to 0 or more.
  double sweep() const;
  double length() const;
  // Position along the face of a plan point; the sweep is sweep()'s.
  double s_of(const plan_point& p, double sweep) const;
  // Whether the plan point lies in the face: on the line (straight), within the tolerance of
  // the radius (curved).
  bool holds(const plan_point& p, double tolerance) const;
  // 0.020001 on a curved face, whose model is faceted; 1e-6 on a straight one.
  double tolerance() const { return curved() ? 0.020001 : 1e-6; }
};

// One model edge lying in the face, as collected.
struct face_edge {
  plan_point first, second;
  uint32_t status = 0;  // bit 0 a soft edge, bit 1 an edge to ignore
};
constexpr uint32_t edge_soft = 1, edge_ignored = 2;

// The face edges of one body: numbered from 1 in a block of host memory that holds at most the
// body's edge count plus one.
struct face_edges {
  HostHandle block = nullptr;
  int32_t count = 0;
  bool get(int32_t k, face_edge& e) const;
  void release();
};

// Reads every edge of the body (its component record as the host answered it) and keeps those
// whose both vertices lie in the face. 0; -1 when the block cannot grow; a failed host read ends
// the collection and is the answer, the edges kept so far stay.
int32_t collect_face_edges(const void* body, const face_line& face, double tolerance,
                           face_edges& out);

// The face edges by their vertices: every edge that has a vertex within 1e-6 of a point, in
// numbering order, without scanning them all.
class face_vertex_index {
 public:
  void build(const face_edges& edges);
  // Edge numbers with a vertex that may equal p, ascending, without repeats.
  void candidates(const plan_point& p, std::vector<int32_t>& out) const;

 private:
  struct cell {
    int64_t x, y, z;
    bool operator==(const cell&) const = default;
  };
  struct cell_hash {
    std::size_t operator()(const cell& c) const noexcept;
  };
  static cell cell_of(double x, double y, double z, bool& exact);
  std::unordered_map<cell, std::vector<int32_t>, cell_hash> cells_;
  std::vector<int32_t> far_;  // edges with a vertex too far out for a cell
};

// The next edge of the walk. A traced edge is a signed number: -k runs face edge k from its
// first vertex to its second, +k from its second to its first; 0 is none. The continuing edge
// is the lowest-numbered face edge other than the current one, without bit 1 (and, with skip
// set, without bit 0) in its status, with exactly one vertex equal (points_equal_3d) to the
// current far end, its other vertex not the current near end and in the face. It becomes the
// current edge, walked away from the shared vertex, and s and z are those of the shared vertex.
// None found: the current edge becomes 0. With an index the scan looks only at its candidates.
// Answers 0.
int32_t find_continuing_edge(const face_edges& edges, const face_line& face, double sweep,
                             double tolerance, bool skip, int32_t& current, double& s, double& z,
                             const face_vertex_index* index = nullptr);

// Traces the face outline of the wall (element index) into outline from the bodies the host
// names in the 3D information record (filled here). 0; -1 when no body gives a start edge or
// the walk does not close, or when a body cannot be read; -1111 when a block cannot grow;
// a failed 3D information read is passed on. With strict clear, edges marked soft are walked
// through when nothing else continues.
int32_t trace_face_outline(int32_t wall_index, const face_line& face, double top_z, double bottom_z,
                           bool strict, void* info, face_outline& outline);

// Appends a point: the count grows first; reaching the capacity, the block grows to count + 6
// points. -1111 when it cannot grow (the outline as it was).
int32_t append_outline_point(face_outline& outline, double s, double z);

}  // namespace coverings
