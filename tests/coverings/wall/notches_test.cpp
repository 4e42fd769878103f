// Openings merged into the face outline: notches at the bottom, the top and the corners taken out
// of the outline so it runs straight across them, the notch's own shape replacing the rectangle
// where it has more points, and rectangles whose notch does not match left as they are.
#include <gmock/gmock.h>

#include <vector>

#include "Src/coverings/wall/notches.h"
#include "notch_kit.h"

namespace {

using testkit::markers;
using testkit::polygon_read;
using testkit::sz;

constexpr double offset = 0.5;

struct notch_case {
  const char* name;
  std::vector<sz> outline;
  markers before;
  sz lo, hi;  // the opening's rectangle in outline coordinates
  std::vector<sz> after;
  markers moved;
  // The opening's polygon afterwards in outline coordinates (empty: its rectangle) and its flag.
  std::vector<sz> polygon;
  int flag;
  std::vector<sz> step = {};  // a step the end pass cuts afterwards, in outline coordinates
};

// A face 5 long and 3 high; each rectangle reaches past its notch or lies on it.
const notch_case notch_cases[] = {
    {"a door on the bottom: the run goes straight under it",
     {{0, 0}, {1, 0}, {1, 2.1}, {2, 2.1}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
     {6, 7, 8},
     {1, 0},
     {2, 2.1},
     {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {},
     0},
    {"an arched head on a stepped bottom: the traced shape and its closing corner",
     {{0, 0},
      {1, 0},
      {1, 1.8},
      {1.2, 2},
      {1.5, 2.1},
      {1.8, 2},
      {2, 1.8},
      {2, 0.2},
      {5, 0.2},
      {5, 3},
      {0, 3}},
     {9, 10, 11},
     {1, 0},
     {2, 2.1},
     {{0, 0}, {1, 0}, {2, 0.2}, {5, 0.2}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {{1, 0}, {1, 1.8}, {1.2, 2}, {1.5, 2.1}, {1.8, 2}, {2, 1.8}, {2, 0.2}, {2, 0}},
     0},
    {"a window into the top edge: the top run goes straight over it",
     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 2}, {3, 2}, {3, 3}, {0, 3}},
     {2, 3, 8},
     {3, 2},
     {4, 3.4},
     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {3, 3}, {0, 3}},
     {2, 3, 6},
     {},
     0},
    {"a door at the far bottom corner: the far end comes down to the bottom",
     {{0, 0}, {4, 0}, {4, 2}, {5, 2}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {4, 0},
     {5, 2},
     {{0, 0}, {4, 0}, {5, 0}, {5, 3}, {0, 3}},
     {3, 4, 5},
     {},
     0},
    // A rectangle on the notch's near side but past its far side: the run is found again where
    // it crosses the rectangle's far side, and goes straight across.
    {"a door rectangle past the notch's far side: the bottom run goes under it",
     {{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
     {6, 7, 8},
     {1, 0},
     {2.1, 2},
     {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {},
     0},
    {"a window rectangle past the notch's far side: the top run goes over it",
     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 2}, {3, 2}, {3, 3}, {0, 3}},
     {2, 3, 8},
     {3, 2},
     {4.1, 3.4},
     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {3, 3}, {0, 3}},
     {2, 3, 6},
     {},
     0},
    // The bottom run leaves it alone; the crossing cut then takes the notch's own shape.
    {"a rectangle whose outline turns back inside it is not merged along the bottom",
     {{0, 0}, {1, 0}, {1, 2.1}, {2, 2.1}, {2, 0.5}, {1.5, 0.5}, {1.5, 0}, {5, 0}, {5, 3}, {0, 3}},
     {8, 9, 10},
     {1, 0},
     {2, 2.1},
     {{0, 0}, {1, 0}, {1.5, 0}, {5, 0}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {{1, 0}, {1, 2.1}, {2, 2.1}, {2, 0.5}, {1.5, 0.5}, {1.5, 0}},
     0},
    // Rectangles wider than their notches: the outline crosses their sides.
    {"case 1: both exits in the bottom run",
     {{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
     {6, 7, 8},
     {0.9, -0.1},
     {2.1, 2.1},
     {{0, 0}, {0.9, 0}, {2.1, 0}, {5, 0}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {},
     1},
    {"case 1 with an arched head: the notch's shape replaces the rectangle",
     {{0, 0}, {1, 0}, {1, 1.8}, {1.5, 2}, {2, 1.8}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
     {7, 8, 9},
     {0.9, -0.1},
     {2.1, 2.1},
     {{0, 0}, {0.9, 0}, {2.1, 0}, {5, 0}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {{1, 0}, {1, 1.8}, {1.5, 2}, {2, 1.8}, {2, 0}},
     0},
    {"case 2: both exits on the far end change nothing",
     {{0, 0}, {5, 0}, {5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}, {5, 3}, {0, 3}},
     {2, 7, 8},
     {4.7, 0.9},
     {5.1, 2.1},
     {{0, 0}, {5, 0}, {5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}, {5, 3}, {0, 3}},
     {2, 7, 8},
     {},
     1,
     {{5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}}},
    {"case 3: both exits in the top run",
     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 2}, {3, 2}, {3, 3}, {0, 3}},
     {2, 3, 8},
     {2.9, 1.9},
     {4.1, 3.1},
     {{0, 0}, {5, 0}, {5, 3}, {4.1, 3}, {2.9, 3}, {0, 3}},
     {2, 3, 6},
     {},
     1},
    {"case 5: from the bottom run to the far end, the run ends on the corner",
     {{0, 0}, {4, 0}, {4, 2}, {5, 2}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {3.9, -0.1},
     {5.1, 2.1},
     {{0, 0}, {3.9, 0}, {5, 0}, {5, 2.1}, {5, 3}, {0, 3}},
     {3, 5, 6},
     {},
     1},
    {"case 5 behind one more bottom point",
     {{0, 0}, {2, 0}, {4, 0}, {4, 2}, {5, 2}, {5, 3}, {0, 3}},
     {5, 6, 7},
     {3.9, -0.1},
     {5.1, 2.1},
     {{0, 0}, {2, 0}, {3.9, 0}, {5, 0}, {5, 2.1}, {5, 3}, {0, 3}},
     {4, 6, 7},
     {},
     1},
    {"case 5 with one more point in the notch: it goes, the run ends on the corner",
     {{0, 0}, {4, 0}, {4, 1.5}, {4.5, 2}, {5, 2}, {5, 3}, {0, 3}},
     {5, 6, 7},
     {3.9, -0.1},
     {5.1, 2.1},
     {{0, 0}, {3.9, 0}, {5, 0}, {5, 2.1}, {5, 3}, {0, 3}},
     {3, 5, 6},
     {},
     1},
    {"case 6: from the far end to the top run",
     {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 3}, {0, 3}},
     {2, 3, 6},
     {3.9, 1.9},
     {5.1, 3.1},
     {{0, 0}, {5, 0}, {5, 1.9}, {5, 3}, {3.9, 3}, {0, 3}},
     {2, 4, 6},
     {},
     1},
    {"case 6 with one more point in the notch: it goes",
     {{0, 0}, {5, 0}, {5, 2}, {4.5, 2}, {4, 2.5}, {4, 3}, {0, 3}},
     {2, 3, 7},
     {3.9, 1.9},
     {5.1, 3.1},
     {{0, 0}, {5, 0}, {5, 1.9}, {5, 3}, {3.9, 3}, {0, 3}},
     {2, 4, 6},
     {},
     1},
    {"case 7: from the top run to the near end",
     {{0, 0}, {5, 0}, {5, 3}, {1, 3}, {1, 2}, {0, 2}},
     {2, 3, 6},
     {-0.1, 1.9},
     {1.1, 3.1},
     {{0, 0}, {5, 0}, {5, 3}, {1.1, 3}, {0, 3}, {0, 1.9}},
     {2, 3, 5},
     {},
     1},
    {"case 8: from the near end to the bottom run",
     {{0, 2}, {1, 2}, {1, 0}, {5, 0}, {5, 3}, {0, 3}},
     {4, 5, 6},
     {-0.1, -0.1},
     {1.1, 2.1},
     {{0, 0}, {1.1, 0}, {5, 0}, {5, 3}, {0, 3}},
     {3, 4, 5},
     {},
     1},
};

class notches_test : public testkit::wall_tables_fixture,
                     public ::testing::WithParamInterface<notch_case> {};

TEST_P(notches_test, the_outline_runs_across_the_opening) {
  const notch_case& c = GetParam();
  set_outline(c.outline, c.before);
  add_rectangle(c.lo.s, c.hi.s, c.lo.z, c.hi.z, offset);
  EXPECT_EQ(coverings::merge_openings_into_outline(false, offset), 0);
  EXPECT_EQ(outline(), c.after);
  EXPECT_EQ(outline_markers(), c.moved);
  std::vector<sz> shape = c.polygon;
  if (shape.empty())
    shape = {{c.lo.s, c.lo.z}, {c.hi.s, c.lo.z}, {c.hi.s, c.hi.z}, {c.lo.s, c.hi.z}};
  for (sz& p : shape) p.s += offset;
  std::vector<polygon_read> expected{{shape, c.flag}};
  if (!c.step.empty()) {
    expected.push_back({c.step, 1});
    for (sz& p : expected.back().points) p.s += offset;
  }
  EXPECT_EQ(openings(), expected);
}

INSTANTIATE_TEST_SUITE_P(cases, notches_test, ::testing::ValuesIn(notch_cases),
                         [](const auto& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p && n.size() < 60; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

using notches_merge = testkit::wall_tables_fixture;

// Two doors side by side are both merged; an opening read from the model (no flag) and a door
// whose notch would pass a record's 80 points is left out while the outline keeps its notch.
TEST_F(notches_merge, neighbouring_doors_and_a_notch_too_long_for_a_record) {
  std::vector<sz> o{{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 0}, {3, 0}};
  // A door from 3 to 4 whose head has 90 points.
  o.push_back({3, 1.5});
  for (int32_t i = 1; i <= 88; ++i)
    o.push_back({3 + i / 89.0, 1.5 + 0.5 * std::sin(i / 89.0 * 3.14159)});
  o.push_back({4, 1.5});
  o.push_back({4, 0});
  o.push_back({5, 0});
  o.push_back({5, 3});
  o.push_back({0, 3});
  const int32_t n = int32_t(o.size());
  set_outline(o, {n - 2, n - 1, n});
  add_rectangle(1, 2, 0, 2, offset);
  add_rectangle(3, 4, 0, 2, offset);
  add_polygon({{2.5 + offset, 1}, {2.8 + offset, 1}, {2.8 + offset, 1.2}}, false);
  EXPECT_EQ(coverings::merge_openings_into_outline(false, offset), 0);
  const std::vector<sz> after = outline();
  ASSERT_GE(after.size(), 6u);
  EXPECT_EQ(std::vector<sz>(after.begin(), after.begin() + 4),
            (std::vector<sz>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(after.size(), std::size_t(n) - 2) << "the long notch stays in the outline";
  const auto polys = openings();
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys[0].rectangle, 0);
  EXPECT_EQ(polys[0].points.size(), 4u);
  EXPECT_EQ(polys[1].points.size(), 3u) << "the model's polygon stays";
}

}  // namespace
