// A uniform grid over the plan boxes of a list of candidates, so that a question about one spot
// looks only at the candidates whose boxes come near it. Answers stay in list order.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace upgrade {

// A plan box; an empty one (nothing included) meets nothing.
struct plan_box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void include(double x, double y);
  void include(const plan_box& other);
  // Grown by the margin on every side.
  plan_box grown(double margin) const;
  bool meets(const plan_box& other) const;
};

class box_grid {
 public:
  // The boxes of the candidates, by their position in the list.
  void build(const std::vector<plan_box>& boxes);
  // The positions, ascending, of the candidates whose boxes meet the query box.
  std::vector<uint32_t> near(const plan_box& query) const;

 private:
  bool cell_range(const plan_box& box, int64_t& i0, int64_t& j0, int64_t& i1, int64_t& j1) const;
  static uint64_t key(int64_t i, int64_t j);

  std::vector<plan_box> boxes_;
  double cell_ = 1.0, origin_x_ = 0, origin_y_ = 0;
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
  std::vector<uint32_t> wide_;  // boxes over too many cells: asked every time
};

}  // namespace upgrade
