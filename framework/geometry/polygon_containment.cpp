// Point, edge and polygon containment, crossings, shared and parallel edges, intrusion.

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "framework/geometry/contour_index.h"
#include "framework/geometry/corner.h"
#include "framework/geometry/halfway.h"
#include "framework/base/errors.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/ray_crossing.h"

namespace Archi_frame {

namespace {

void append_new(const std::vector<Archi_point>& found, std::vector<Archi_point>& points) {
  for (const Archi_point& q : found)
    if (std::find(points.begin(), points.end(), q) == points.end()) points.push_back(q);
}

}  // namespace

const contour_index& Archi_polygon::index() const {
  if (!index_ || index_->revision() != contour_.revision()) {
    bool fails = false;
    try {
      orientation();
    } catch (const Bad_line&) {
      fails = true;
    }
    index_ = std::make_shared<const contour_index>(contour_, fails);
  }
  const contour_index::box& b = index_->extent();
  reach_[0] = b.x0;
  reach_[1] = b.y0;
  reach_[2] = b.x1;
  reach_[3] = b.y1;
  reach_revision_ = index_->orientation_fails() ? 0 : index_->revision();
  return *index_;
}

bool Archi_polygon::contains_point_indexed(const Archi_point& p) const {
  const contour_index& ix = index();
  // The answer needs no sense, but finding it is where a zero-length edge at the topmost
  // vertex fails, and the containment tests pass that failure on.
  if (ix.orientation_fails()) throw Bad_line();
  if (ix.outside(p)) return false;
  // A point the border holds belongs to the polygon, as the 0 of position_of says.
  if (ix.on_contour(contour_, p)) return true;
  // Counting the crossings with the edges themselves, arcs as arcs, decides for the region
  // the outline bounds: a chord polygon may run the other way from the outline (a
  // crescent) or cross itself, and a point on a chord lies strictly inside or outside.
  return ix.region_holds(contour_, p);
}

bool Archi_polygon::contains_point(const Archi_point& p, bool with_holes) const {
  return with_holes ? inside_nested(p, false) : contains_point(p);
}

bool Archi_polygon::inside_nested(const Archi_point& p, bool invert) const {
  for (const auto& h : holes_)
    if (h->inside_nested(p, !invert)) return invert;
  return contains_point(p);
}

bool Archi_polygon::contains_by_chords(const Archi_point& p) const {
  // A copy only when the contour has to be turned round to run clockwise.
  std::optional<Archi_polygon> turned;
  if (orientation_ != 1) {
    turned.emplace(*this);
    turned->set_orientation(1);
  }
  const Archi_path& c = turned ? turned->contour_ : contour_;
  int32_t n = c.point_count();
  for (int32_t k = n - 1; k >= 0; --k) {
    const Archi_point& v = *c[k];
    // On a clockwise contour the counterclockwise sweep from the previous vertex to
    // the next one is the inside angle.
    if (!p.in_angle(*c[k - 1], v, *c[k + 1])) continue;
    Archi_segment sight(p, v);
    bool crossed = false;
    // A chord crossed ends the test for this vertex; one that cannot be built or met is
    // not crossed.
    for (int32_t j = k - n + 2; j <= k - 1 && !crossed; ++j)
      crossed = sight.meet(Archi_segment(*c[j - 1], *c[j])).met();
    if (!crossed) return true;
  }
  return false;
}

uint32_t Archi_polygon::position_of(const Archi_point& p, bool with_holes) const {
  if (on_contour(p)) return 0;
  return contains_point(p, with_holes) ? 1 : 2;
}

bool Archi_polygon::on_contour(const Archi_point& p) const {
  return index().on_contour(contour_, p);
}

bool Archi_polygon::contains(const Archi_polygon& other) const {
  for (int32_t i = 0; i < other.contour_.point_count(); ++i)
    if (!contains_point(*other.contour_[i])) return false;
  return true;
}

bool Archi_polygon::contains_any(const Archi_polygon& other) const {
  for (int32_t i = 0; i < other.contour_.point_count(); ++i)
    if (contains_point(*other.contour_[i])) return true;
  return false;
}

bool Archi_polygon::contains_edge(const Archi_arc_edge& e) const {
  if (!contains_point(e.start())) return false;
  // Where e meets the border at its own end it arrives rather than leaves: judge it by
  // the direction back along e, as its start is judged by the direction forward.
  auto heading = [&](const Archi_point& q) {
    if (q == e.end() && q != e.start()) return e.tangent_at(q) * -1.0;
    return e.tangent_at(q);
  };
  std::vector<Archi_point> found;
  // Only edges whose boxes meet e's can meet it.
  std::vector<int32_t> near;
  index().edges_near(contour_index::reach_of(e), near);
  for (int32_t i : near) {
    Archi_arc_edge edge = contour_.get_edge(i);
    edge.intersections(e, found, false);
    for (const Archi_point& q : found) {
      if (q == edge.start()) {
        Archi_point t = heading(q);
        Archi_point n1 = edge_normal(i - 1, 1, q), n2 = edge_normal(i, 1, q);
        Archi_point u1 = t.projection(n1).unit(), u2 = t.projection(n2).unit();
        bool reflex = contour_.in_reflex_opening(q + n1 + n2, i);
        if (!reflex) {
          if (!(u1 == n1 && u2 == n2)) return false;
        } else if (u1 != n1 && u2 != n2) {
          return false;
        }
      } else if (q == edge.end()) {
        // Met again as the start of the next edge, at its own corner.
        continue;
      } else if (q == e.start() || q == e.end()) {
        Archi_point n = edge_normal(i, 1, q);
        if (heading(q).projection(n).unit() != n) return false;
      } else {
        Archi_point t = e.tangent_at(q), border = edge.tangent_at(q);
        if (t != border && t != border * -1.0) return false;
      }
    }
  }
  return true;
}

void Archi_polygon::crossings(const Archi_segment& s, bool with_holes,
                              std::vector<Archi_point>& points) const {
  crossings(Archi_arc_edge(s), with_holes, points);
}

void Archi_polygon::crossings(const Archi_arc_edge& e, bool with_holes,
                              std::vector<Archi_point>& points) const {
  std::vector<Archi_point> found;
  // Only edges whose boxes meet e's can meet it; they come in the contour's order.
  std::vector<int32_t> near;
  index().edges_near(contour_index::reach_of(e), near);
  for (int32_t i : near) {
    contour_.get_edge(i).intersections(e, found, false);
    append_new(found, points);
  }
  if (with_holes)
    for (const auto& h : holes_) h->crossings(e, true, points);
}

void Archi_polygon::crossings(const Archi_implicit_line& line, bool with_holes,
                              std::vector<Archi_point>& points) const {
  std::vector<Archi_point> found;
  for (int32_t i = 0; i < contour_.edge_count(); ++i) {
    contour_.get_edge(i).intersections(line, found, false);
    append_new(found, points);
  }
  if (with_holes)
    for (const auto& h : holes_) h->crossings(line, true, points);
}

void Archi_polygon::shared_edges(const Archi_polygon& other,
                                 std::vector<Archi_segment>& segments) const {
  for (int32_t i = 0; i < contour_.edge_count(); ++i)
    for (int32_t j = 0; j < other.contour_.edge_count(); ++j)
      if (contour_.get_segment(i) == other.contour_.get_segment(j))
        segments.push_back(contour_.get_segment(i));
}

void Archi_polygon::parallel_edges(const Archi_point& direction,
                                   std::vector<Archi_segment>& segments, bool with_holes) const {
  Archi_segment reference(Archi_point(), direction);
  for (int32_t i = 0; i < contour_.edge_count(); ++i)
    if (contour_.get_segment(i).is_parallel(reference)) segments.push_back(contour_.get_segment(i));
  if (with_holes)
    for (const auto& h : holes_) h->parallel_edges(direction, segments, true);
}

Archi_polygon Archi_polygon::split_at_crossings(const Archi_polygon& cutter) const {
  Archi_polygon result(*this);
  Archi_path scratch(5);
  for (int32_t i = 0; i < cutter.contour_.edge_count(); ++i) {
    Archi_arc_edge cut = cutter.contour_.get_edge(i);
    for (int32_t k = 0; k < result.contour_.edge_count(); ++k)
      scratch += result.contour_.get_edge(k).split_at_crossings(cut);
    // The last point repeats the first vertex.
    scratch.remove_points(scratch.point_count() - 1, 1);
    result.set_contour(scratch);
    scratch.clear();
  }
  return result;
}

bool Archi_polygon::intrudes(const Archi_polygon& other) const {
  // The other reaches into the inside when the two insides share some area. Split where they
  // meet, every edge lies wholly inside, outside or along the other outline, so: a vertex of the
  // other strictly inside, a piece of its border strictly inside, a piece of this border
  // strictly inside the other, or a piece of border the two share with their insides on one
  // side. Outlines that only touch (at points, or along their borders from either side) do not
  // reach in.
  Archi_polygon s = other.split_at_crossings(*this);
  auto strictly_inside = [](const Archi_polygon& p, const Archi_point& q) {
    return p.contains_point(q) && !p.on_contour(q);
  };
  for (int32_t i = 0; i < s.contour_.point_count(); ++i)
    if (strictly_inside(*this, *s.contour_[i])) return true;
  for (int32_t i = 0; i < s.contour_.edge_count(); ++i)
    if (strictly_inside(*this, halfway(s.contour_.get_edge(i)))) return true;
  Archi_polygon t = split_at_crossings(other);
  for (int32_t i = 0; i < t.contour_.edge_count(); ++i)
    if (strictly_inside(s, halfway(t.contour_.get_edge(i)))) return true;
  bool same_sense = s.orientation() == orientation();
  for (int32_t i = 0; i < s.contour_.edge_count(); ++i) {
    Archi_arc_edge piece = s.contour_.get_edge(i);
    Archi_point m = halfway(piece);
    for (int32_t j = 0; j < contour_.edge_count(); ++j) {
      Archi_arc_edge edge = contour_.get_edge(j);
      if (!edge.contains(m, true, 6)) continue;
      Archi_point a = piece.tangent_at(m), b = edge.tangent_at(m);
      bool along = a.x() * b.x() + a.y() * b.y() > 0;
      if (along == same_sense) return true;
      break;
    }
  }
  return false;
}

bool Archi_polygon::overlaps(const Archi_polygon& a, const Archi_polygon& b) {
  Archi_polygon fa(a), fb(b);
  fa.flatten();
  fb.flatten();
  return fa.intrudes(fb) || fb.intrudes(fa);
}

}  // namespace Archi_frame
