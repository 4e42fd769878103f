// A 3D body's mesh: ownership, the index maps beside the ordered lists, copying, the clean-up
// after reading and the transforms of its vertices.
#include <algorithm>
#include <unordered_map>

#include "framework/elements/model_parts.h"

namespace Archi_frame {
namespace {

// Deletes the listed objects the predicate marks, keeping the order of the rest.
template <class T, class P>
void drop_if(std::vector<std::unique_ptr<T>>& list, P marked) {
  // The predicates also unlink the object they mark. That works because std::remove_if asks about
  // each element once, while the object is still alive; it is deleted later, when a kept one is
  // moved over it or the tail is erased.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::unique_ptr<T>& p) { return marked(*p); }),
             list.end());
}

// The index map entry of an object that goes.
template <class T>
void forget(model_index_map<T>& at, T& object) {
  // Passing the object as well as its index protects the entry when two objects carry the same
  // index: the map holds the first, and dropping the second leaves it in place.
  at.erase(object.index(), &object);
}

}  // namespace

Archi_3d_body::Archi_3d_body(const Archi_3d_body& other) { assign(other); }

Archi_3d_body& Archi_3d_body::operator=(const Archi_3d_body& other) {
  // Without this test a self-assignment would lose the mesh, since assign clears the target before
  // it reads the source.
  if (this != &other) assign(other);
  return *this;
}

Archi_3d_body::~Archi_3d_body() { clear(); }

// Plain values are copied directly, but the mesh is rebuilt: its parts point at one another, so
// copied links would still lead into the other body.
bool Archi_3d_body::assign(const Archi_3d_body& other) {
  clear();
  index_ = other.index_;
  value_a_ = other.value_a_;
  value_b_ = other.value_b_;
  value_c_ = other.value_c_;
  block_ = other.block_;
  corner_1_ = other.corner_1_;
  corner_2_ = other.corner_2_;
  return copy_topology(other);
}

// Lists and maps have to be emptied together, because the maps hold bare pointers to objects the
// lists own.
void Archi_3d_body::clear() {
  edges_.clear();
  vertices_.clear();
  polygons_.clear();
  edge_at_.clear();
  vertex_at_.clear();
}

// ---------------------------------------------------------------- links

Archi_3d_edge* Archi_3d_body::append_edge(std::unique_ptr<Archi_3d_edge> edge) {
  // The bare pointer is taken first, as the unique_ptr is null once moved into the list. It stays
  // valid when the list grows, because only the owning pointers move, not the edge itself.
  Archi_3d_edge* e = edge.get();
  edges_.push_back(std::move(edge));
  edge_at_.insert(e->index(), e);
  return e;
}

Archi_3d_vertex* Archi_3d_body::append_vertex(std::unique_ptr<Archi_3d_vertex> vertex) {
  Archi_3d_vertex* v = vertex.get();
  vertices_.push_back(std::move(vertex));
  vertex_at_.insert(v->index(), v);
  return v;
}

// False means that no edge of this index has been made yet, not an error: nothing was changed and
// the caller makes the edge. When found, edge and face are linked both ways, which the clean-up
// relies on to unlink either one.
bool Archi_3d_body::link_edge(int32_t index, bool reversed, Archi_3d_polygon* polygon) {
  Archi_3d_edge* edge = edge_at_.find(index);
  if (!edge) return false;
  edge->add_polygon(polygon);
  polygon->add_edge_ptr(edge, reversed);
  return true;
}

bool Archi_3d_body::link_vertex(int32_t index, Archi_3d_edge* edge) {
  Archi_3d_vertex* vertex = vertex_at_.find(index);
  if (!vertex) return false;
  vertex->add_edge(edge);
  edge->add_vertex(vertex);
  return true;
}

// ---------------------------------------------------------------- copying

bool Archi_3d_body::copy_topology(const Archi_3d_body& other) {
  polygons_.reserve(other.polygons_.size());
  edges_.reserve(other.edges_.size());
  vertices_.reserve(other.vertices_.size());
  edge_at_.reserve(other.edges_.size());
  vertex_at_.reserve(other.vertices_.size());
  // The walk starts from the faces and reaches edges and vertices through them, so an edge that
  // belongs to no face is not carried over.
  for (const auto& source : other.polygons_) {
    Archi_3d_polygon* face = add_polygon_copy(*source);
    for (const auto& ptr : source->edge_ptrs())
      if (!add_edge_copy(ptr, face)) return false;
  }
  return true;
}

Archi_3d_polygon* Archi_3d_body::add_polygon_copy(const Archi_3d_polygon& polygon) {
  polygons_.push_back(std::make_unique<Archi_3d_polygon>(polygon, true));
  return polygons_.back().get();
}

bool Archi_3d_body::add_edge_copy(const Archi_3d_edge_ptr& ptr, Archi_3d_polygon* polygon) {
  const Archi_3d_edge* source = ptr.edge();
  if (!source) return false;
  // An edge shared by two faces is copied for the first and found by its index for the second. If
  // faces 1 and 2 share edge 7, face 1 makes it with its vertices and face 2 only adds its own
  // link. Indexes must therefore be unique within a body, or different edges would merge into one.
  if (link_edge(source->index(), ptr.reversed(), polygon)) return true;
  // The flag leaves the source's links out; they are added again below with this body's own
  // objects.
  Archi_3d_edge* edge = append_edge(std::make_unique<Archi_3d_edge>(*source, true));
  edge->add_polygon(polygon);
  polygon->add_edge_ptr(edge, ptr.reversed());
  for (const Archi_3d_vertex* v : source->vertices())
    if (!add_vertex_copy(*v, edge)) return false;
  return true;
}

bool Archi_3d_body::add_vertex_copy(const Archi_3d_vertex& vertex, Archi_3d_edge* edge) {
  if (link_vertex(vertex.index(), edge)) return true;
  Archi_3d_vertex* v = append_vertex(std::make_unique<Archi_3d_vertex>(vertex, true));
  v->add_edge(edge);
  edge->add_vertex(v);
  return true;
}

// ---------------------------------------------------------------- clean-up

bool Archi_3d_body::clean_up() {
  // Each step can make work for the next: a triangle that loses a short edge has two edges left,
  // dissolving it can leave an edge without faces, and dropping that edge can leave a vertex
  // without edges. The results are kept separately so that no step is skipped by a short-circuit.
  const bool a = drop_short_edges();
  const bool b = dissolve_two_edge_polygons();
  const bool c = drop_loose_edges();
  const bool d = drop_loose_vertices();
  return a && b && c && d;
}

bool Archi_3d_body::drop_short_edges() {
  drop_if(edges_, [&](Archi_3d_edge& e) {
    // An edge without vertices also measures 0, both its ends reading as the zero point, and goes
    // as well.
    if (e.get_length() > 1e-8) return false;
    // Vertices and faces must let go of the edge before it is deleted, or they would keep dangling
    // pointers.
    for (Archi_3d_vertex* v : e.vertices()) v->remove_edge(&e);
    for (Archi_3d_polygon* p : e.polygons()) p->remove_edge(&e);
    forget(edge_at_, e);
    return true;
  });
  return true;
}

// A face's successor is looked for among the faces of its first edge: they are the faces that
// hold it, so the first of them in list order is the first face of the list that holds it.
bool Archi_3d_body::dissolve_two_edge_polygons() {
  std::unordered_map<const Archi_3d_polygon*, std::size_t> position;
  std::vector<bool> gone;
  for (std::size_t t = 0; t < polygons_.size(); ++t) {
    Archi_3d_polygon* face = polygons_[t].get();
    if (face->edge_count() != 2) continue;
    // The position table is built at the first two-edge face, so a body without any pays nothing
    // for it; a non-empty `gone` tells that it exists.
    if (gone.empty()) {
      for (std::size_t i = 0; i < polygons_.size(); ++i) position.emplace(polygons_[i].get(), i);
      gone.assign(polygons_.size(), false);
    }
    const Archi_3d_edge_ptr e0 = face->edge_ptrs()[0], e1 = face->edge_ptrs()[1];
    Archi_3d_polygon* next = nullptr;
    // Faces dissolved earlier have already left their edges' lists, so none of them can be chosen
    // as successor.
    for (Archi_3d_polygon* p : e0.edge()->polygons())
      if (p != face && (!next || position.at(p) < position.at(next))) next = p;
    // The successor swaps the shared edge for the face's other one. If the face has edges 4 and 5
    // and its neighbour holds 4, the neighbour ends up with 5, and edge 4 is loose unless a
    // further face holds it. The reference to 5 keeps its direction, which suits neighbours that
    // run their shared edge opposite ways.
    if (next) {
      next->remove_edge(e0.edge());
      e0.edge()->remove_polygon(next);
      next->add_edge_ptr(e1);
      e1.edge()->add_polygon(next);
    }
    e0.edge()->remove_polygon(face);
    e1.edge()->remove_polygon(face);
    gone[t] = true;
  }
  if (gone.empty()) return true;
  // Faces are deleted only here, so the pointers used as keys above stay valid throughout the
  // loop. The kept ones close up in their old order; until the first gap a unique_ptr is moved
  // onto itself, which it survives.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < polygons_.size(); ++i)
    if (!gone[i]) polygons_[kept++] = std::move(polygons_[i]);
  polygons_.resize(kept);
  return true;
}

bool Archi_3d_body::drop_loose_edges() {
  drop_if(edges_, [&](Archi_3d_edge& e) {
    if (!e.polygons().empty()) return false;
    for (Archi_3d_vertex* v : e.vertices()) v->remove_edge(&e);
    forget(edge_at_, e);
    return true;
  });
  return true;
}

bool Archi_3d_body::drop_loose_vertices() {
  drop_if(vertices_, [&](Archi_3d_vertex& v) {
    if (v.edge_count() != 0) return false;
    forget(vertex_at_, v);
    return true;
  });
  return true;
}

// ---------------------------------------------------------------- transforms

Archi_3d_body& Archi_3d_body::operator+=(const Archi_point& v) {
  // Moving the vertices is enough for the edges, which reach their points through pointers. A
  // vertex that several edges share stands once in the list and so is moved once.
  for (auto& vertex : vertices_) *vertex += v;
  return *this;
}

Archi_3d_body& Archi_3d_body::operator-=(const Archi_point& v) {
  for (auto& vertex : vertices_) *vertex -= v;
  return *this;
}

Archi_3d_body& Archi_3d_body::operator*=(const Archi_matrix& m) {
  for (auto& vertex : vertices_) *vertex *= m;
  return *this;
}

}  // namespace Archi_frame
