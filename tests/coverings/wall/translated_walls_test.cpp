// Wall coverings do not depend on where the project stands: the same walls moved off the origin
// and off both axes, or standing on a base above their story, get the same coverings, moved with
// them. Terms that vanish about the origin (a centre's x or y, a begin on an axis, a base of 0)
// show up here.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/construction_records.h"
#include "wall_covering_kit.h"

namespace {

using namespace wall_covering_kit;
namespace po = host::placed_object;
constexpr double pi = std::numbers::pi;
// Far enough that no wall of one copy joins one of the other.
constexpr double dx = 137.25, dy = -53.5;

struct opening_at {
  std::size_t wall;
  uint32_t type;
  double at, width, height, sill;
};
struct layout_case {
  const char* name;
  std::vector<wall_line> walls;
  std::vector<opening_at> openings;
  double pick_x, pick_y;
};

const layout_case layout_cases[] = {
    {"an L corner with a window",
     {{0, 0, 6, 0}, {6, 0, 6, 4}},
     {{0, op::window_type, 3, 1, 1.2, 0.9}},
     3,
     -1},
    {"a T with a door", {{0, 0, 8, 0}, {4, 0, 4, 3}}, {{0, op::door_type, 2, 0.9, 2.1, 0}}, 2, -1},
    {"a slanted wall", {{1, 2, 5, 5}}, {}, 4, 2},
    {"a quarter circle", {{4, 1, 1, 4, pi / 2}}, {}, 5, 5},
    {"a curved wall with a window from below its centre",
     {{2, -1, 5, 2, pi / 2}},
     {{0, op::window_type, 2, 0.8, 1, 1}},
     5,
     -2},
};

class translated_walls : public project, public ::testing::WithParamInterface<layout_case> {
 protected:
  std::vector<host::guid> build(const layout_case& c, double ox, double oy, double base = 0) {
    std::vector<host::guid> walls;
    for (wall_line w : c.walls) {
      w.x1 += ox, w.x2 += ox, w.y1 += oy, w.y2 += oy;
      w.base = base;
      walls.push_back(wall(w));
    }
    for (const opening_at& o : c.openings)
      opening(walls[o.wall], o.type, o.at, o.width, o.height, o.sill);
    return walls;
  }
  // Covers the layout at the origin and again moved by (dx, dy) and raised by `raise`, and checks
  // each covering of the second copy against its twin.
  void expect_same_coverings(const layout_case& c, double raise) {
    const std::vector<host::guid> here = build(c, 0, 0), there = build(c, dx, dy, raise);
    ASSERT_TRUE(cover(here, c.pick_x, c.pick_y));
    store().clear_selection();
    ASSERT_TRUE(cover(there, c.pick_x + dx, c.pick_y + dy));
    std::size_t covered = 0;
    for (std::size_t i = 0; i < here.size(); ++i) {
      SCOPED_TRACE(i);
      const host::guid a = covering_of(here[i]), b = covering_of(there[i]);
      ASSERT_EQ(a.is_null(), b.is_null());
      if (a.is_null()) continue;
      ++covered;
      const host::element_record& ra = store().find(a)->record;
      const host::element_record& rb = store().find(b)->record;
      EXPECT_NEAR(rb.get<po::x>(), ra.get<po::x>() + dx, 1e-7);
      EXPECT_NEAR(rb.get<po::y>(), ra.get<po::y>() + dy, 1e-7);
      EXPECT_NEAR(rb.get<po::level>(), ra.get<po::level>() + raise, 1e-9);
      EXPECT_NEAR(std::remainder(rb.get<po::angle>() - ra.get<po::angle>(), 2 * pi), 0, 1e-9);
      for (const param& p : wall_part()) {
        SCOPED_TRACE(p.name);
        const std::vector<double> va = p.array ? cells(a, p.name) : std::vector{value(a, p.name)};
        const std::vector<double> vb = p.array ? cells(b, p.name) : std::vector{value(b, p.name)};
        ASSERT_EQ(va.size(), vb.size());
        for (std::size_t k = 0; k < va.size(); ++k) EXPECT_NEAR(vb[k], va[k], 1e-7) << k;
      }
    }
    EXPECT_GT(covered, 0u);
  }
};

TEST_P(translated_walls, get_the_same_coverings_moved_with_them) {
  expect_same_coverings(GetParam(), 0);
}

// A wall standing on a base above its story: the face is traced between its own bottom and top.
TEST_P(translated_walls, raised_get_the_same_coverings_raised_with_them) {
  expect_same_coverings(GetParam(), 0.45);
}

INSTANTIATE_TEST_SUITE_P(layouts, translated_walls, ::testing::ValuesIn(layout_cases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
