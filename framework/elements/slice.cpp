// The cut of a 3D model by a vertical plane, and the description's four entry points to it.
#include "framework/elements/slice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "framework/geometry/rounded_point_index.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {
namespace {

// The first two entries of a reference list: the ones the adjacency tests compare.
template <class T>
std::size_t first_two(const std::vector<T*>& list) {
  return std::min<std::size_t>(list.size(), 2);
}

// A point by its coordinates rounded to 6 digits: two points share a key exactly when
// Archi_point::operator== holds. A NaN coordinate equals nothing and has no key.
struct point_key {
  double x, y, z;
  bool operator==(const point_key&) const = default;
};

struct point_key_hash {
  static uint64_t bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  std::size_t operator()(const point_key& k) const;
};

bool key_of(const Archi_point& p, point_key& k) {
  // -0.0 and 0.0 are one key: adding 0.0 turns the one into the other.
  k = {rounded_to_digits(p.x(), 6) + 0.0, rounded_to_digits(p.y(), 6) + 0.0,
       rounded_to_digits(p.z(), 6) + 0.0};
  return !std::isnan(k.x) && !std::isnan(k.y) && !std::isnan(k.z);
}

uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

struct pointer_hash {
  std::size_t operator()(const void* p) const { return std::size_t(mix(uint64_t(uintptr_t(p)))); }
};

// Dense ids 0, 1, 2 ... of keys in the order first met, by open addressing over one array: a
// cut of thousands of edges indexes them without a heap node per key.
template <class Key, class Hash>
class dense_ids {
 public:
  explicit dense_ids(std::size_t expected) : slots_(capacity_for(expected)) {}
  // The key's id, a new one when the key is new.
  int32_t insert(const Key& k) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    slot& at = slots_[locate(k)];
    if (!at.used) at = {k, int32_t(size_++), true};
    return at.id;
  }
  // -1 for a key never inserted.
  int32_t find(const Key& k) const {
    const slot& at = slots_[locate(k)];
    return at.used ? at.id : -1;
  }
  std::size_t size() const { return size_; }

 private:
  struct slot {
    Key key{};
    int32_t id = -1;
    bool used = false;
  };
  static std::size_t capacity_for(std::size_t n) {
    std::size_t c = 16;
    while (c < 2 * (n + 1)) c *= 2;
    return c;
  }
  std::size_t locate(const Key& k) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Hash{}(k)&mask;
    while (slots_[at].used && !(slots_[at].key == k)) at = (at + 1) & mask;
    return at;
  }
  void grow() {
    std::vector<slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const slot& s : old)
      if (s.used) slots_[locate(s.key)] = s;
  }

  std::vector<slot> slots_;
  std::size_t size_ = 0;
};

// For each id, the positions that name it, in increasing order, in one array; a cursor per id
// passes the positions a predicate has retired at its head, once and for all.
class position_lists {
 public:
  // names(i, visit) calls visit(id) for each id position i names.
  template <class Names>
  position_lists(std::size_t positions, std::size_t ids, Names names)
      : start_(ids + 1, 0), next_(ids, 0) {
    for (std::size_t i = 0; i < positions; ++i) names(i, [&](int32_t id) { ++start_[id + 1]; });
    for (std::size_t k = 0; k < ids; ++k) start_[k + 1] += start_[k];
    at_.resize(std::size_t(start_[ids]));
    std::vector<int32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < positions; ++i)
      names(i, [&](int32_t id) { at_[std::size_t(fill[std::size_t(id)]++)] = int32_t(i); });
    for (std::size_t k = 0; k < ids; ++k) next_[k] = start_[k];
  }
  // The first position of the id not retired; -1 when there is none.
  template <class Retired>
  int32_t first_left(int32_t id, Retired retired) {
    int32_t& n = next_[std::size_t(id)];
    const int32_t end = start_[std::size_t(id) + 1];
    while (n < end && retired(at_[std::size_t(n)])) ++n;
    return n < end ? at_[std::size_t(n)] : -1;
  }
  // The positions from the cursor on.
  const int32_t* begin(int32_t id) const { return at_.data() + next_[std::size_t(id)]; }
  const int32_t* end(int32_t id) const { return at_.data() + start_[std::size_t(id) + 1]; }

 private:
  std::vector<int32_t> start_;
  std::vector<int32_t> next_;
  std::vector<int32_t> at_;
};

std::size_t point_key_hash::operator()(const point_key& k) const {
  return std::size_t(mix(bits(k.x) ^ mix(bits(k.y) ^ mix(bits(k.z)))));
}

// A point of the plane's frame as the section sees it: x along the plane, y the height.
Archi_point along_plane(const Archi_point& p) { return {p.x(), p.z(), 0.0}; }

// A copy of the polygon becomes the hole of the first polygon of the collection that holds it;
// false when none does.
bool into_first_container(Archi_poly_collection& collection, const Archi_polygon& p) {
  for (int32_t k = 0; k < collection.count(); ++k)
    if (collection[k]->contains(p)) {
      collection[k]->add_hole(std::make_unique<Archi_polygon>(p));
      return true;
    }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- the chaining list

// The screened edges in list order, each taken out at most once, indexed by the first two faces
// and the first two vertices of each edge. Each index lists its edges' positions in increasing
// order and passes the taken ones at its head once and for all, so the first edge left in list
// order that shares a face (or a vertex) is found without scanning the list.
class Archi_3d_description::slice::chain_list {
  // Whether the edge at a position has left the list.
  struct taken_test {
    const std::vector<char>* taken;
    bool operator()(int32_t i) const { return (*taken)[std::size_t(i)] != 0; }
  };
  taken_test is_taken() const { return {&taken_}; }

 public:
  explicit chain_list(std::vector<Archi_3d_edge*> edges)
      : edges_(std::move(edges)),
        taken_(edges_.size(), 0),
        left_(edges_.size()),
        face_ids_(2 * edges_.size()),
        vertex_ids_(2 * edges_.size()),
        by_face_(index(edges_, face_ids_, &Archi_3d_edge::polygons)),
        by_vertex_(index(edges_, vertex_ids_, &Archi_3d_edge::vertices)) {}

  bool empty() const { return left_ == 0; }

  Archi_3d_edge* take_first() {
    while (head_ < edges_.size() && taken_[head_]) ++head_;
    if (head_ == edges_.size()) return nullptr;
    return take(int32_t(head_));
  }

  // The first edge left that shares a face with last; else the first edge left that some edge
  // of the bodies bridges with last. Null when there is neither.
  Archi_3d_edge* take_next(const Archi_3d_edge& last) {
    int32_t best = -1;
    for (std::size_t k = 0; k < first_two(last.polygons()); ++k) {
      const int32_t id = face_ids_.find(last.polygons()[k]);
      if (id < 0) continue;
      const int32_t i = by_face_.first_left(id, is_taken());
      if (i >= 0 && (best < 0 || i < best)) best = i;
    }
    if (best < 0) best = first_bridged(last);
    return best < 0 ? nullptr : take(best);
  }

  // The two edges share a face, or some edge of the bodies joins them.
  static bool are_linked(const Archi_3d_edge& a, const Archi_3d_edge& b) {
    if (a.shares_polygon(b)) return true;
    if (a.shares_vertex(b)) return false;
    bool linked = false;
    for_each_edge_at(b, [&](const Archi_3d_edge& e) {
      if (!linked && e.shares_vertex(a)) linked = true;
    });
    return linked;
  }

 private:
  using ids = dense_ids<const void*, pointer_hash>;

  // The positions of the edges by the first two entries of one of their reference lists.
  template <class T>
  static position_lists index(const std::vector<Archi_3d_edge*>& edges, ids& keys,
                              const std::vector<T*>& (Archi_3d_edge::*list)() const) {
    std::vector<int32_t> named(2 * edges.size(), -1);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const auto& l = (edges[i]->*list)();
      for (std::size_t k = 0; k < first_two(l); ++k) named[2 * i + k] = keys.insert(l[k]);
    }
    return position_lists(edges.size(), keys.size(), [&](std::size_t i, auto visit) {
      for (std::size_t k = 0; k < 2; ++k)
        if (named[2 * i + k] >= 0) visit(named[2 * i + k]);
    });
  }

  // Every edge of the bodies that shares a vertex with e: found through e's first two vertices'
  // own edge lists, which hold exactly the edges naming the vertex (each edge of a body is
  // listed by its vertices, and a vertex lists only edges of its body).
  template <class F>
  static void for_each_edge_at(const Archi_3d_edge& e, F visit) {
    for (std::size_t k = 0; k < first_two(e.vertices()); ++k) {
      const Archi_3d_vertex* v = e.vertices()[k];
      for (const Archi_3d_edge* other : v->edges()) {
        const auto& ov = other->vertices();
        const std::size_t n = first_two(ov);
        if ((n > 0 && ov[0] == v) || (n > 1 && ov[1] == v)) visit(*other);
      }
    }
  }

  Archi_3d_edge* take(int32_t i) {
    taken_[std::size_t(i)] = 1;
    --left_;
    return edges_[std::size_t(i)];
  }

  // The first edge C left, in list order, that shares no vertex with last and a vertex with
  // some edge that shares a vertex with last.
  int32_t first_bridged(const Archi_3d_edge& last) {
    std::vector<const Archi_3d_vertex*> reach;
    for_each_edge_at(last, [&](const Archi_3d_edge& e) {
      for (std::size_t k = 0; k < first_two(e.vertices()); ++k) reach.push_back(e.vertices()[k]);
    });
    int32_t best = -1;
    for (const Archi_3d_vertex* v : reach) {
      const int32_t id = vertex_ids_.find(v);
      if (id < 0 || by_vertex_.first_left(id, is_taken()) < 0) continue;
      for (const int32_t* at = by_vertex_.begin(id); at != by_vertex_.end(id); ++at) {
        const int32_t i = *at;
        if (best >= 0 && i >= best) break;
        if (taken_[std::size_t(i)] || edges_[std::size_t(i)]->shares_vertex(last)) continue;
        best = i;
        break;
      }
    }
    return best;
  }

  std::vector<Archi_3d_edge*> edges_;
  std::vector<char> taken_;
  std::size_t left_;
  std::size_t head_ = 0;
  ids face_ids_;
  ids vertex_ids_;
  position_lists by_face_;
  position_lists by_vertex_;
};

// ---------------------------------------------------------------- the slice

Archi_3d_description::slice::slice(const std::vector<Archi_3d_body>& bodies, double x_offset)
    : x_offset_(x_offset), bodies_(bodies) {}

Archi_3d_description::slice::~slice() { bodies_.clear(); }

void Archi_3d_description::slice::to_plane_frame(const Archi_plane& plane) {
  const Archi_point offset = plane.local_offset();
  const Archi_matrix rotation = plane.local_rotation();
  const Archi_point along(x_offset_, 0, 0);
  for (Archi_3d_body& b : bodies_) {
    b += offset;
    b *= rotation;
    b += along;
  }
}

void Archi_3d_description::slice::collect_cut_edges(std::vector<Archi_3d_edge*>& edges) const {
  edges.clear();
  for (const Archi_3d_body& b : bodies_)
    for (const auto& e : b.edges()) {
      const int32_t c = e->classify();
      if (c == 2 || c == 3 || c == 4) edges.push_back(e.get());
    }
}

void Archi_3d_description::slice::screen_touching_edges(std::vector<Archi_3d_edge*>& edges) const {
  // The edges of one cut point, in list order: all of them leave the list together, when the
  // first touching edge of that point is met.
  const std::size_t n = edges.size();
  dense_ids<point_key, point_key_hash> points(n);
  std::vector<int32_t> group(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    point_key k;
    if (key_of(edges[i]->get_cut_point(), k)) group[i] = points.insert(k);
  }
  position_lists same(n, points.size(), [&](std::size_t i, auto visit) {
    if (group[i] >= 0) visit(group[i]);
  });
  std::vector<char> gone(n, 0);
  std::vector<Archi_3d_edge*> result;
  result.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (gone[i]) continue;
    gone[i] = 1;
    result.push_back(edges[i]);
    if (edges[i]->classify() == 4 || group[i] < 0) continue;
    const Archi_point side = edges[i]->get_side();
    for (int32_t at; (at = same.first_left(
                          group[i], [&](int32_t j) { return gone[std::size_t(j)] != 0; })) >= 0;) {
      gone[std::size_t(at)] = 1;
      if (edges[std::size_t(at)]->get_side() == side) result.push_back(edges[std::size_t(at)]);
    }
  }
  edges = std::move(result);
}

void Archi_3d_description::slice::build_polygon(const std::vector<Archi_3d_edge*>& chain,
                                                Archi_polygon& out) const {
  out.clear();
  rounded_point_index seen(chain.size());
  for (const Archi_3d_edge* e : chain) {
    const Archi_point p = along_plane(e->get_cut_point());
    if (seen.insert(p)) out.add_vertex(p);
  }
}

bool Archi_3d_description::slice::next_polygon(chain_list& list, Archi_polygon& out) const {
  if (list.empty()) return false;
  std::vector<Archi_3d_edge*> chain{list.take_first()};
  while (!list.empty()) {
    Archi_3d_edge* next = list.take_next(*chain.back());
    if (!next) break;
    chain.push_back(next);
  }
  if (chain.size() <= 2 || !chain_list::are_linked(*chain.front(), *chain.back())) return false;
  build_polygon(chain, out);
  return true;
}

std::vector<Archi_3d_edge*> Archi_3d_description::slice::cut_edges(const Archi_plane& plane) {
  to_plane_frame(plane);
  std::vector<Archi_3d_edge*> edges;
  collect_cut_edges(edges);
  screen_touching_edges(edges);
  return edges;
}

template <class Place>
bool Archi_3d_description::slice::chain_loops(chain_list& list, Place place) const {
  while (!list.empty()) {
    Archi_polygon p;
    if (!next_polygon(list, p)) return false;
    place(p);
  }
  return true;
}

bool Archi_3d_description::slice::add_section_polygons(Archi_plane plane,
                                                       Archi_poly_collection& out) {
  std::vector<Archi_3d_edge*> edges = cut_edges(plane);
  if (edges.empty()) return false;
  out.clear();
  chain_list list(std::move(edges));
  const bool closed = chain_loops(list, [&](const Archi_polygon& p) {
    if (!into_first_container(out, p)) out.add(p);
  });
  out.nest_holes();
  return closed;
}

bool Archi_3d_description::slice::merge_section_polygons(Archi_plane plane,
                                                         Archi_poly_collection& out) {
  std::vector<Archi_3d_edge*> edges = cut_edges(plane);
  if (edges.empty()) return false;
  chain_list list(std::move(edges));
  return chain_loops(list, [&](Archi_polygon& p) {
    // Only the new loop moves: polygons already held stay, whatever lies inside it.
    if (into_first_container(out, p)) return;
    Archi_poly_collection rest;
    for (int32_t i = 0; i < out.count(); ++i) {
      const Archi_polygon& q = *out[i];
      if (p.contains(q))
        p.add_hole(std::make_unique<Archi_polygon>(q));
      else
        rest.add(q);
    }
    rest.add(p);
    out = rest;
  });
}

bool Archi_3d_description::slice::section_bounds(Archi_plane plane, Archi_rect& out) {
  to_plane_frame(plane);
  bool met = false;
  for (const Archi_3d_body& b : bodies_)
    for (const auto& e : b.edges()) {
      // An edge read without its vertices has no first point to give.
      if (e->vertices().empty()) continue;
      const Archi_point p = along_plane(e->vertices().front()->point());
      if (!met)
        out = Archi_rect(p, p);
      else
        out.include(p);
      met = true;
    }
  return met;
}

bool Archi_3d_description::slice::is_cut_by(Archi_plane plane) {
  to_plane_frame(plane);
  for (const Archi_3d_body& b : bodies_)
    for (const auto& e : b.edges()) {
      const int32_t c = e->classify();
      if (c == 2 || c == 3 || c == 4) return true;
    }
  return false;
}

// ---------------------------------------------------------------- entry points

bool Archi_3d_description::add_section_polygons(Archi_plane plane, Archi_poly_collection& out,
                                                double x_offset) const {
  slice s(bodies_, x_offset);
  return s.add_section_polygons(plane, out);
}

bool Archi_3d_description::merge_section_polygons(Archi_plane plane, Archi_poly_collection& out,
                                                  double x_offset) const {
  slice s(bodies_, x_offset);
  return s.merge_section_polygons(plane, out);
}

bool Archi_3d_description::section_bounds(Archi_plane plane, Archi_rect& out,
                                          double x_offset) const {
  slice s(bodies_, x_offset);
  return s.section_bounds(plane, out);
}

bool Archi_3d_description::is_cut_by(Archi_plane plane) const {
  slice s(bodies_, 0);
  return s.is_cut_by(plane);
}

}  // namespace Archi_frame
