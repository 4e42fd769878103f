#include "hostsim/geometry/trace.h"

#include <algorithm>
#include <utility>

namespace hostsim::polygon2d {

void trace::add_all(std::size_t from, std::vector<int>& ids) {
  // The lines are searched all at once, in the order of their keys, so that the searches walk
  // the sorted arrays rather than hash cells at random: each among the lines kept before (all
  // known already) and among the lines given before it here (known once it is kept, which the
  // pass in order below decides). A search whose window is too wide is left to the cells.
  // The carriers given, read before the pass that keeps them writes anything over them.
  const carrier* ks = carriers.data() + from;
  std::size_t m = carriers.size() - from;
  ids.assign(m, -1);
  // Each line's key from its window's lengths (a line too short to narrow the search down is
  // keyed on its own). The windows and tolerances are worked out again where they are needed:
  // that costs less than arrays of them written here and read back out of order.
  sorted_lines own;
  own.reserve(m);
  for (std::size_t j = 0; j < m; ++j) {
    const carrier& k = ks[j];
    if (k.is_circle) continue;
    line_window w;
    if (window_of(k.line.a, k.line.b, tol_of(k), w))
      own.add({w.angle, w.offset, int(j)});
    else
      own.add(k.line.a, k.line.b, int(j));
  }
  own.sort();
  sorted_.reserve(from + m);
  sorted_.sort();
  // For each line: the first known line equal to it, -1 for none, -2 when the cells are to
  // search (lines whose keys are not finite numbers are in no sorted array).
  scratch<int> held_first, held_kept;
  std::vector<int>& first_known = held_first.room(m);
  first_known.assign(m, -2);
  // (line, an earlier line given here equal to it)
  std::vector<std::pair<int, int>> earlier;
  const std::vector<sorted_lines::entry>& order = own.entries();
  for (std::size_t at = 0; at < order.size(); ++at) {
    const sorted_lines::entry& e = order[at];
    std::size_t j = std::size_t(e.id);
    const carrier& k = ks[j];
    const double t = tol_of(k);
    line_window w;
    if (!window_of(k.line.a, k.line.b, t, w)) continue;
    int best = -1;
    auto known = [&](int i) {
      if ((best < 0 || i < best) && carrier_lookup::equal(carriers[std::size_t(i)], k, t)) best = i;
    };
    std::size_t had = earlier.size();
    auto given = [&](int i) {
      if (std::size_t(i) < j && carrier_lookup::equal(ks[std::size_t(i)], k, t))
        earlier.push_back({int(j), i});
    };
    // A line whose window holds no other direction of this contour (and wraps around neither end
    // of the range) would meet only itself among them.
    const double a0 = w.angle - w.turn_by, a1 = w.angle + w.turn_by;
    const bool alone = a0 >= 0 && a1 <= key_turn && (at == 0 || order[at - 1].angle < a0) &&
                       (at + 1 == order.size() || order[at + 1].angle > a1);
    if (!sorted_.near(w, known) || (!alone && !own.near(w, given))) {
      earlier.resize(had);
      continue;
    }
    first_known[j] = best;
  }
  std::sort(earlier.begin(), earlier.end());

  std::vector<int>& kept = held_kept.room(m);  // the carrier a line given here became
  kept.assign(m, -1);
  std::size_t next = 0;    // into earlier
  std::size_t end = from;  // the carriers known so far
  for (std::size_t j = 0; j < m; ++j) {
    // A copy: keeping it may write it where it is read (end never passes from + j).
    const carrier k = ks[j];
    int id = -1;
    if (k.is_circle || first_known[j] == -2) {
      if (!k.is_circle) file_lines(end);
      id = lookup.find(std::span<const carrier>(carriers.data(), end), k, tol_of(k));
    } else {
      id = first_known[j];
    }
    // Of the earlier lines given here, the first that was kept (the later kept, the higher its
    // index, and every one above the known lines').
    for (; next < earlier.size() && earlier[next].first == int(j); ++next)
      if (id < 0) id = kept[std::size_t(earlier[next].second)];
    if (id < 0) id = kept[j] = keep(k, end++);
    ids[j] = id;
  }
  carriers.resize(end);
  for (const sorted_lines::entry& e : own.entries())
    if (kept[std::size_t(e.id)] >= 0) sorted_.add({e.angle, e.offset, kept[std::size_t(e.id)]});
}

void trace_contour(const contour& c, const flat_contour& f, trace& t) {
  // Each carrier made whole and appended where add_all keeps it.
  const std::size_t from = t.carriers.size();
  for (std::size_t i = 0; i < c.size(); ++i) {
    vec a = c[i].at(), b = c[(i + 1) % c.size()].at();
    carrier& k = t.carriers.emplace_back();
    if (curved(c[i].sweep)) {
      k.is_circle = true;
      k.c = arc_circle(a, b, c[i].sweep);
    } else {
      k.line.a = a;
      k.line.b = b;
    }
    t.vertices.push_back(a);
  }
  scratch<int> held_ids;
  std::vector<int>& ids = *held_ids;
  t.add_all(from, ids);
  for (std::size_t i = 0; i < f.pts.size(); ++i)
    t.pieces.push_back({f.pts[i], f.pts[(i + 1) % f.pts.size()], ids[f.edge[i]], false});
}

void trace_offset_contour(const contour& c, const flat_contour& f, double d, trace& t) {
  // Each carrier made whole and appended where add_all keeps it.
  const std::size_t from = t.carriers.size();
  for (std::size_t i = 0; i < c.size(); ++i) {
    vec a = c[i].at(), b = c[(i + 1) % c.size()].at();
    carrier& k = t.carriers.emplace_back();
    if (curved(c[i].sweep)) {
      k.is_circle = true;
      k.c = arc_circle(a, b, c[i].sweep);
      // A counterclockwise arc of a counterclockwise contour has its centre inside.
      k.c.radius += c[i].sweep > 0 ? d : -d;
    } else {
      vec e = b - a;
      double l = length(e);
      vec out = l > 0 ? vec{e.y / l, -e.x / l} : vec{};
      k.line.a = a + out * d;
      k.line.b = b + out * d;
    }
  }
  scratch<int> held_ids;
  std::vector<int>& ids = *held_ids;
  t.add_all(from, ids);
  for (std::size_t i = 0; i < f.pts.size(); ++i) {
    vec a = f.pts[i], b = f.pts[(i + 1) % f.pts.size()];
    vec e = b - a;
    double l = length(e);
    vec out = l > 0 ? vec{e.y / l, -e.x / l} : vec{};
    t.pieces.push_back({a + out * d, b + out * d, ids[f.edge[i]], true});
  }
}

namespace {

// The box of every point that starts an edge the piece holds: a finite piece's start within tol of
// its line and within tol beyond its ends, so within 2 tol of its box, rounding included; an
// offset piece's widened by its reach as well.
box_grid::box reach_of(const piece& s, const trace& t, uint32_t id) {
  const double w = s.infinite ? t.tol() + t.reach : 2 * t.tol();
  return {std::min(s.a.x, s.b.x) - w, std::min(s.a.y, s.b.y) - w, std::max(s.a.x, s.b.x) + w,
          std::max(s.a.y, s.b.y) + w, id};
}

}  // namespace

piece_index::piece_index(const trace& t) : lines_(t.scale) {
  // The grid files the finite pieces' reaches: while every piece is finite, those are all the
  // reaches, and no copy of them is written.
  scratch<box_grid::box> held;
  std::vector<box_grid::box>& finite = *held;
  std::vector<std::pair<bbox, std::size_t>> boxes;
  lengths_.room(t.pieces.size());
  reaches_.room(t.pieces.size());
  double extent = 0;
  for (std::size_t i = 0; i < t.pieces.size(); ++i) {
    const piece& s = t.pieces[i];
    lengths_->push_back(length(s.b - s.a));
    const box_grid::box b = reach_of(s, t, uint32_t(i));
    reaches_->push_back(b);
    if (s.infinite) {
      if (!offsets_) {
        held.room(t.pieces.size());
        finite.assign(reaches_->begin(), reaches_->end() - 1);
      }
      lines_.file(s.a, s.b, int(i));
      boxes.push_back({bbox(bpt(b.x0, b.y0), bpt(b.x1, b.y1)), i});
      offsets_ = true;
    } else {
      if (offsets_) finite.push_back(b);
      if (std::isfinite(b.x1 - b.x0 + b.y1 - b.y0)) extent += std::max(b.x1 - b.x0, b.y1 - b.y0);
    }
  }
  const std::vector<box_grid::box>& filed = offsets_ ? finite : *reaches_;
  grid_.build(filed, filed.empty() ? 0 : 2 * extent / double(filed.size()));
  tree_ = decltype(tree_)(boxes.begin(), boxes.end());
}

int classify(vec p, vec q, const trace& t, const piece_index& index) {
  double tol = t.tol();
  std::size_t found = t.pieces.size();
  // A piece a result edge runs along has both its ends within the tolerance of its line: a finite
  // piece's box holds p; an offset piece is near that line, else its box meets the edge's. The
  // first that holds the edge wins.
  // A finite piece that holds the edge has p within its reach (the grid's cells are coarser).
  auto outside_reach = [&](std::size_t i) {
    const box_grid::box& r = index.reach(i);
    return p.x < r.x0 || p.y < r.y0 || p.x > r.x1 || p.y > r.y1;
  };
  auto along = [&](std::size_t i) {
    const piece& s = t.pieces[i];
    vec d = s.b - s.a;
    double l = index.length_of(i);
    if (l == 0) return;
    if (std::fabs(cross(d, p - s.a)) / l > tol || std::fabs(cross(d, q - s.a)) / l > tol) return;
    double ext = tol + (s.infinite ? t.reach : 0.0);
    double tp = dot(p - s.a, d) / l, tq = dot(q - s.a, d) / l;
    if (tp < -ext || tp > l + ext || tq < -ext || tq > l + ext) return;
    found = i;
  };
  auto test = [&](std::size_t i) {
    if (i > found || (!t.pieces[i].infinite && outside_reach(i))) return;
    along(i);
  };
  // The grid holds only finite pieces: their reach is tested before the piece is read.
  index.finite_near(p, [&](std::size_t i) {
    if (i > found || outside_reach(i)) return;
    along(i);
  });
  if (index.has_offsets() && !index.lines().near(p, q, tol, [&](int i) { test(std::size_t(i)); }))
    index.near(p, q, test);
  return found < t.pieces.size() ? t.pieces[found].carrier : -1;
}

}  // namespace hostsim::polygon2d
