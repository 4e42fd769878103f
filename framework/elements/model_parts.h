// The parts of an element's 3D model: a body is a small boundary mesh of faces, edges and
// vertices that refer to each other. The body owns them all; every cross reference points into
// the same body. List order is kept everywhere: the cut by a plane meets edges in that order.
// The edge geometry answers against the plane y = 0 of whatever frame the vertices are in.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/elements/model_index_map.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/point.h"
#include "host/model3d_records.h"

namespace Archi_frame {

class Archi_polygon;
class Archi_3d_edge;
class Archi_3d_polygon;

class Archi_3d_vertex {
 public:
  Archi_3d_vertex() = default;
  Archi_3d_vertex(int32_t index, const Archi_point& point) : index_(index), point_(point) {}
  // Index and point; the edge references too unless skip_references.
  Archi_3d_vertex(const Archi_3d_vertex& other, bool skip_references = false);
  Archi_3d_vertex& operator=(const Archi_3d_vertex&) = delete;
  virtual ~Archi_3d_vertex() = default;

  int32_t index() const { return index_; }
  const Archi_point& point() const { return point_; }
  const std::vector<Archi_3d_edge*>& edges() const { return edges_; }
  void add_edge(Archi_3d_edge* edge) { edges_.push_back(edge); }
  // The first reference to the edge; nothing when there is none.
  void remove_edge(Archi_3d_edge* edge);
  int32_t edge_count() const { return int32_t(edges_.size()); }

  // Points equal to 6 digits.
  bool operator==(const Archi_point& p) const { return point_ == p; }
  bool is_at_origin() const { return point_.is_zero(); }
  Archi_3d_vertex& operator+=(const Archi_point& v);
  Archi_3d_vertex& operator-=(const Archi_point& v);
  Archi_3d_vertex& operator*=(const Archi_matrix& m);

  void dump(int32_t level) const;

 private:
  int32_t index_ = 0;
  Archi_point point_;
  std::vector<Archi_3d_edge*> edges_;
};

class Archi_3d_edge {
 public:
  Archi_3d_edge() = default;
  Archi_3d_edge(int32_t index, uint32_t value, uint16_t flags)
      : index_(index), value_(value), flags_(flags) {}
  // Index, value and flags; both reference lists too unless skip_references.
  Archi_3d_edge(const Archi_3d_edge& other, bool skip_references = false);
  Archi_3d_edge& operator=(const Archi_3d_edge&) = delete;
  virtual ~Archi_3d_edge() = default;

  int32_t index() const { return index_; }
  uint32_t value() const { return value_; }
  uint16_t flags() const { return flags_; }
  const std::vector<Archi_3d_polygon*>& polygons() const { return polygons_; }
  const std::vector<Archi_3d_vertex*>& vertices() const { return vertices_; }
  void add_polygon(Archi_3d_polygon* polygon) { polygons_.push_back(polygon); }
  void add_vertex(Archi_3d_vertex* vertex) { vertices_.push_back(vertex); }
  void remove_polygon(Archi_3d_polygon* polygon);
  void remove_vertex(Archi_3d_vertex* vertex);

  // Against y = 0: 0 apart, 1 in the plane, 2 first vertex on it, 3 second vertex on it,
  // 4 crossing. The band is 1e-5, inclusive for both vertices, strict for one.
  int32_t classify() const;
  // Where the edge meets y = 0 (the vertex on it for classes 2 and 3); zero otherwise.
  Archi_point get_cut_point() const;
  // (0, +-1, 0) towards the side the vertex farther from y = 0 lies on, for classes 0, 2, 3;
  // zero otherwise.
  Archi_point get_side() const;
  // The same in the plane's frame, answered in plan coordinates; the vertices stay.
  int32_t classify_in(const Archi_plane& plane) const;
  Archi_point get_cut_point_in(const Archi_plane& plane) const;
  Archi_point get_side_in(const Archi_plane& plane) const;
  double get_length() const;
  // |p1[i] - p0[i]| / |p1[j] - p0[j]|, negative when j falls; 1e99 when j changes by 1e-5 or less.
  double get_slope(Archi_axis i, Archi_axis j) const;
  // Pointer identity over the first two entries of each list (only those that exist).
  bool shares_vertex(const Archi_3d_edge& other) const;
  bool shares_polygon(const Archi_3d_edge& other) const;
  // This edge joins a and b, which share no vertex.
  bool bridges(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
  int32_t reference_count() const { return int32_t(polygons_.size() + vertices_.size()); }

  void dump(int32_t level) const;

 private:
  int32_t index_ = 0;
  uint32_t value_ = 0;
  uint16_t flags_ = 0;
  std::vector<Archi_3d_polygon*> polygons_;
  std::vector<Archi_3d_vertex*> vertices_;
};

// A face's directed reference to an edge; equality looks at the edge only.
class Archi_3d_edge_ptr {
 public:
  Archi_3d_edge_ptr(Archi_3d_edge* edge = nullptr, bool reversed = false)
      : edge_(edge), reversed_(reversed) {}
  Archi_3d_edge_ptr(const Archi_3d_edge_ptr&) = default;
  Archi_3d_edge_ptr& operator=(const Archi_3d_edge_ptr&) = default;
  virtual ~Archi_3d_edge_ptr() = default;

  bool operator==(const Archi_3d_edge_ptr& other) const { return edge_ == other.edge_; }
  bool operator!=(const Archi_3d_edge_ptr& other) const { return edge_ != other.edge_; }
  Archi_3d_edge* edge() const { return edge_; }
  bool reversed() const { return reversed_; }

  // The edge's first vertex (its last when reversed) and the other end; they throw
  // Archi_except_badindex without an edge or a vertex.
  Archi_3d_vertex* get_origin_vertex() const;
  Archi_3d_vertex* get_end_vertex() const;
  // Their points; the zero point where the vertex accessors throw.
  Archi_point get_origin_point() const;
  Archi_point get_end_point() const;

 private:
  Archi_3d_edge* edge_;
  bool reversed_;
};

class Archi_3d_polygon {
 public:
  Archi_3d_polygon() = default;
  Archi_3d_polygon(int32_t index, int32_t value, uint16_t material_index, const Archi_point& normal,
                   uint16_t material)
      : index_(index),
        value_(value),
        material_index_(material_index),
        material_(material),
        normal_(normal) {}
  // Every field; the edge pointers (still into the other's edges) unless skip_edges.
  Archi_3d_polygon(const Archi_3d_polygon& other, bool skip_edges = false);
  Archi_3d_polygon& operator=(const Archi_3d_polygon& other);
  virtual ~Archi_3d_polygon() = default;

  int32_t index() const { return index_; }
  int32_t value() const { return value_; }
  uint16_t material_index() const { return material_index_; }
  uint16_t material_value() const { return material_; }
  const Archi_point& normal() const { return normal_; }
  const std::vector<Archi_3d_edge_ptr>& edge_ptrs() const { return edge_ptrs_; }

  void add_edge_ptr(Archi_3d_edge* edge, bool reversed) { edge_ptrs_.emplace_back(edge, reversed); }
  void add_edge_ptr(const Archi_3d_edge_ptr& ptr) { edge_ptrs_.push_back(ptr); }
  // The first pointer to the edge; nothing when there is none.
  void remove_edge(const Archi_3d_edge* edge);
  int32_t edge_count() const { return int32_t(edge_ptrs_.size()); }
  bool has_edge(const Archi_3d_edge* edge) const;
  bool shares_edge(const Archi_3d_polygon& other) const;

  // Joins the other face along the first edge they share into out (a copy of this face); false,
  // out without edges, when they share none.
  bool merge(const Archi_3d_polygon& other, Archi_3d_polygon& out) const;
  // The face's contours laid into the plan (z 0): the first into out, later ones its holes.
  bool plan_contours(Archi_polygon& out) const;
  // A vertical face unfolded: x the horizontal run along it, y the height, walked from the
  // vertex nearest to the reference point. True when out has a vertex.
  bool project_outline(Archi_polygon& out, const Archi_point& reference) const;

  void dump(int32_t level) const;

 private:
  int32_t index_ = 0;
  int32_t value_ = 0;
  uint16_t material_index_ = 0;
  uint16_t material_ = 0;
  Archi_point normal_;
  std::vector<Archi_3d_edge_ptr> edge_ptrs_;
};

class Archi_3d_body {
 public:
  Archi_3d_body() = default;
  Archi_3d_body(const Archi_3d_body& other);
  Archi_3d_body& operator=(const Archi_3d_body& other);
  // The mesh moves along whole: its objects stay where they are.
  Archi_3d_body(Archi_3d_body&&) noexcept = default;
  Archi_3d_body& operator=(Archi_3d_body&&) noexcept = default;
  virtual ~Archi_3d_body();

  // Clears, copies the values, then rebuilds the other's mesh with objects of its own.
  bool assign(const Archi_3d_body& other);
  // Deletes every edge, then every vertex, then every face.
  void clear();

  int32_t get_index() const { return index_; }
  int32_t value_a() const { return value_a_; }
  uint16_t value_b() const { return value_b_; }
  uint16_t value_c() const { return value_c_; }
  const std::array<unsigned char, host::component_3d::block_size>& block() const { return block_; }
  const Archi_point& corner_1() const { return corner_1_; }
  const Archi_point& corner_2() const { return corner_2_; }
  const std::vector<std::unique_ptr<Archi_3d_edge>>& edges() const { return edges_; }
  const std::vector<std::unique_ptr<Archi_3d_vertex>>& vertices() const { return vertices_; }
  const std::vector<std::unique_ptr<Archi_3d_polygon>>& polygons() const { return polygons_; }

  // Reads the body the record names, its faces, edges and vertices from the host, then cleans
  // it up; false at the first host error.
  bool read(const host::component_3d_record& record);
  // Drops short edges and two-edge faces, then what no face or edge uses any more. True.
  bool clean_up();

  // Vertices only: corners, block and normals stay.
  Archi_3d_body& operator+=(const Archi_point& v);
  Archi_3d_body& operator-=(const Archi_point& v);
  Archi_3d_body& operator*=(const Archi_matrix& m);

  void dump(int32_t level) const;

 private:
  bool read_polygons(const host::component_3d_record& record);
  bool read_polygon(const host::component_3d_record& record, const Archi_point& normal);
  bool read_edge(const host::component_3d_record& record, bool reversed, Archi_3d_polygon* polygon);
  bool read_vertex(const host::component_3d_record& record, Archi_3d_edge* edge);

  // The edge or vertex of that host index already in the body, linked as asked; false when
  // there is none. The maps answer what a scan of the ordered lists would: indexes are unique.
  bool link_edge(int32_t index, bool reversed, Archi_3d_polygon* polygon);
  bool link_vertex(int32_t index, Archi_3d_edge* edge);
  Archi_3d_edge* append_edge(std::unique_ptr<Archi_3d_edge> edge);
  Archi_3d_vertex* append_vertex(std::unique_ptr<Archi_3d_vertex> vertex);

  bool copy_topology(const Archi_3d_body& other);
  Archi_3d_polygon* add_polygon_copy(const Archi_3d_polygon& polygon);
  bool add_edge_copy(const Archi_3d_edge_ptr& ptr, Archi_3d_polygon* polygon);
  bool add_vertex_copy(const Archi_3d_vertex& vertex, Archi_3d_edge* edge);

  bool drop_short_edges();
  bool dissolve_two_edge_polygons();
  bool drop_loose_edges();
  bool drop_loose_vertices();

  int32_t index_ = 0;
  int32_t value_a_ = 0;
  uint16_t value_b_ = 0;
  uint16_t value_c_ = 0;
  std::array<unsigned char, host::component_3d::block_size> block_{};
  Archi_point corner_1_;
  Archi_point corner_2_;
  std::vector<std::unique_ptr<Archi_3d_edge>> edges_;
  std::vector<std::unique_ptr<Archi_3d_vertex>> vertices_;
  std::vector<std::unique_ptr<Archi_3d_polygon>> polygons_;
  model_index_map<Archi_3d_edge> edge_at_;
  model_index_map<Archi_3d_vertex> vertex_at_;
};

}  // namespace Archi_frame
