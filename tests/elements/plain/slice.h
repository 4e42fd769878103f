// The cut by a plane step by step as plain scans of the edge list: every screening compares the
// touching edge with the whole rest of the list, chaining and the bridge search scan the list
// (and every edge of the bodies) for each link, and the polygon refuses repeated points by a scan
// of its contour. Quadratic, and the oracle the indexed cut is held to.
#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/elements/model_3d.h"

namespace plain_slice {

using namespace Archi_frame;

class cut {
 public:
  cut(const std::vector<Archi_3d_body>& bodies, double x_offset)
      : bodies_(bodies), x_offset_(x_offset) {}

  bool add_section_polygons(const Archi_plane& plane, Archi_poly_collection& out) {
    std::vector<Archi_3d_edge*> list = screened(plane);
    if (list.empty()) return false;
    out.clear();
    bool closed = true;
    while (!list.empty() && closed) {
      Archi_polygon p;
      closed = next_polygon(list, p);
      if (!closed) break;
      if (!held_by_one(out, p)) out.add(p);
    }
    out.nest_holes();
    return closed;
  }

  bool merge_section_polygons(const Archi_plane& plane, Archi_poly_collection& out) {
    std::vector<Archi_3d_edge*> list = screened(plane);
    if (list.empty()) return false;
    bool closed = true;
    while (!list.empty() && closed) {
      Archi_polygon p;
      closed = next_polygon(list, p);
      if (!closed) break;
      if (held_by_one(out, p)) continue;
      Archi_poly_collection rest;
      for (int32_t k = 0; k < out.count(); ++k) {
        if (p.contains(*out[k]))
          p.add_hole(std::make_unique<Archi_polygon>(*out[k]));
        else
          rest.add(*out[k]);
      }
      rest.add(p);
      out = rest;
    }
    return closed;
  }

  bool section_bounds(const Archi_plane& plane, Archi_rect& out) {
    to_plane_frame(plane);
    bool met = false;
    for (const Archi_3d_body& b : bodies_)
      for (const auto& e : b.edges()) {
        if (e->vertices().empty()) continue;
        const Archi_point& v = e->vertices()[0]->point();
        const Archi_point p(v.x(), v.z(), 0);
        if (met)
          out.include(p);
        else
          out = Archi_rect(p, p);
        met = true;
      }
    return met;
  }

  bool is_cut_by(const Archi_plane& plane) {
    x_offset_ = 0;
    to_plane_frame(plane);
    return !collect().empty();
  }

  // The list the loops are chained from, after the frame change, collection and screening.
  std::vector<Archi_3d_edge*> screened(const Archi_plane& plane) {
    to_plane_frame(plane);
    std::vector<Archi_3d_edge*> list = collect();
    std::vector<Archi_3d_edge*> result;
    while (!list.empty()) {
      Archi_3d_edge* e = list.front();
      list.erase(list.begin());
      result.push_back(e);
      if (e->classify() == 4) continue;
      std::vector<Archi_3d_edge*> same;
      for (auto it = list.begin(); it != list.end();) {
        if ((*it)->get_cut_point() == e->get_cut_point()) {
          same.push_back(*it);
          it = list.erase(it);
        } else {
          ++it;
        }
      }
      for (Archi_3d_edge* s : same)
        if (s->get_side() == e->get_side()) result.push_back(s);
    }
    return result;
  }

 private:
  // The first polygon that contains p takes a copy of it as a hole.
  static bool held_by_one(Archi_poly_collection& out, const Archi_polygon& p) {
    for (int32_t k = 0; k < out.count(); ++k)
      if (out[k]->contains(p)) {
        out[k]->add_hole(std::make_unique<Archi_polygon>(p));
        return true;
      }
    return false;
  }

  void to_plane_frame(const Archi_plane& plane) {
    for (Archi_3d_body& b : bodies_) {
      b += plane.local_offset();
      b *= plane.local_rotation();
      b += Archi_point(x_offset_, 0, 0);
    }
  }

  std::vector<Archi_3d_edge*> collect() {
    std::vector<Archi_3d_edge*> list;
    for (const Archi_3d_body& b : bodies_)
      for (const auto& e : b.edges()) {
        const int32_t c = e->classify();
        if (c == 2 || c == 3 || c == 4) list.push_back(e.get());
      }
    return list;
  }

  bool bridged(const Archi_3d_edge& a, const Archi_3d_edge& b) const {
    for (const Archi_3d_body& body : bodies_)
      for (const auto& e : body.edges())
        if (e->bridges(a, b)) return true;
    return false;
  }

  // Takes the found edge out of the list.
  Archi_3d_edge* find_next_edge(std::vector<Archi_3d_edge*>& list, const Archi_3d_edge& last) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Archi_3d_edge* e) { return e->shares_polygon(last); });
    if (it == list.end())
      it = std::find_if(list.begin(), list.end(),
                        [&](const Archi_3d_edge* e) { return bridged(*e, last); });
    if (it == list.end()) return nullptr;
    Archi_3d_edge* found = *it;
    list.erase(it);
    return found;
  }

  bool next_polygon(std::vector<Archi_3d_edge*>& list, Archi_polygon& out) {
    if (list.empty()) return false;
    std::vector<Archi_3d_edge*> chain{list.front()};
    list.erase(list.begin());
    while (!list.empty()) {
      Archi_3d_edge* next = find_next_edge(list, *chain.back());
      if (!next) break;
      chain.push_back(next);
    }
    const bool linked = chain.size() > 2 && (chain.front()->shares_polygon(*chain.back()) ||
                                             bridged(*chain.front(), *chain.back()));
    if (!linked) return false;
    out.clear();
    for (const Archi_3d_edge* e : chain) {
      const Archi_point c = e->get_cut_point();
      const Archi_point p(c.x(), c.z(), 0);
      if (out.vertex_count() > 0 && static_cast<const Archi_point&>(out.get_vertex(-1)) == p)
        continue;
      out.add_vertex(p, -1, true);
    }
    return true;
  }

  std::vector<Archi_3d_body> bodies_;
  double x_offset_;
};

}  // namespace plain_slice
