// The merge of a list: the pairs the rule tries, in its order, but only those whose boxes
// meet. A pair whose outlines' boxes lie apart (by more than any reach of the merge's tests)
// cannot merge: neither holds the other, no crossing or shared vertex is found, and no edge lies
// inside the other, so the merge answers false having only emptied its holes (its trace starts
// so) and leaves result alone. That effect is kept: where the last pair the rule would try for
// a polygon is such a pair, the holes are emptied.

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/geometry/contour_index.h"
#include "framework/geometry/poly_merge.h"

namespace Archi_frame {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The polygons' boxes filed in a grid of cells, for the ones a box meets; a box over many cells
// is kept aside and met by every query. A polygon filed again (its box grew by a merge) stays in
// the cells it was in too, and the queries' candidates are tested as before; a polygon taken out
// leaves them, and aside each is kept once and while it is in, so that merges along a chain do
// not make every later query longer.
class box_grid {
 public:
  explicit box_grid(const std::vector<contour_index::box>& boxes) : aside_(boxes.size(), 0) {
    all_ = {infinity, infinity, -infinity, -infinity};
    for (const auto& b : boxes)
      if (std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) && std::isfinite(b.y1))
        all_ = {std::min(all_.x0, b.x0), std::min(all_.y0, b.y0), std::max(all_.x1, b.x1),
                std::max(all_.y1, b.y1)};
    double side = std::ceil(std::sqrt(static_cast<double>(boxes.size())));
    columns_ = rows_ = std::max(1, static_cast<int32_t>(side));
    if (!(all_.x1 > all_.x0) || !(all_.y1 > all_.y0)) columns_ = rows_ = 1;
    cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    for (size_t i = 0; i < boxes.size(); ++i) file(static_cast<int32_t>(i), boxes[i]);
  }

  void file(int32_t id, const contour_index::box& b) {
    int32_t c0, c1, r0, r1;
    if (!cover(b, c0, c1, r0, r1) || (c1 - c0 + 1) * (r1 - r0 + 1) > 16) {
      if (!aside_[static_cast<size_t>(id)]) wide_.push_back(id);
      aside_[static_cast<size_t>(id)] = 1;
      return;
    }
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c)
        cells_[static_cast<size_t>(r * columns_ + c)].push_back(id);
  }

  // The polygon, last filed with box b, is out of the list: it leaves the cells of its box (and of
  // its smaller boxes before, which lie within) and is no longer kept aside.
  void take_out(int32_t id, const contour_index::box& b) {
    int32_t c0, c1, r0, r1;
    if (cover(b, c0, c1, r0, r1) && (c1 - c0 + 1) * (r1 - r0 + 1) <= 64)
      for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
          std::erase(cells_[static_cast<size_t>(r * columns_ + c)], id);
    if (aside_[static_cast<size_t>(id)] != 1) return;
    aside_[static_cast<size_t>(id)] = 2;
    if (2 * ++gone_ < wide_.size()) return;
    std::erase_if(wide_, [this](int32_t i) { return aside_[static_cast<size_t>(i)] == 2; });
    gone_ = 0;
  }

  // The ids filed where b lies, some more than once; false when b covers too many cells to ask.
  bool near(const contour_index::box& b, std::vector<int32_t>& out) const {
    int32_t c0, c1, r0, r1;
    if (!cover(b, c0, c1, r0, r1) || (c1 - c0 + 1) * (r1 - r0 + 1) > 64) return false;
    out.insert(out.end(), wide_.begin(), wide_.end());
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) {
        const auto& cell = cells_[static_cast<size_t>(r * columns_ + c)];
        out.insert(out.end(), cell.begin(), cell.end());
      }
    return true;
  }

 private:
  int32_t cell(double v, double lo, double hi, int32_t count) const {
    double t = (v - lo) / (hi - lo) * count;
    if (!(t >= 0)) return 0;
    if (t >= count) return count - 1;
    return static_cast<int32_t>(t);
  }
  bool cover(const contour_index::box& b, int32_t& c0, int32_t& c1, int32_t& r0,
             int32_t& r1) const {
    if (!(std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) && std::isfinite(b.y1)))
      return false;
    c0 = cell(b.x0, all_.x0, all_.x1, columns_);
    c1 = cell(b.x1, all_.x0, all_.x1, columns_);
    r0 = cell(b.y0, all_.y0, all_.y1, rows_);
    r1 = cell(b.y1, all_.y0, all_.y1, rows_);
    return true;
  }

  contour_index::box all_;
  int32_t columns_ = 1, rows_ = 1;
  std::vector<std::vector<int32_t>> cells_;
  std::vector<int32_t> wide_;
  // Per polygon: 0 not aside, 1 aside, 2 aside but taken out (until the list is compacted).
  std::vector<char> aside_;
  size_t gone_ = 0;
};

}  // namespace

bool Archi_poly_merge::merge_all(std::vector<Archi_polygon> list, Archi_polygon& result) {
  int32_t n = static_cast<int32_t>(list.size());
  // The list keeps its places: a polygon taken out is marked, and the rule's "next" is the next
  // one still in.
  std::vector<char> in(static_cast<size_t>(n), 1), empty(static_cast<size_t>(n));
  std::vector<int32_t> after(static_cast<size_t>(n));
  std::vector<contour_index::box> boxes(static_cast<size_t>(n));
  int32_t last_filled = -1;
  for (int32_t i = 0; i < n; ++i) {
    empty[i] = !list[i].not_empty();
    if (!empty[i]) {
      boxes[i] = contour_index::reach_of(list[i]);
      last_filled = i;
    }
    after[i] = i + 1;
  }
  std::vector<int32_t> before_of(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) before_of[i] = i - 1;
  auto take_out = [&](int32_t i) {
    in[i] = 0;
    if (before_of[i] >= 0) after[before_of[i]] = after[i];
    if (after[i] < n) before_of[after[i]] = before_of[i];
  };
  std::vector<contour_index::box> filed = boxes;
  for (int32_t i = 0; i < n; ++i)
    if (empty[i]) filed[i] = {infinity, infinity, -infinity, -infinity};
  box_grid grid(filed);
  int32_t count = n, cur = 0;
  std::vector<int32_t> candidates;
  while (cur < n && count >= 2) {
    bool merged = false;
    // Empty polygons answer false at once and change nothing.
    if (!empty[cur]) {
      auto attempt = [&](int32_t j) {
        if (!merge(list[cur], list[j], result)) return false;
        take_out(cur);
        grid.take_out(cur, boxes[cur]);
        --count;
        list[j] = result;
        boxes[j] = contour_index::reach_of(list[j]);
        grid.file(j, boxes[j]);
        return true;
      };
      candidates.clear();
      if (grid.near(boxes[cur], candidates)) {
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (int32_t j : candidates)
          if (j > cur && in[j] && !empty[j] && contour_index::meet(boxes[cur], boxes[j]) &&
              attempt(j)) {
            merged = true;
            break;
          }
      } else {
        for (int32_t j = after[cur]; j < n && !merged; j = after[j])
          if (!empty[j] && contour_index::meet(boxes[cur], boxes[j])) merged = attempt(j);
      }
      if (!merged && last_filled > cur && !contour_index::meet(boxes[cur], boxes[last_filled])) {
        holes_.clear();
        outline_found_ = false;
      }
    }
    cur = after[cur];
  }
  if (count == 1)
    for (int32_t i = 0; i < n; ++i)
      if (in[i]) result = list[i];
  return count == 1;
}

}  // namespace Archi_frame
