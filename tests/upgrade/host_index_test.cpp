// The grid over the candidates' plan boxes answers every question as a walk over all the boxes
// would: the boxes that meet the query, in list order. Named cases for the boxes the grid keeps
// apart (too wide for its cells, or beyond its numbers), then seeded plans against the walk.
#include <gmock/gmock.h>

#include <limits>
#include <random>
#include <vector>

#include "Src/upgrade/host_index.h"

namespace {

using ::testing::ElementsAreArray;
using upgrade::box_grid;
using upgrade::plan_box;

plan_box box(double x0, double y0, double x1, double y1) {
  plan_box b;
  b.include(x0, y0);
  b.include(x1, y1);
  return b;
}

// The oracle: every box asked in turn.
std::vector<uint32_t> walk(const std::vector<plan_box>& boxes, const plan_box& query) {
  std::vector<uint32_t> out;
  for (uint32_t n = 0; n < boxes.size(); ++n)
    if (boxes[n].meets(query)) out.push_back(n);
  return out;
}

struct grid_case {
  const char* name;
  std::vector<plan_box> boxes;
  plan_box query;
  std::vector<uint32_t> expected;
};
void PrintTo(const grid_case& c, std::ostream* out) { *out << c.name; }

constexpr double inf = std::numeric_limits<double>::infinity();

// Small boxes of size 1 along the x axis: the grid's cell is the mean size, so a box of 1000
// among 40 of them spans some 40 cells.
std::vector<plan_box> row_of_small(int n) {
  std::vector<plan_box> out;
  for (int i = 0; i < n; ++i) out.push_back(box(2.0 * i, 0, 2.0 * i + 1, 1));
  return out;
}

std::vector<plan_box> with(std::vector<plan_box> boxes, const plan_box& extra) {
  boxes.push_back(extra);
  return boxes;
}

const grid_case grid_cases[] = {
    // A slab over the whole plan spans more cells than the grid files: it is still found from
    // a spot far from where it starts.
    {"a_box_too_wide_for_the_cells_is_found_anywhere_inside",
     with(row_of_small(40), box(-500, -500, 500, 500)),
     box(14.2, 0.2, 14.4, 0.4),
     {7, 40}},
    {"a_wide_box_is_not_found_outside",
     with(row_of_small(40), box(-500, -500, 500, 500)),
     box(600, 600, 601, 601),
     {}},
    // A question over more cells than the grid looks at asks every box.
    {"a_wide_query_finds_every_box_it_meets",
     row_of_small(8),
     box(-1, 0.5, 9.5, 40),
     {0, 1, 2, 3, 4}},
    // A box out at infinity gives no cell size or origin: the grid falls back to unit cells at
    // the origin and keeps that box apart.
    {"an_endless_box_first_leaves_the_others_found",
     with({box(-inf, 0, 0, 1)}, box(3, 3, 4, 4)),
     box(3.5, 3.5, 3.6, 3.6),
     {1}},
    {"an_endless_box_first_is_itself_found",
     with({box(-inf, 0, 0, 1)}, box(3, 3, 4, 4)),
     box(-1e6, 0.5, -1e6 + 1, 0.6),
     {0}},
    {"an_empty_query_finds_nothing", row_of_small(3), plan_box{}, {}},
};

class host_index_grid : public ::testing::TestWithParam<grid_case> {};

TEST_P(host_index_grid, answers_as_the_walk_does) {
  const grid_case& c = GetParam();
  box_grid grid;
  grid.build(c.boxes);
  EXPECT_THAT(grid.near(c.query), ElementsAreArray(c.expected));
  EXPECT_THAT(walk(c.boxes, c.query), ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(cases, host_index_grid, ::testing::ValuesIn(grid_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plans of small hosts with a few large ones among them, asked about spots, small boxes and
// sweeping boxes.
TEST(host_index_grid_seeded, answers_as_the_walk_does) {
  for (uint32_t seed : {1u, 7u, 58u, 2026u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(-100, 100), small(0.1, 3), large(30, 250);
    std::vector<plan_box> boxes;
    for (int i = 0; i < 300; ++i) {
      const double x = at(random), y = at(random);
      const double w = i % 37 == 0 ? large(random) : small(random);
      const double h = i % 41 == 0 ? large(random) : small(random);
      boxes.push_back(i % 53 == 0 ? plan_box{} : box(x, y, x + w, y + h));
    }
    box_grid grid;
    grid.build(boxes);
    for (int q = 0; q < 200; ++q) {
      const double x = at(random), y = at(random);
      const double size = q % 10 == 0 ? large(random) : q % 3 == 0 ? 0 : small(random);
      const plan_box query = box(x, y, x + size, y + size);
      ASSERT_EQ(grid.near(query), walk(boxes, query)) << "query " << q;
    }
  }
}

}  // namespace
