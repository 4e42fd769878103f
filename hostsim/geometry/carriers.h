// Finding lines and circles among many without comparing with every one. Lines are filed by their
// direction and their distance from the origin, circles by centre and radius, in cells; a search
// looks only at the cells that a line within a tolerance of two points (or a circle within a
// tolerance of another) can lie in. How far such a line may turn grows as the two points get
// closer, so lines are filed in cells of several sizes and each search asks the size its reach
// needs. Searches answer a superset; the callers test each one found as before and keep the first
// in their order, so the answers are those of a scan.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "hostsim/geometry/scratch.h"
#include "hostsim/geometry/shape.h"

namespace hostsim::polygon2d {

// Ids filed by cell: open addressing over the cells, each cell's ids chained. A cell is known by
// a 64-bit digest of its coordinates, so two cells may share a chain: a search then meets more
// ids than it needs, never fewer.
class cell_map {
 public:
  struct cell {
    int64_t a, b, c;
  };
  void add(const cell& k, int id);
  // Room for n ids in as many cells without growing.
  void reserve(std::size_t n);
  template <class F>
  void each(const cell& k, F&& f) const {
    if (slots_->empty()) return;
    for (int e = (*slots_)[place(digest(k))].head; e >= 0; e = (*chain_)[std::size_t(e)].next)
      f((*chain_)[std::size_t(e)].id);
  }

 private:
  struct link {
    int id, next;
  };
  struct slot {
    uint64_t key;
    int head;  // -1 for an empty slot
  };
  static uint64_t digest(const cell& k);
  std::size_t place(uint64_t key) const;
  void rehash(std::size_t size);
  void grow();
  scratch<slot> slots_;
  scratch<link> chain_;
  std::size_t used_ = 0;
};

int64_t cell_of(double v, double width);

// The range of a line's direction key: a line and its other sense lie this far apart.
inline constexpr double key_turn = 2;

// The key of the line a to b: its direction as a pseudo-angle in [0, key_turn] and its signed
// distance from the origin. l is the length of b - a. The pseudo-angle rises with the angle over
// [0, pi] at no more than the angle's rate (between half and all of it), so a window of angles
// holds the keys of the lines in it, and it needs no arc tangent.
inline void line_key(vec a, vec b, double l, double& angle, double& offset) {
  vec d = b - a;
  if (d.y < 0 || (d.y == 0 && d.x < 0)) d = d * -1.0;
  double s = std::fabs(d.x) + d.y;
  angle = s == 0 ? 0 : 1 - d.x / s;
  offset = l == 0 ? 0 : cross(d, a) / l;
}

// A line's key, and how far from it the key of a line may be that passes within a tolerance of
// two points (turn_by bounds both the turn and the change of the direction key).
struct line_window {
  double angle, offset, turn_by, reach;
};
// The window of lines within t of both p and q; false when the points are too close (or not
// finite numbers) to narrow the lines down.
bool window_of(vec p, vec q, double t, line_window& w);

// Lines filed all at once, sorted by direction and then distance from the origin: a search
// meets every line in a window of both (and none outside), looking at one array where the cells
// hash each probe.
class sorted_lines {
 public:
  struct entry {
    double angle, offset;
    int id;
  };
  // Files the line a to b (skipped when its key is not finite).
  void add(vec a, vec b, int id);
  void add(const entry& e) { entries_->push_back(e); }
  // Sorts what was added since; searches need it.
  void sort();
  void clear() {
    entries_->clear();
    sorted_ = 0;
  }
  // Room for n entries in all.
  void reserve(std::size_t n) { spares<entry>::grow(*entries_, n); }
  const std::vector<entry>& entries() const { return *entries_; }
  // Calls f(id) for every line filed whose key lies in the window (its other sense across the
  // ends of the direction range included). False when the window spans more than a few
  // directions: f may have been called for some.
  template <class F>
  bool near(const line_window& w, F&& f) const;

 private:
  template <class F>
  bool look(double a0, double a1, double o0, double o1, F&& f) const;
  static constexpr int most_directions = 16;
  scratch<entry> entries_;
  std::size_t sorted_ = 0;
  mutable std::size_t hint_ = 0;  // where the last search began
};

class line_index {
 public:
  // Cells sized for coordinates of about `size`.
  explicit line_index(double size = 1);
  void file(vec a, vec b, int id);
  // Room for n lines, in the levels' cells too.
  void reserve(std::size_t n);
  // Calls f(id) for every line filed that may pass within t of both p and q (some more than
  // once). False, having called nothing, when the points are too close to narrow the lines down.
  template <class F>
  bool near(vec p, vec q, double t, F&& f) const;

 private:
  static constexpr int levels = 5;  // cells `step` times larger from one level to the next
  static constexpr double step = 32;
  static void key(vec a, vec b, double l, double& angle, double& offset) {
    line_key(a, b, l, angle, offset);
  }
  bool level_for(double turn_by, double reach, int& level, double& aw, double& ow) const;
  // A level's cells are filled when a search first asks for it: each line is kept with its key,
  // filed at once in the levels already filled.
  struct keyed {
    double angle, offset;
    int id;
  };
  void file_in(int level, const keyed& k) const;
  const cell_map& level_cells(int level) const;
  double finest_offset_;
  std::size_t expected_ = 0;  // lines a level's cells are sized for when it is filled
  std::vector<keyed> lines_;
  mutable cell_map cells_[levels];
  mutable bool filled_[levels] = {};
  // The key of the last search's points: a carrier is searched for, then filed.
  struct last_key {
    uint64_t bits[4];
    double angle, offset;
    bool set;
  };
  static last_key bits_of(vec a, vec b) {
    return {{std::bit_cast<uint64_t>(a.x), std::bit_cast<uint64_t>(a.y),
             std::bit_cast<uint64_t>(b.x), std::bit_cast<uint64_t>(b.y)},
            0,
            0,
            false};
  }
  mutable last_key last_{{0, 0, 0, 0}, 0, 0, false};
};

class carrier_lookup {
 public:
  // The index of the first of `known` equal to k within t, or -1 (every one filed is in known).
  int find(std::span<const carrier> known, const carrier& k, double t) const;
  // Files known[index].
  void file(const std::vector<carrier>& known, int index);
  // Room for this many lines and circles in all.
  void reserve(std::size_t lines, std::size_t circles);

  // The plain comparison of two carriers.
  static bool equal(const carrier& o, const carrier& k, double t);

 private:
  static int scan(std::span<const carrier> known, const carrier& k, double t);

  double length_width_ = 0;  // set with the first carrier filed
  std::size_t expected_lines_ = 0, expected_circles_ = 0;
  line_index lines_;
  cell_map circles_;
};

// ---- the line search

inline constexpr double finest_angle = 1e-8;  // the angle cell of the finest level
inline constexpr int64_t most_cells = 256;    // cells to look at before a scan is cheaper

template <class F>
bool line_index::near(vec p, vec q, double t, F&& f) const {
  line_window lw;
  if (!window_of(p, q, t, lw)) return false;
  double angle = lw.angle, offset = lw.offset, turn_by = lw.turn_by, reach = lw.reach, aw, ow;
  int level;
  last_ = bits_of(p, q);
  last_.angle = angle;
  last_.offset = offset;
  last_.set = true;
  if (!level_for(turn_by, reach, level, aw, ow)) return false;
  struct window {
    int64_t a0, a1, o0, o1;
    int64_t cells() const { return (a1 - a0 + 1) * (o1 - o0 + 1); }
  };
  auto window_at = [&](double a, double o) {
    return window{cell_of(a - turn_by, aw), cell_of(a + turn_by, aw), cell_of(o - reach, ow),
                  cell_of(o + reach, ow)};
  };
  const cell_map* cells = nullptr;
  auto look = [&](const window& w) {
    for (int64_t x = w.a0; x <= w.a1; ++x)
      for (int64_t y = w.o0; y <= w.o1; ++y) cells->each({x, y, level}, f);
  };
  // Near a horizontal direction the other sense of a line files it at the other end of the range,
  // with the distance's sign turned.
  constexpr double turn = key_turn;
  bool low = angle - turn_by<0, high = angle + turn_by> turn;
  window main = window_at(angle, offset), below{}, above{};
  if (low) below = window_at(angle + turn, -offset);
  if (high) above = window_at(angle - turn, -offset);
  if (main.cells() > most_cells || (low && below.cells() > most_cells) ||
      (high && above.cells() > most_cells))
    return false;
  cells = &level_cells(level);
  look(main);
  if (low) look(below);
  if (high) look(above);
  return true;
}

inline bool window_of(vec p, vec q, double t, line_window& w) {
  // A line within t of both points turns from their direction by at most asin(2t / |pq|), and
  // its distance from the origin differs by at most t plus that turn times |p|; with room for
  // the rounding of the keys (a few units in the last place of numbers up to key_turn).
  // The window has slack to spare for the last bit of these lengths: square roots do.
  auto norm = [](vec v) { return std::sqrt(v.x * v.x + v.y * v.y); };
  double l = norm(q - p);
  if (!(l > 4 * t) || !std::isfinite(l + p.x + p.y)) return false;
  double slack = 1e-12 * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(q.x) + std::fabs(q.y));
  // For small ratios asin(x) < 1.00002 x: a bound without the arc sine, never below its own.
  const double x = 2 * t / l;
  w.turn_by = (x <= 1e-3 ? x * 1.0101 : std::asin(x) * 1.01) + 4e-15;
  w.reach = (t + w.turn_by * norm(p)) * 1.01 + slack;
  line_key(p, q, l, w.angle, w.offset);
  return true;
}

// The first of v[0, n) for which pred is false (pred holds for a prefix), found by steps that
// double outward from hint: searches that follow the sorted order start where the last one ended.
template <class T, class P>
std::size_t partition_from(const std::vector<T>& v, std::size_t hint, P pred) {
  std::size_t n = v.size(), lo = 0, hi = n, step = 1;
  if (hint < n && pred(v[hint])) {
    lo = hint + 1;
    while (lo + step - 1 < n && pred(v[lo + step - 1])) {
      lo += step;
      step *= 2;
    }
    hi = std::min(n, lo + step - 1);
  } else {
    hi = std::min(hint, n);
    while (hi >= step && !pred(v[hi - step])) {
      hi -= step;
      step *= 2;
    }
    lo = hi >= step ? hi - step + 1 : 0;
  }
  return std::size_t(
      std::partition_point(v.begin() + std::ptrdiff_t(lo), v.begin() + std::ptrdiff_t(hi), pred) -
      v.begin());
}

template <class F>
bool sorted_lines::look(double a0, double a1, double o0, double o1, F&& f) const {
  const std::vector<entry>& all = *entries_;
  std::size_t it = partition_from(all, hint_, [a0](const entry& e) { return e.angle < a0; });
  hint_ = it;
  for (int directions = 0; it < all.size() && all[it].angle <= a1; ++directions) {
    if (directions == most_directions) return false;
    double a = all[it].angle;
    std::size_t end = partition_from(all, it, [a](const entry& e) { return e.angle <= a; });
    std::size_t from = partition_from(all, it, [a, o0](const entry& e) {
      return e.angle < a || (e.angle == a && e.offset < o0);
    });
    for (; from < end && all[from].offset <= o1; ++from) f(all[from].id);
    it = end;
  }
  return true;
}

template <class F>
bool sorted_lines::near(const line_window& w, F&& f) const {
  constexpr double turn = key_turn;
  if (!look(w.angle - w.turn_by, w.angle + w.turn_by, w.offset - w.reach, w.offset + w.reach, f))
    return false;
  // Near a horizontal direction the other sense of a line is filed at the other end of the
  // range, with the distance's sign turned.
  if (w.angle - w.turn_by < 0 && !look(w.angle + turn - w.turn_by, w.angle + turn + w.turn_by,
                                       -w.offset - w.reach, -w.offset + w.reach, f))
    return false;
  if (w.angle + w.turn_by > turn && !look(w.angle - turn - w.turn_by, w.angle - turn + w.turn_by,
                                          -w.offset - w.reach, -w.offset + w.reach, f))
    return false;
  return true;
}

}  // namespace hostsim::polygon2d
