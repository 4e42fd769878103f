// What result edges run along: the carriers (lines and circles) of the inputs' edges, the chords
// that stand for them in the overlay, and the search for the carrier of a result edge.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "hostsim/polygon2d_boost.h"
#include "hostsim/polygon2d_flatten.h"
#include "hostsim/polygon2d_shape.h"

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

  // The carrier's index; an equal carrier already known is shared.
  int add(const carrier& k) {
    double t = 1e-9 * std::max(scale, k.is_circle ? k.c.radius : 0.0);
    for (std::size_t i = 0; i < carriers.size(); ++i) {
      const carrier& o = carriers[i];
      if (o.is_circle != k.is_circle) continue;
      if (k.is_circle) {
        if (length(o.c.centre - k.c.centre) <= t && std::fabs(o.c.radius - k.c.radius) <= t)
          return int(i);
      } else if (line_distance(o, k.a) <= t && line_distance(o, k.b) <= t) {
        return int(i);
      }
    }
    carriers.push_back(k);
    return int(carriers.size() - 1);
  }

  static double line_distance(const carrier& l, vec p) {
    vec d = l.b - l.a;
    double n = length(d);
    return n == 0 ? length(p - l.a) : std::fabs(cross(d, p - l.a)) / n;
  }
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

// The pieces by their boxes, widened by the tolerance and by the reach of offset pieces.
class piece_index {
 public:
  explicit piece_index(const trace& t);
  template <class F>
  void near(vec p, vec q, F&& f) const {
    bbox b(bpt(std::min(p.x, q.x), std::min(p.y, q.y)),
           bpt(std::max(p.x, q.x), std::max(p.y, q.y)));
    for (auto it = tree_.qbegin(bgi::intersects(b)); it != tree_.qend(); ++it) f(it->second);
  }

 private:
  bgi::rtree<std::pair<bbox, std::size_t>, bgi::quadratic<16>> tree_;
};

// The carrier a result edge p -> q runs along, or -1. Of several, the first piece wins.
int classify(vec p, vec q, const trace& t, const piece_index& index);

}  // namespace hostsim::polygon2d
