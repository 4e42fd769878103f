#include "hostsim/geometry/box_grid.h"

#include <algorithm>
#include <cmath>

namespace hostsim::polygon2d {

void box_grid::build(const std::vector<box>& boxes, double cell) {
  std::vector<uint32_t>& start = *start_;
  std::vector<uint32_t>& ids = *ids_;
  start.clear();
  ids.clear();
  odd_->clear();
  double bx0 = INFINITY, by0 = INFINITY, bx1 = -INFINITY, by1 = -INFINITY;
  std::size_t n = 0;
  for (const box& b : boxes) {
    if (!finite(b.x0, b.y0, b.x1, b.y1)) {
      odd_->push_back(b.id);
      continue;
    }
    bx0 = std::min(bx0, b.x0);
    by0 = std::min(by0, b.y0);
    bx1 = std::max(bx1, b.x1);
    by1 = std::max(by1, b.y1);
    ++n;
  }
  if (n == 0) return;
  ox_ = bx0;
  oy_ = by0;
  // At most about four cells per box, and no cell smaller than asked.
  double w = bx1 - bx0, h = by1 - by0, cells = 4 * double(n);
  double s = std::max({cell, std::sqrt(w * h / cells), std::max(w, h) / cells});
  auto shape = [&](double size) {
    if (!(size > 0) || !std::isfinite(1 / size) || !std::isfinite(w / size + h / size)) {
      inv_ = 0;
      nx_ = ny_ = 1;
      x_cells_ = y_cells_ = 1;
      return;
    }
    inv_ = 1 / size;
    nx_ = int(std::min(w * inv_, cells)) + 1;
    ny_ = int(std::min(h * inv_, cells)) + 1;
    x_cells_ = double(nx_);
    y_cells_ = double(ny_);
  };
  // Each box's cells, worked out once for both the counts and the filing.
  scratch<span> held;
  std::vector<span>& spans = *held;
  const bool all_finite = odd_->empty();
  auto filed = [&]() {
    spans.clear();
    double total = 0;
    for (const box& b : boxes) {
      if (!all_finite && !finite(b.x0, b.y0, b.x1, b.y1)) continue;
      // A point's column and row once: they are its far corner's too.
      const int x0 = column(b.x0), y0 = row(b.y0);
      span c{x0, b.x1 == b.x0 ? x0 : column(b.x1), y0, b.y1 == b.y0 ? y0 : row(b.y1), b.id};
      total += double(c.x1 - c.x0 + 1) * double(c.y1 - c.y0 + 1);
      spans.push_back(c);
    }
    return total;
  };
  // Large boxes are filed in many cells: coarser cells until they are filed a few times each.
  shape(s);
  held.room(n);
  while (inv_ > 0 && filed() > 8 * double(n) + 64) shape(s *= 2);
  if (inv_ == 0) filed();

  std::size_t count = std::size_t(nx_) * std::size_t(ny_);
  // Each cell's count goes two places on, so that the running sum leaves in start[c + 1] where
  // cell c begins; filing moves that on to where it ends, which is where cell c + 1 begins.
  start_.room(count + 2).assign(count + 2, 0);
  auto cell_at = [&](int x, int y) { return std::size_t(y) * std::size_t(nx_) + std::size_t(x); };
  // Most boxes lie in one cell.
  auto single = [](const span& c) { return c.x0 == c.x1 && c.y0 == c.y1; };
  for (const span& c : spans) {
    if (single(c)) {
      ++start[cell_at(c.x0, c.y0) + 2];
      continue;
    }
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x) ++start[cell_at(x, y) + 2];
  }
  for (std::size_t c = 2; c <= count + 1; ++c) start[c] += start[c - 1];
  ids_.room(start[count + 1]).resize(start[count + 1]);
  for (const span& c : spans) {
    if (single(c)) {
      ids[start[cell_at(c.x0, c.y0) + 1]++] = c.id;
      continue;
    }
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x) ids[start[cell_at(x, y) + 1]++] = c.id;
  }
  start.pop_back();
}

}  // namespace hostsim::polygon2d
