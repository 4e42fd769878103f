/*
 * Cuts polygons along a line into closed pieces for either side of it. Outlines and holes are
 * stored as separate sources; their crossings with the line are sorted along it and indexed by
 * contour edge. A piece is then walked by turns, along the line to the next crossing and along the
 * contour to the one after, until it closes. Uncrossed outlines are copied whole, and uncrossed
 * holes go to the piece that contains them. Pieces are made when a side is first asked for and
 * dropped when the line or the sources change.
 */
#include "framework/drafting/cutter.h"

#include <algorithm>
#include <cmath>

#include "framework/geometry/axis.h"

namespace Archi_frame {
namespace {

// Offsets in a strict order, NaN last.
bool offset_less(double a, double b) {
  // A plain < would call NaN equivalent to both 1 and 2 although 1 < 2, which breaks the strict
  // weak order std::sort requires.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// The same with NaN first: the by-edge index keeps the offsets no position lies before as its
// prefix.
bool offset_less_nan_first(double a, double b) {
  // Testing b first makes two NaN equivalent: either order of arguments gives false.
  if (std::isnan(b)) return false;
  if (std::isnan(a)) return true;
  return a < b;
}

bool near_on_line(double a, double b) { return std::fabs(a - b) < cut_offset_band; }

// A margin outside a piece's box beyond which no vertex can count as on the piece.
double box_margin(const Archi_rect& box) {
  // The floor of 1.0 keeps the margin at 1e-4 or more near the origin; it grows with the
  // coordinates, so a largest value of 5000 gives 0.5.
  const double size = std::max({1.0, std::fabs(box.min(0)), std::fabs(box.max(0)),
                                std::fabs(box.min(1)), std::fabs(box.max(1))});
  return 1e-4 * size;
}

}  // namespace

// Sorts in two passes because "nearly equal" is not transitive and can't sit inside a comparator:
// first by exact place, then within runs of close neighbours. Entries must not be null.
void sort_cut_crossings(std::vector<std::unique_ptr<Archi_cut_crossing>>& list) {
  using ptr = std::unique_ptr<Archi_cut_crossing>;
  std::sort(list.begin(), list.end(), [](const ptr& a, const ptr& b) {
    if (a->line.ordinal != b->line.ordinal) return a->line.ordinal < b->line.ordinal;
    return offset_less(a->line.offset, b->line.offset);
  });
  // Among crossings at practically one place, contour order decides, then the larger kind, and the
  // offset last.
  auto cluster_order = [](const ptr& a, const ptr& b) {
    if (a->contour.ordinal != b->contour.ordinal) return a->contour.ordinal < b->contour.ordinal;
    if (a->kind != b->kind) return a->kind > b->kind;
    return offset_less(a->line.offset, b->line.offset);
  };
  for (std::size_t first = 0; first < list.size();) {
    std::size_t last = first + 1;
    // Each entry is compared with its predecessor, not with the first, so a run may grow wider
    // than the band: offsets at 0, 0.6 and 1.2 bands form one run.
    while (last < list.size() && list[last]->line.ordinal == list[first]->line.ordinal &&
           near_on_line(list[last]->line.offset, list[last - 1]->line.offset))
      ++last;
    if (last - first > 1) std::sort(list.begin() + first, list.begin() + last, cluster_order);
    first = last;
  }
}

Archi_poly_cutter::~Archi_poly_cutter() { reset(); }

void Archi_poly_cutter::set_cutting_element(Archi_cutting_line* line) {
  // Crossings and pieces belong to the old line; the sources stay and can be cut by the new one.
  clear();
  Archi_elem_cutter::set_cutting_element(line);
}

void Archi_poly_cutter::reset() {
  sources_.clear();
  clear();
}

void Archi_poly_cutter::clear() {
  // Drops everything derived from the sources together: the edge index holds positions in
  // crossings_, and crossed_ runs parallel to sources_, so none may outlive the others.
  crossings_.clear();
  delete_polygons(side_1_);
  delete_polygons(side_2_);
  by_edge_.clear();
  crossed_.clear();
  boxes_.clear();
  set_computed(false);
}

void Archi_poly_cutter::add_source(const Archi_polygon& polygon) {
  // Index 0 is the outline and holes count from 1, hence the <=.
  for (int32_t i = 0; i <= polygon.hole_count(); ++i) {
    const Archi_polygon& contour = i == 0 ? polygon : polygon.get_hole(i);
    sources_.push_back(std::make_unique<Archi_polygon>(contour));
    // The outline's copy brought its holes along, which are stored as sources of their own and
    // would otherwise count twice. Removing from the highest index down leaves the remaining
    // indexes valid.
    if (i == 0)
      for (int32_t k = sources_.back()->hole_count(); k >= 1; --k) sources_.back()->remove_hole(k);
  }
  if (is_computed()) clear();
}

Archi_poly_cutter::polygon_list* Archi_poly_cutter::pieces(int32_t side) {
  return side == 1 ? &side_1_ : side == 2 ? &side_2_ : nullptr;
}

uint32_t Archi_poly_cutter::count(int32_t side) {
  polygon_list* list = pieces(side);
  if (!list) return 0;
  // An empty list stands for "not cut yet", so a side without pieces is cut anew at each call.
  if (list->empty()) cut(side, *list);
  return uint32_t(list->size());
}

Archi_polygon* Archi_poly_cutter::piece(int32_t side, uint32_t j) {
  polygon_list* list = pieces(side);
  if (!list) return nullptr;
  if (list->empty() && !cut(side, *list)) return nullptr;
  // The cutter keeps ownership; the pointer is good until the pieces are cleared.
  return j < list->size() ? (*list)[j].get() : nullptr;
}

// ---------------------------------------------------------------- crossings

void Archi_poly_cutter::find_crossings() {
  if (!cutting_line()) return;
  clear();
  // Has to follow clear(), which resets the flag.
  set_computed(true);
  cutting_line()->find_crossings(sources_, crossings_);
  // Must run before sorting and indexing, which dereference every entry and use its polygon number
  // unchecked.
  drop_unusable_crossings();
  if (!crossings_.empty()) sort_crossings();
  build_indexes();
}

void Archi_poly_cutter::drop_unusable_crossings() {
  auto usable = [this](const std::unique_ptr<Archi_cut_crossing>& c) {
    // The order of tests matters: null first, then the polygon number, which guards the lookup
    // below.
    if (!c || c->contour.polygon >= sources_.size()) return false;
    const Archi_polygon* s = sources_[c->contour.polygon].get();
    return s && int64_t(c->contour.edge) < int64_t(s->vertex_count());
  };
  crossings_.erase(std::remove_if(crossings_.begin(), crossings_.end(),
                                  [&](const auto& c) { return !usable(c); }),
                   crossings_.end());
}

void Archi_poly_cutter::build_indexes() {
  by_edge_.clear();
  by_edge_.reserve(crossings_.size());
  crossed_.assign(sources_.size(), 0);
  for (std::size_t i = 0; i < crossings_.size(); ++i) {
    const Archi_cut_position& p = crossings_[i]->contour;
    // Stores the position in the sorted list, so crossings_ must not be reordered after this.
    by_edge_.push_back({p.polygon, p.edge, p.offset, int32_t(i)});
    crossed_[p.polygon] = 1;
  }
  std::sort(by_edge_.begin(), by_edge_.end(), [](const edge_entry& a, const edge_entry& b) {
    if (a.polygon != b.polygon) return a.polygon < b.polygon;
    if (a.edge != b.edge) return a.edge < b.edge;
    if (offset_less_nan_first(a.offset, b.offset)) return true;
    if (offset_less_nan_first(b.offset, a.offset)) return false;
    return a.index < b.index;
  });
}

int32_t Archi_poly_cutter::next_crossing(int32_t from, int32_t side, int32_t skip_kind) const {
  const int64_t n = int64_t(crossings_.size());
  // Side 2 scans upwards and side 1 downwards, starting beside `from`. That lets -1 or the list
  // size mean "from the outside": with 4 crossings, side 1 from 4 looks at 3, 2, 1, 0.
  for (int64_t i = int64_t(from) + (side == 2 ? 1 : -1); i >= 0 && i < n; i += side == 2 ? 1 : -1) {
    const Archi_cut_crossing& c = *crossings_[std::size_t(i)];
    if (!c.used && c.kind != skip_kind) return int32_t(i);
  }
  return -1;
}

void Archi_poly_cutter::add_unique(Archi_polygon& piece, const Archi_path_point& point) {
  // The point index covers just the piece being built, and only while it has not shrunk; otherwise
  // the polygon's own method takes the point.
  if (&piece != indexed_piece_ || piece.vertex_count() < indexed_count_) {
    piece.add_path_point(point, -1, true);
    return;
  }
  // The line's trace() adds vertices without passing through here, so the index first catches up
  // with them.
  for (int32_t i = indexed_count_; i < piece.vertex_count(); ++i)
    piece_points_.insert(piece.contour().point(i));
  if (piece_points_.insert(point)) piece.add_path_point(point);
  indexed_count_ = piece.vertex_count();
}

void Archi_poly_cutter::add_crossing(Archi_polygon& piece, Archi_cut_crossing& crossing) {
  add_unique(piece, Archi_path_point(crossing.point));
  // The first crossing of a piece stays unused, as the piece then has one vertex. follow_contour
  // skips used crossings and could otherwise never return to the start to close the piece.
  crossing.used = piece.vertex_count() > 1;
}

int32_t Archi_poly_cutter::side_of(const Archi_polygon& polygon) const {
  if (!cutting_line()) return 0;
  for (int32_t i = polygon.vertex_count() - 1; i >= 0; --i) {
    const int32_t s = cutting_line()->side_of_point(polygon.contour().point(i));
    // Vertices on the line give 0 and tell nothing, so the first one off it decides. That is
    // enough for a contour the line doesn't cross; 0 remains when all lie on the line.
    if (s != 0) return s;
  }
  return 0;
}

int32_t Archi_poly_cutter::next_on_edge(const Archi_cut_position& at, int32_t side) const {
  // The entries of the edge beyond the offset, in ascending offset; equal offsets ascend by
  // list index, so side 2's scan meets the first of them first and side 1's the last.
  auto key_less = [](const edge_entry& e, const Archi_cut_position& p) {
    if (e.polygon != p.polygon) return e.polygon < p.polygon;
    if (e.edge != p.edge) return e.edge < p.edge;
    // Not beyond: at or before the offset, or NaN on either side.
    return std::isnan(e.offset) || std::isnan(p.offset) || e.offset <= p.offset;
  };
  // Relies on the sort order of build_indexes. With offsets 0.2, 0.5, 0.5, 0.8 on the edge and a
  // position at 0.2, the search lands on the first 0.5.
  auto it = std::lower_bound(by_edge_.begin(), by_edge_.end(), at, key_less);
  while (it != by_edge_.end() && it->polygon == at.polygon && it->edge == at.edge) {
    auto group_end = it;
    while (group_end != by_edge_.end() && group_end->polygon == at.polygon &&
           group_end->edge == at.edge && group_end->offset == it->offset)
      ++group_end;
    if (side == 2) {
      for (auto g = it; g != group_end; ++g)
        if (!crossings_[std::size_t(g->index)]->used) return g->index;
    } else {
      for (auto g = group_end; g != it;)
        if (!crossings_[std::size_t((--g)->index)]->used) return g->index;
    }
    it = group_end;
  }
  return -1;
}

int32_t Archi_poly_cutter::follow_contour(Archi_polygon& piece, Archi_cut_position position,
                                          int32_t side) {
  if (position.polygon >= sources_.size()) return -1;
  const Archi_polygon& source = *sources_[position.polygon];
  const uint32_t n = uint32_t(source.vertex_count());
  if (n == 0) return -1;
  // The first advance reaches `stop` at once and merely sets lapped; the second arrival ends the
  // search. With 4 vertices and edge 1 the walk visits 2, 3, 0, 1 and gives up at 2, so the
  // starting edge is searched again for crossings before the starting offset.
  const uint32_t stop = (position.edge + 1) % n;
  bool lapped = false;
  for (;;) {
    const int32_t r = next_on_edge(position, side);
    if (r >= 0) return r;
    position.edge = (position.edge + 1) % n;
    if (position.edge == stop) {
      if (lapped) return -1;
      lapped = true;
    }
    // Lies before the edge's beginning, so a crossing at offset 0 counts as beyond it.
    position.offset = -1.0;
    add_unique(piece, source.contour().point(int32_t(position.edge)));
  }
}

bool Archi_poly_cutter::source_crossed(uint32_t source) const {
  return source < crossed_.size() && crossed_[source];
}

Archi_polygon* Archi_poly_cutter::piece_holding(const polygon_list& list,
                                                const Archi_polygon& hole) const {
  // A hole without vertices has no place to test and goes to the last piece.
  if (hole.vertex_count() == 0) return list.empty() ? nullptr : list.back().get();
  double lo_x = hole.contour().point(0).x(), hi_x = lo_x;
  double lo_y = hole.contour().point(0).y(), hi_y = lo_y;
  for (int32_t i = 1; i < hole.vertex_count(); ++i) {
    const Archi_point& p = hole.contour().point(i);
    lo_x = std::min(lo_x, p.x()), hi_x = std::max(hi_x, p.x());
    lo_y = std::min(lo_y, p.y()), hi_y = std::max(hi_y, p.y());
  }
  // The cache is recognised by its size alone, so cut() must empty it before working on another
  // list.
  if (boxes_.size() != list.size()) {
    boxes_.clear();
    for (const auto& piece : list) boxes_.push_back(piece->bounding_box());
  }
  // The box test only passes over pieces that cannot hold the hole: it needs finite
  // coordinates and a piece with edges.
  const bool boxed =
      std::isfinite(lo_x) && std::isfinite(hi_x) && std::isfinite(lo_y) && std::isfinite(hi_y);
  for (std::size_t i = list.size(); i-- > 0;) {
    const Archi_rect& b = boxes_[i];
    const double m = box_margin(b);
    const bool finite = std::isfinite(b.min(0)) && std::isfinite(b.max(0)) &&
                        std::isfinite(b.min(1)) && std::isfinite(b.max(1));
    if (boxed && finite && list[i]->vertex_count() >= 2 &&
        !(lo_x >= b.min(0) - m && hi_x <= b.max(0) + m && lo_y >= b.min(1) - m &&
          hi_y <= b.max(1) + m))
      continue;
    // The box merely saves work; this test decides, and the newest piece that holds the hole wins.
    if (list[i]->contains(hole)) return list[i].get();
  }
  return nullptr;
}

// ---------------------------------------------------------------- the cut

bool Archi_poly_cutter::cut(int32_t side, polygon_list& list) {
  // Without a line no side can be told.
  if (!cutting_line()) return false;
  const int32_t other = int32_t(opposite_side(uint32_t(side)));
  if (!is_computed()) find_crossings();
  // Both sides share the crossings, so marks from cutting the other side must go first.
  for (auto& c : crossings_) c->used = false;
  const int32_t n = int32_t(crossings_.size());

  // Crossings only ever become used while pieces are built, so every crossing before a start
  // in scan order stays passed over: the next start is searched from the last one.
  for (int32_t from = side == 2 ? -1 : n;;) {
    const int32_t start = next_crossing(from, side, other);
    if (start < 0) break;
    from = start;
    auto made = std::make_unique<Archi_polygon>(false, 5);
    indexed_piece_ = made.get();
    indexed_count_ = 0;
    piece_points_ = rounded_point_index();  // sized by its piece, not by the largest one
    int32_t idx = start;
    // Every step uses a crossing up: more steps than crossings only come from a line that
    // breaks its contract, and end the piece.
    for (int32_t steps = 0; steps <= n; ++steps) {
      // For a square crossed twice, side 2 starts at crossing 0, traces the line to 1 and follows
      // the contour back to 0, which equals start and closes the piece.
      add_crossing(*made, *crossings_[std::size_t(idx)]);
      const int32_t next = next_crossing(idx, side, other);
      if (next < 0) break;
      // Runs before the end crossing is added, so that the line's own vertices come between the
      // two.
      cutting_line()->trace(*made, crossings_[std::size_t(idx)]->line,
                            crossings_[std::size_t(next)]->line, side);
      idx = next;
      add_crossing(*made, *crossings_[std::size_t(idx)]);
      idx = follow_contour(*made, crossings_[std::size_t(idx)]->contour, side);
      if (idx < 0 || idx == start || crossings_[std::size_t(idx)]->kind == other) break;
    }
    // Marked even if the walk ended early, so no later piece begins or passes here again.
    crossings_[std::size_t(start)]->used = true;
    // The polygon is about to be moved or freed; a stale address could match a later one.
    indexed_piece_ = nullptr;
    // Fewer than three vertices enclose no area.
    if (made->vertex_count() > 2) list.push_back(std::move(made));
  }

  for (std::size_t s = sources_.size(); s-- > 0;) {
    const Archi_polygon& source = *sources_[s];
    // A contour lying wholly on the line has side 0, which differs from `other`, so it goes to
    // both sides.
    if (!source.is_hole() && !source_crossed(uint32_t(s)) && side_of(source) != other)
      list.push_back(std::make_unique<Archi_polygon>(source));
  }
  boxes_.clear();
  // Holes wait until all outlines are in the list, as any of them may be the holder. Crossed holes
  // were already worked into the pieces by the walk.
  for (std::size_t s = sources_.size(); s-- > 0;) {
    const Archi_polygon& source = *sources_[s];
    if (!source.is_hole() || source_crossed(uint32_t(s)) || side_of(source) == other) continue;
    // A hole that no piece contains is left out of the result.
    if (Archi_polygon* holder = piece_holding(list, source))
      holder->add_hole(std::make_unique<Archi_polygon>(source));
  }
  boxes_.clear();
  return !list.empty();
}

}  // namespace Archi_frame
