/*
 * Finds the first known line or circle that equals a given one within a tolerance, using hashed
 * cells in place of a full comparison. The first carrier filed fixes the cell widths; after that
 * lines go to a line_index and circles to a cell_map. A search gathers candidates from the cells
 * in reach, tests each with the plain comparison and keeps the lowest index, and it falls back to
 * a linear scan when the cells cannot narrow it down. sorted_lines is a separate index over one
 * array, which must be sorted after adding and before searching.
 */
#include "hostsim/geometry/carriers.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace hostsim::polygon2d {
namespace {

// A line whose two points coincide has no direction, so the distance to that point is used and the
// division by zero avoided.
double line_distance(const carrier& l, vec p) {
  vec d = l.line.b - l.line.a;
  double n = length(d);
  return n == 0 ? length(p - l.line.a) : std::fabs(cross(d, p - l.line.a)) / n;
}

}  // namespace

// ---- cells

uint64_t cell_map::digest(const cell& k) {
  uint64_t h = uint64_t(k.a) * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull + uint64_t(k.b);
  h = (h ^ (h >> 31)) * 0x94D049BB133111EBull + uint64_t(k.c);
  h = (h ^ (h >> 30)) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

// Needs a power-of-two table for the mask and at least one empty slot, or the probe for a new key
// would not end; add keeps the table at most half full.
std::size_t cell_map::place(uint64_t key) const {
  const std::vector<slot>& slots = *slots_;
  std::size_t mask = slots.size() - 1;
  for (std::size_t i = key & mask;; i = (i + 1) & mask)
    if (slots[i].head < 0 || slots[i].key == key) return i;
}

// Only slots move. Their heads are positions in chain_, so the chains stay valid as they are.
void cell_map::rehash(std::size_t size) {
  scratch<slot> old;
  std::swap(*old, *slots_);
  slots_.room(size).assign(size, slot{0, -1});
  for (const slot& s : *old)
    if (s.head >= 0) (*slots_)[place(s.key)] = s;
}

void cell_map::grow() { rehash(slots_->empty() ? 64 : 2 * slots_->size()); }

// For n = 100 the size doubles from 64 to 256, the first that holds 200, so add does not have to
// grow on the way there.
void cell_map::reserve(std::size_t n) {
  std::size_t want = 64;
  while (want < 2 * n) want *= 2;
  if (want > slots_->size()) rehash(want);
  if (chain_->capacity() < n) {
    // The links are put back in the same order, because heads and next fields refer to them by
    // position.
    std::vector<link> kept = std::move(*chain_);
    chain_.room(n).assign(kept.begin(), kept.end());
  }
}

void cell_map::add(const cell& k, int id) {
  // Must come before the slot is looked up: growing moves the slots, and an empty table has none
  // to probe.
  if (2 * (used_ + 1) > slots_->size()) grow();
  uint64_t key = digest(k);
  slot& s = (*slots_)[place(key)];
  if (s.head < 0) {
    s.key = key;
    ++used_;
  }
  // The new link goes in front of the cell's chain, so ids are met latest first.
  chain_->push_back({id, s.head});
  s.head = int(chain_->size() - 1);
}

// Rounds down rather than towards zero: with width 1, -0.5 falls in cell -1 and 0.5 in cell 0,
// where truncation would put both in 0.
int64_t cell_of(double v, double width) { return int64_t(std::floor(v / width)); }

// ---- lines

line_index::line_index(double size) : finest_offset_(std::max(1e-8 * std::fabs(size), 1e-14)) {}

void sorted_lines::add(vec a, vec b, int id) {
  entry e{0, 0, id};
  line_key(a, b, length(b - a), e.angle, e.offset);
  if (std::isfinite(e.angle) && std::isfinite(e.offset)) entries_->push_back(e);
}

void sorted_lines::sort() {
  std::vector<entry>& all = *entries_;
  if (sorted_ == all.size()) return;
  auto before = [](const entry& x, const entry& y) {
    return x.angle != y.angle     ? x.angle < y.angle
           : x.offset != y.offset ? x.offset < y.offset
                                  : x.id < y.id;
  };
  // An outline's edges turn steadily, so their directions come in a few rising runs: merged
  // rather than sorted afresh.
  constexpr std::size_t most_runs = 8;
  // The return above leaves at least one new entry, so from + 1 stays within the array.
  auto from = all.begin() + std::ptrdiff_t(sorted_);
  std::vector<std::vector<entry>::iterator> cuts{from};
  for (auto it = from + 1; it < all.end() && cuts.size() <= most_runs; ++it)
    if (before(*it, *(it - 1))) cuts.push_back(it);
  if (cuts.size() > most_runs) {
    std::sort(from, all.end(), before);
  } else {
    cuts.push_back(all.end());
    // Everything before cuts[r] is already in order, and each round merges the next run into it.
    for (std::size_t r = 1; r + 1 < cuts.size(); ++r)
      std::inplace_merge(from, cuts[r], cuts[r + 1], before);
  }
  std::inplace_merge(all.begin(), from, all.end(), before);
  sorted_ = all.size();
}

bool line_index::level_for(double turn_by, double reach, int& level, double& aw, double& ow) const {
  // The finest level at which the reach spans at most two cells each way.
  level = 0;
  aw = finest_angle;
  ow = finest_offset_;
  // A turn_by of 1e-7 needs 2e-7, which is over the finest 1e-8 but under 3.2e-7, so level 1 is
  // chosen if the reach fits there too.
  while (2 * turn_by > aw || 2 * reach > ow) {
    if (++level == levels) return false;
    aw *= step;
    ow *= step;
  }
  return true;
}

// The widths are built up by the same repeated multiplication as in level_for; if the two
// differed, searches would look in the wrong cells.
void line_index::file_in(int level, const keyed& k) const {
  double aw = finest_angle, ow = finest_offset_;
  for (int l = 0; l < level; ++l) aw *= step, ow *= step;
  cells_[level].add({cell_of(k.angle, aw), cell_of(k.offset, ow), level}, k.id);
}

void line_index::reserve(std::size_t n) {
  expected_ = std::max(expected_, n);
  lines_.reserve(expected_);
  for (int level = 0; level < levels; ++level)
    if (filled_[level]) cells_[level].reserve(expected_);
}

const cell_map& line_index::level_cells(int level) const {
  if (!filled_[level]) {
    filled_[level] = true;
    cells_[level].reserve(std::max(lines_.size(), expected_));
    for (const keyed& k : lines_) file_in(level, k);
  }
  return cells_[level];
}

void line_index::file(vec a, vec b, int id) {
  keyed k{0, 0, id};
  last_key mine = bits_of(a, b);
  // The points are compared by their bits, in order, so a key is reused only for exactly the line
  // last searched for.
  if (last_.set && std::equal(mine.bits, mine.bits + 4, last_.bits)) {
    k.angle = last_.angle;
    k.offset = last_.offset;
  } else {
    key(a, b, length(b - a), k.angle, k.offset);
  }
  if (!std::isfinite(k.angle) || !std::isfinite(k.offset)) return;
  lines_.push_back(k);
  for (int level = 0; level < levels; ++level)
    if (filled_[level]) file_in(level, k);
}

// ---- carriers

bool carrier_lookup::equal(const carrier& o, const carrier& k, double t) {
  if (o.is_circle != k.is_circle) return false;
  if (k.is_circle)
    return length(o.c.centre - k.c.centre) <= t && std::fabs(o.c.radius - k.c.radius) <= t;
  // Measures both points of k against the endless line through o's points, so swapping the
  // arguments can change the answer.
  return line_distance(o, k.line.a) <= t && line_distance(o, k.line.b) <= t;
}

int carrier_lookup::scan(std::span<const carrier> known, const carrier& k, double t) {
  for (std::size_t i = 0; i < known.size(); ++i)
    if (equal(known[i], k, t)) return int(i);
  return -1;
}

void carrier_lookup::file(const std::vector<carrier>& known, int index) {
  const carrier& k = known[std::size_t(index)];
  // Zero means nothing has been filed yet. A first circle at (3, 4) with radius 3 gives size 10
  // and a width of 1e-5. Room asked for earlier is applied here, once the new line_index is in
  // place.
  if (length_width_ == 0) {
    double size = k.is_circle
                      ? std::fabs(k.c.centre.x) + std::fabs(k.c.centre.y) + k.c.radius
                      : std::fabs(k.line.a.x) + std::fabs(k.line.a.y) + length(k.line.b - k.line.a);
    length_width_ = std::max(1e-6 * size, 1e-12);
    lines_ = line_index(size);
    lines_.reserve(expected_lines_);
    circles_.reserve(expected_circles_);
  }
  if (k.is_circle) {
    circles_.add({cell_of(k.c.centre.x, length_width_), cell_of(k.c.centre.y, length_width_),
                  cell_of(k.c.radius, length_width_)},
                 index);
  } else {
    lines_.file(k.line.a, k.line.b, index);
  }
}

void carrier_lookup::reserve(std::size_t lines, std::size_t circles) {
  expected_lines_ = std::max(expected_lines_, lines);
  expected_circles_ = std::max(expected_circles_, circles);
  if (length_width_ == 0) return;  // sized when the first carrier is filed
  lines_.reserve(expected_lines_);
  circles_.reserve(expected_circles_);
}

int carrier_lookup::find(std::span<const carrier> known, const carrier& k, double t) const {
  if (known.empty()) return -1;
  // Written as a negated comparison so that a width that is not a number also leads to the scan.
  if (!(length_width_ > 0) || !std::isfinite(t)) return scan(known, k, t);
  int best = -1;
  auto consider = [&](int i) {
    // Cells yield ids in no useful order, so a lower index replaces the best so far; checking the
    // index first saves comparisons.
    if ((best < 0 || i < best) && equal(known[std::size_t(i)], k, t)) best = i;
  };
  if (k.is_circle) {
    // The search reaches slightly beyond t, so rounding at a cell border does not hide a match.
    double r = t + 1e-12 * (1 + std::fabs(k.c.centre.x) + std::fabs(k.c.centre.y) + k.c.radius);
    if (!std::isfinite(k.c.centre.x + k.c.centre.y + k.c.radius)) return scan(known, k, t);
    int64_t x0 = cell_of(k.c.centre.x - r, length_width_),
            x1 = cell_of(k.c.centre.x + r, length_width_);
    int64_t y0 = cell_of(k.c.centre.y - r, length_width_),
            y1 = cell_of(k.c.centre.y + r, length_width_);
    int64_t z0 = cell_of(k.c.radius - r, length_width_),
            z1 = cell_of(k.c.radius + r, length_width_);
    // Six cells each way make 216, which are looked at; seven make 343, over most_cells, so
    // scanning is taken as cheaper.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1) > most_cells) return scan(known, k, t);
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y)
        for (int64_t z = z0; z <= z1; ++z) circles_.each({x, y, z}, consider);
    return best;
  }
  // A known line equal to k passes within t of both of k's ends.
  if (!lines_.near(k.line.a, k.line.b, t, consider)) return scan(known, k, t);
  return best;
}

}  // namespace hostsim::polygon2d
