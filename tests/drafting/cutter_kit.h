// The cutter tests' pieces: a cutter over plain polygons, the same cutter with the plain scans
// the indexed ones must agree with, and polygons written as vertex lists.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/drafting/cutter.h"

namespace cutter_test {

using namespace Archi_frame;
using xy = std::pair<double, double>;
using vertex_list = std::vector<xy>;

// Sources are given as polygons; pieces stay polygons.
class polygon_cutter : public Archi_poly_cutter {
 public:
  bool set_source(Archi_element*) override { return false; }
  Archi_element* get_piece(int32_t, uint32_t) override { return nullptr; }
  uint32_t piece_count(int32_t side) override { return count(side); }

  using Archi_poly_cutter::follow_contour;
  using Archi_poly_cutter::side_of;
};

// Every crossing scanned at every step, every crossing for every source, every piece for every
// hole: the forms the indexes stand in for.
class plain_cutter : public polygon_cutter {
 protected:
  int32_t next_on_edge(const Archi_cut_position& at, int32_t side) const override {
    const int32_t n = int32_t(crossings().size());
    int32_t best = -1;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t i = side == 2 ? k : n - 1 - k;
      const Archi_cut_crossing& c = *crossings()[std::size_t(i)];
      if (c.used || c.contour.polygon != at.polygon || c.contour.edge != at.edge) continue;
      if (!(c.contour.offset > at.offset)) continue;
      if (best < 0 || c.contour.offset < crossings()[std::size_t(best)]->contour.offset) best = i;
    }
    return best;
  }
  bool source_crossed(uint32_t source) const override {
    for (const auto& c : crossings())
      if (c->contour.polygon == source) return true;
    return false;
  }
  Archi_polygon* piece_holding(const polygon_list& list, const Archi_polygon& hole) const override {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if ((*it)->contains(hole)) return it->get();
    return nullptr;
  }
};

inline Archi_polygon polygon_of(const vertex_list& v, bool hole = false) {
  Archi_polygon p(hole, 5);
  for (const auto& [x, y] : v) p.add_vertex(Archi_point(x, y, 0));
  return p;
}

inline vertex_list vertices_of(const Archi_polygon& p) {
  vertex_list out;
  for (int32_t i = 0; i < p.vertex_count(); ++i)
    out.emplace_back(p.contour().point(i).x(), p.contour().point(i).y());
  return out;
}

// An outline with holes, each hole given as its own vertex list.
inline Archi_polygon with_holes(const vertex_list& outer, const std::vector<vertex_list>& holes) {
  Archi_polygon p = polygon_of(outer);
  for (const auto& h : holes) p.add_hole(std::make_unique<Archi_polygon>(polygon_of(h, true)));
  return p;
}

}  // namespace cutter_test
