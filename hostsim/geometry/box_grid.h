// Boxes filed all at once in the cells of one uniform grid over their bounds, each cell's ids
// kept together in one array: a search for a box meets every box filed that meets it (and some
// that do not) in the few cells it covers, without hashing and without a tree. Callers test
// each id met as before and keep the first in their order, so the answers are those of a scan.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "hostsim/geometry/scratch.h"

namespace hostsim::polygon2d {

class box_grid {
 public:
  struct box {
    double x0, y0, x1, y1;
    uint32_t id;
  };
  // Files the boxes by their ids. Cells are no smaller than cell, and few enough that every box
  // together is filed at most a few times its count.
  void build(const std::vector<box>& boxes, double cell);

  // Calls f(id) for every box filed that may meet [x0, x1] x [y0, y1].
  template <class F>
  void near(double x0, double y0, double x1, double y1, F&& f) const {
    for (uint32_t id : *odd_) f(id);
    if (start_->empty()) return;
    if (!finite(x0, y0, x1, y1)) {
      for (uint32_t id : *ids_) f(id);
      return;
    }
    const uint32_t* start = start_->data();
    const uint32_t* ids = ids_->data();
    int ax = column(x0), bx = column(x1), ay = row(y0), by = row(y1);
    for (int y = ay; y <= by; ++y)
      for (int x = ax; x <= bx; ++x) {
        std::size_t c = std::size_t(y) * std::size_t(nx_) + std::size_t(x);
        for (uint32_t k = start[c]; k < start[c + 1]; ++k) f(ids[k]);
      }
  }

 private:
  static bool finite(double x0, double y0, double x1, double y1) {
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
  }
  // The columns and rows of a box's cells.
  struct span {
    int x0, x1, y0, y1;
    uint32_t id;
  };
  // Monotone in the coordinate, clamped to the grid: a box that holds a point covers its cell.
  int column(double x) const { return clamp((x - ox_) * inv_, nx_, x_cells_); }
  int row(double y) const { return clamp((y - oy_) * inv_, ny_, y_cells_); }
  // nd is n as a double.
  static int clamp(double v, int n, double nd) {
    if (!(v >= 0)) return 0;
    if (v >= nd) return n - 1;
    return int(v);
  }
  double ox_ = 0, oy_ = 0, inv_ = 0;
  int nx_ = 0, ny_ = 0;
  double x_cells_ = 0, y_cells_ = 0;  // nx_ and ny_
  scratch<uint32_t> start_;           // cell c holds ids_[start_[c]] to ids_[start_[c + 1] - 1]
  scratch<uint32_t> ids_;
  scratch<uint32_t> odd_;  // boxes that are not finite numbers: met by every search
};

}  // namespace hostsim::polygon2d
