// A straight cutting line for the cutter's tests and benchmark: the infinite line through an
// origin along a direction. Its conventions:
// - sides: 2 left of the direction (y up), 1 right, 0 within 1e-9 of the line;
// - crossings: one for every edge (chord of source s from vertex e to e + 1, cyclic) whose start
//   lies off the line and whose end lies on the other side or on the line;
// - the contour position: polygon s, edge e, ordinal s, offset the fraction of the edge (0, 1];
// - the line position: polygon s, edge e, ordinal 0, offset the distance from the origin along
//   the direction;
// - kind 0, unless the test names one for (s, e) in `kinds`;
// - trace adds nothing (a straight piece runs straight from one crossing point to the next) and
//   counts its calls.
#pragma once
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/elements/elem_cutter.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"

namespace testkit {

class straight_cut_line : public Archi_frame::Archi_cutting_line {
 public:
  straight_cut_line(double ox, double oy, double dx, double dy)
      : ox_(ox), oy_(oy), dx_(dx / std::hypot(dx, dy)), dy_(dy / std::hypot(dx, dy)) {}

  int32_t side_of_point(const Archi_frame::Archi_path_point& p) override {
    return side_of(p.x(), p.y());
  }

  void find_crossings(
      const std::vector<std::unique_ptr<Archi_frame::Archi_polygon>>& sources,
      std::vector<std::unique_ptr<Archi_frame::Archi_cut_crossing>>& crossings) override {
    for (uint32_t s = 0; s < sources.size(); ++s) {
      const Archi_frame::Archi_polygon& p = *sources[s];
      const int32_t n = p.vertex_count();
      for (int32_t e = 0; e < n && n >= 2; ++e) {
        const auto& a = p.contour().point(e);
        const auto& b = p.contour().point((e + 1) % n);
        const int32_t sa = side_of(a.x(), a.y()), sb = side_of(b.x(), b.y());
        if (sa == 0 || sa == sb) continue;
        const double da = signed_distance(a.x(), a.y()), db = signed_distance(b.x(), b.y());
        const double t = sb == 0 ? 1.0 : da / (da - db);
        auto c = std::make_unique<Archi_frame::Archi_cut_crossing>();
        const double x = a.x() + (b.x() - a.x()) * t, y = a.y() + (b.y() - a.y()) * t;
        c->point = Archi_frame::Archi_point(x, y, 0);
        c->contour = {s, uint32_t(e), int32_t(s), t};
        c->line = {s, uint32_t(e), 0, (x - ox_) * dx_ + (y - oy_) * dy_};
        auto k = kinds.find({s, uint32_t(e)});
        c->kind = k == kinds.end() ? 0 : k->second;
        crossings.push_back(std::move(c));
      }
    }
  }

  void trace(Archi_frame::Archi_polygon&, const Archi_frame::Archi_cut_position&,
             const Archi_frame::Archi_cut_position&, int32_t) override {
    ++traces;
  }

  std::map<std::pair<uint32_t, uint32_t>, int32_t> kinds;
  int traces = 0;

 private:
  // Positive to the left of the direction.
  double signed_distance(double x, double y) const { return dx_ * (y - oy_) - dy_ * (x - ox_); }
  int32_t side_of(double x, double y) const {
    const double d = signed_distance(x, y);
    return std::fabs(d) < 1e-9 ? 0 : d > 0 ? 2 : 1;
  }

  double ox_, oy_, dx_, dy_;
};

}  // namespace testkit
