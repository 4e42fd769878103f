// What result edges run along: the carriers (lines and circles) of the inputs' edges, the chords
// that stand for them in the overlay, and the search for the carrier of a result edge.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "hostsim/geometry/boost.h"
#include "hostsim/geometry/box_grid.h"
#include "hostsim/geometry/carriers.h"
#include "hostsim/geometry/flatten.h"
#include "hostsim/geometry/scratch.h"
#include "hostsim/geometry/shape.h"

namespace hostsim::polygon2d {

// A stretch a result edge may run along: a straight edge or a chord of an input (finite), or an
// offset chord of a resized contour, which the joins may lengthen (infinite).
struct piece {
  vec a, b;
  int carrier;
  bool infinite;
};

struct trace {
  std::vector<carrier> carriers;
  std::vector<piece> pieces;
  double reach = 0;  // how far a result may run along a piece beyond its ends (joins of offsets)
  std::vector<vec> vertices;  // exact vertices of the inputs that results keep
  double scale = 1;
  double tol() const { return 1e-9 * scale; }

  void see(vec p) { scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)}); }

  // The indexes of carriers[from, end), given one after the other: an equal carrier already
  // known (or given before) is shared, the first of them. The carriers given are appended where
  // they are kept, so that the ones kept need no copy: those not shared move down over the
  // shared, and the rest go.
  void add_all(std::size_t from, std::vector<int>& ids);

  trace() = default;
  trace(const trace&) = default;
  trace(trace&&) = default;
  trace& operator=(const trace&) = default;
  trace& operator=(trace&&) = default;
  ~trace() {
    spares<carrier>::give(std::move(carriers));
    spares<piece>::give(std::move(pieces));
    spares<vec>::give(std::move(vertices));
  }

  // Room for more input edges (lines and arcs) and their chords.
  void reserve(std::size_t lines, std::size_t arcs, std::size_t chords) {
    spares<carrier>::grow(carriers, carriers.size() + lines + arcs);
    spares<vec>::grow(vertices, vertices.size() + lines + arcs);
    spares<piece>::grow(pieces, pieces.size() + chords);
    lines_seen_ += lines;
    arcs_seen_ += arcs;
    lookup.reserve(lines_seen_, arcs_seen_);
  }

  carrier_lookup lookup;
  std::size_t lines_seen_ = 0, arcs_seen_ = 0;

 private:
  double tol_of(const carrier& k) const {
    return 1e-9 * std::max(scale, k.is_circle ? k.c.radius : 0.0);
  }
  // Keeps k as carriers[at], at or below where it was given.
  int keep(const carrier& k, std::size_t at) {
    carriers[at] = k;
    int id = int(at);
    // Lines go into the cells only when a search needs them (file_lines); they are searched
    // in sorted_ first.
    if (k.is_circle) lookup.file(carriers, id);
    return id;
  }
  // Files the lines kept since the last time, below end, into lookup.
  void file_lines(std::size_t end) {
    for (; lines_filed_ < end; ++lines_filed_)
      if (!carriers[lines_filed_].is_circle) lookup.file(carriers, int(lines_filed_));
  }
  sorted_lines sorted_;  // the lines kept by add_all, by their keys
  std::size_t lines_filed_ = 0;
};

// The carriers and chords of an input contour, as results keep them.
void trace_contour(const contour& c, const flat_contour& f, trace& t);

// Boost simplifies a buffer's input by a thousandth of the distance first, which would merge
// chords of flattened arcs; the chords are kept so that the results run along known lines.
// Corners sharper than this many distances are cut.
constexpr double miter_limit = 10;

struct exact_distance : bg::strategy::buffer::distance_symmetric<double> {
  using distance_symmetric::distance_symmetric;
  double simplify_distance() const { return 0; }
};

// The carriers of a counterclockwise contour grown outward by d, and its offset chords.
void trace_offset_contour(const contour& c, const flat_contour& f, double d, trace& t);

// The pieces by their boxes, widened by the tolerance and by the reach of offset pieces: the
// finite pieces in one grid, the offset pieces (whose boxes the reach makes large) in a tree and
// by their lines.
class piece_index {
 public:
  explicit piece_index(const trace& t);
  const line_index& lines() const { return lines_; }
  // The length of piece i.
  double length_of(std::size_t i) const { return (*lengths_)[i]; }
  // Every finite piece whose box holds p.
  template <class F>
  void finite_near(vec p, F&& f) const {
    grid_.near(p.x, p.y, p.x, p.y, [&](uint32_t i) { f(std::size_t(i)); });
  }
  // The box of every point that starts an edge piece i holds, as filed.
  const box_grid::box& reach(std::size_t i) const { return (*reaches_)[i]; }
  // Whether there are offset pieces.
  bool has_offsets() const { return offsets_; }
  // Every offset piece whose box meets the box of p and q.
  template <class F>
  void near(vec p, vec q, F&& f) const {
    bbox b(bpt(std::min(p.x, q.x), std::min(p.y, q.y)),
           bpt(std::max(p.x, q.x), std::max(p.y, q.y)));
    for (auto it = tree_.qbegin(bgi::intersects(b)); it != tree_.qend(); ++it) f(it->second);
  }

 private:
  box_grid grid_;
  bool offsets_ = false;
  bgi::rtree<std::pair<bbox, std::size_t>, bgi::quadratic<16>> tree_;
  line_index lines_;
  scratch<double> lengths_;
  scratch<box_grid::box> reaches_;
};

// The carrier a result edge p -> q runs along, or -1. Of several, the first piece wins.
int classify(vec p, vec q, const trace& t, const piece_index& index);

}  // namespace hostsim::polygon2d
