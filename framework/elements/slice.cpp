// The cut of a 3D model by a vertical plane, and the description's four entry points to it.
#include "framework/elements/slice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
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
  static uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t operator()(const point_key& k) const {
    return std::size_t(mix(bits(k.x) ^ mix(bits(k.y) ^ mix(bits(k.z)))));
  }
};

bool key_of(const Archi_point& p, point_key& k) {
  // -0.0 and 0.0 are one key: adding 0.0 turns the one into the other.
  k = {rounded_to_digits(p.x(), 6) + 0.0, rounded_to_digits(p.y(), 6) + 0.0,
       rounded_to_digits(p.z(), 6) + 0.0};
  return !std::isnan(k.x) && !std::isnan(k.y) && !std::isnan(k.z);
}

// A point of the plane's frame as the section sees it: x along the plane, y the height.
Archi_point along_plane(const Archi_point& p) { return {p.x(), p.z(), 0.0}; }

// The first polygon of the collection that holds the polygon; -1 when none does.
int32_t first_container(const Archi_poly_collection& collection, const Archi_polygon& p) {
  for (int32_t k = 0; k < collection.count(); ++k)
    if (collection[k]->contains(p)) return k;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- the chaining list

// The screened edges in list order, each taken out at most once, indexed by the first two faces
// and the first two vertices of each edge. A bucket lists its edges' positions in increasing
// order and skips the taken ones at its head once and for all, so the first edge left in list
// order that shares a face (or a vertex) is found without scanning the list.
class Archi_3d_description::slice::chain_list {
 public:
  explicit chain_list(std::vector<Archi_3d_edge*> edges)
      : edges_(std::move(edges)), taken_(edges_.size(), 0), left_(edges_.size()) {
    by_face_.reserve(edges_.size());
    by_vertex_.reserve(edges_.size());
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      const Archi_3d_edge& e = *edges_[i];
      for (std::size_t k = 0; k < first_two(e.polygons()); ++k)
        by_face_[e.polygons()[k]].at.push_back(int32_t(i));
      for (std::size_t k = 0; k < first_two(e.vertices()); ++k)
        by_vertex_[e.vertices()[k]].at.push_back(int32_t(i));
    }
  }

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
      auto it = by_face_.find(last.polygons()[k]);
      if (it == by_face_.end()) continue;
      const int32_t i = first_left(it->second);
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
  struct bucket {
    std::vector<int32_t> at;
    std::size_t next = 0;
  };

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

  int32_t first_left(bucket& b) const {
    while (b.next < b.at.size() && taken_[std::size_t(b.at[b.next])]) ++b.next;
    return b.next < b.at.size() ? b.at[b.next] : -1;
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
      auto it = by_vertex_.find(v);
      if (it == by_vertex_.end()) continue;
      bucket& b = it->second;
      if (first_left(b) < 0) continue;
      for (std::size_t j = b.next; j < b.at.size(); ++j) {
        const int32_t i = b.at[j];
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
  std::unordered_map<const void*, bucket> by_face_;
  std::unordered_map<const void*, bucket> by_vertex_;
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
  std::unordered_map<point_key, int32_t, point_key_hash> ids;
  ids.reserve(n);
  std::vector<std::vector<int32_t>> members;
  std::vector<int32_t> group(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    point_key k;
    if (!key_of(edges[i]->get_cut_point(), k)) continue;
    auto [it, fresh] = ids.emplace(k, int32_t(members.size()));
    if (fresh) members.emplace_back();
    members[std::size_t(it->second)].push_back(int32_t(i));
    group[i] = it->second;
  }
  std::vector<std::size_t> next(members.size(), 0);
  std::vector<char> gone(n, 0);
  std::vector<Archi_3d_edge*> result;
  result.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (gone[i]) continue;
    gone[i] = 1;
    result.push_back(edges[i]);
    if (edges[i]->classify() == 4 || group[i] < 0) continue;
    const Archi_point side = edges[i]->get_side();
    const auto& same = members[std::size_t(group[i])];
    for (std::size_t& j = next[std::size_t(group[i])]; j < same.size(); ++j) {
      const std::size_t at = std::size_t(same[j]);
      if (gone[at]) continue;
      gone[at] = 1;
      if (edges[at]->get_side() == side) result.push_back(edges[at]);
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

bool Archi_3d_description::slice::add_section_polygons(Archi_plane plane,
                                                       Archi_poly_collection& out) {
  std::vector<Archi_3d_edge*> edges = cut_edges(plane);
  if (edges.empty()) return false;
  out.clear();
  chain_list list(std::move(edges));
  bool closed = true;
  while (!list.empty() && closed) {
    Archi_polygon p;
    closed = next_polygon(list, p);
    if (!closed) break;
    const int32_t k = first_container(out, p);
    if (k >= 0)
      out[k]->add_hole(std::make_unique<Archi_polygon>(p));
    else
      out.add(p);
  }
  out.nest_holes();
  return closed;
}

bool Archi_3d_description::slice::merge_section_polygons(Archi_plane plane,
                                                         Archi_poly_collection& out) {
  std::vector<Archi_3d_edge*> edges = cut_edges(plane);
  if (edges.empty()) return false;
  chain_list list(std::move(edges));
  bool closed = true;
  while (!list.empty() && closed) {
    Archi_polygon p;
    closed = next_polygon(list, p);
    if (!closed) break;
    const int32_t k = first_container(out, p);
    if (k >= 0) {
      // Only the new loop moves: polygons already held stay, whatever lies inside it.
      out[k]->add_hole(std::make_unique<Archi_polygon>(p));
      continue;
    }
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
  }
  return closed;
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
