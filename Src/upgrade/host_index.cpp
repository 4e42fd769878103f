/*
 * Files plan boxes under the cells of a uniform grid, so that a query looks at a few cells instead
 * of the whole list. build copies the boxes, derives the cell size and origin from them and enters
 * each position in the cells its box covers. near gathers positions from the query's cells and
 * lets meets decide on the real boxes. Both go through cell_range, so two filed boxes that meet
 * share a cell; boxes it turns down are kept in a list that near scans as well.
 */
#include "Src/upgrade/host_index.h"

#include <algorithm>
#include <cmath>

namespace upgrade {

namespace {
// A box spanning more cells than this on an axis is kept apart and asked every time.
constexpr int64_t widest_span = 16;
}  // namespace

void plan_box::include(double x, double y) {
  if (empty) {
    x0 = x1 = x;
    y0 = y1 = y;
    empty = false;
    return;
  }
  x0 = std::min(x0, x);
  y0 = std::min(y0, y);
  x1 = std::max(x1, x);
  y1 = std::max(y1, y);
}

void plan_box::include(const plan_box& other) {
  if (other.empty) return;
  include(other.x0, other.y0);
  include(other.x1, other.y1);
}

plan_box plan_box::grown(double margin) const {
  if (empty) return *this;
  plan_box b = *this;
  b.x0 -= margin;
  b.y0 -= margin;
  b.x1 += margin;
  b.y1 += margin;
  return b;
}

bool plan_box::meets(const plan_box& other) const {
  if (empty || other.empty) return false;
  return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
}

// The casts keep negative cells distinct: cell (-1, 0) gives 0xFFFFFFFF00000000. Two cells cannot
// share a key, because cell_range admits numbers up to 1e9 only, which fit in 32 bits.
uint64_t box_grid::key(int64_t i, int64_t j) {
  return (uint64_t(uint32_t(int32_t(i))) << 32) | uint64_t(uint32_t(int32_t(j)));
}

bool box_grid::cell_range(const plan_box& box, int64_t& i0, int64_t& j0, int64_t& i1,
                          int64_t& j1) const {
  const double a = std::floor((box.x0 - origin_x_) / cell_),
               b = std::floor((box.y0 - origin_y_) / cell_);
  const double c = std::floor((box.x1 - origin_x_) / cell_),
               d = std::floor((box.y1 - origin_y_) / cell_);
  constexpr double limit = 1e9;
  for (double v : {a, b, c, d})
    if (!std::isfinite(v) || std::fabs(v) > limit) return false;
  i0 = int64_t(a);
  j0 = int64_t(b);
  i1 = int64_t(c);
  j1 = int64_t(d);
  // Cells 0 to 15 on an axis pass; 0 to 16 are one too many.
  return i1 - i0 < widest_span && j1 - j0 < widest_span;
}

void box_grid::build(const std::vector<plan_box>& boxes) {
  boxes_ = boxes;
  cells_.clear();
  wide_.clear();
  // The cell is the mean box size, so that a box covers a few cells.
  double total = 0;
  std::size_t counted = 0;
  bool first = true;
  for (const plan_box& b : boxes_) {
    if (b.empty) continue;
    const double size = std::max(b.x1 - b.x0, b.y1 - b.y0);
    if (std::isfinite(size)) {
      total += size;
      ++counted;
    }
    if (first) {
      origin_x_ = b.x0;
      origin_y_ = b.y0;
      first = false;
    }
  }
  // Boxes with longer sides of 2 and 4 give a cell of 3. The lower bound prevents a division by
  // zero when the boxes are mere points.
  cell_ = counted ? std::max(total / double(counted), 1e-3) : 1.0;
  if (!std::isfinite(cell_) || !std::isfinite(origin_x_) || !std::isfinite(origin_y_)) {
    cell_ = 1.0;
    origin_x_ = origin_y_ = 0;
  }
  for (uint32_t n = 0; n < boxes_.size(); ++n) {
    const plan_box& b = boxes_[n];
    if (b.empty) continue;
    int64_t i0, j0, i1, j1;
    if (!cell_range(b, i0, j0, i1, j1)) {
      wide_.push_back(n);
      continue;
    }
    for (int64_t i = i0; i <= i1; ++i)
      for (int64_t j = j0; j <= j1; ++j) cells_[key(i, j)].push_back(n);
  }
}

std::vector<uint32_t> box_grid::near(const plan_box& query) const {
  std::vector<uint32_t> out;
  if (query.empty) return out;
  int64_t i0, j0, i1, j1;
  if (!cell_range(query, i0, j0, i1, j1)) {
    for (uint32_t n = 0; n < boxes_.size(); ++n)
      if (boxes_[n].meets(query)) out.push_back(n);
    return out;
  }
  for (int64_t i = i0; i <= i1; ++i)
    for (int64_t j = j0; j <= j1; ++j) {
      const auto it = cells_.find(key(i, j));
      if (it == cells_.end()) continue;
      for (uint32_t n : it->second)
        if (boxes_[n].meets(query)) out.push_back(n);
    }
  for (uint32_t n : wide_)
    if (boxes_[n].meets(query)) out.push_back(n);
  // A box entered in several of the queried cells turns up repeatedly, and the wide ones come
  // last; sorting and dropping repeats restores list order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace upgrade
