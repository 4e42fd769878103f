// Steps at the face's ends: each recess of the far or near end becomes a flagged polygon closed
// against the end line, returns the wrong way are refused, openings hidden in a step go, and an
// L-shaped step is cut at its concave corner. The outline itself stays as it was.
#include <gmock/gmock.h>

#include <vector>

#include "Src/coverings/wall/end_steps.h"
#include "hostsim/core/faults.h"
#include "notch_kit.h"

namespace {

using testkit::markers;
using testkit::polygon_read;
using testkit::sz;

constexpr double offset = 0.25;

struct step_case {
  const char* name;
  std::vector<sz> outline;
  markers m;
  std::vector<std::vector<sz>> openings;  // flagged rectangles already in the table
  std::vector<polygon_read> after;        // in outline coordinates
};

const step_case step_cases[] = {
    {"an end without steps adds nothing", {{0, 0}, {5, 0}, {5, 3}, {0, 3}}, {2, 3, 4}, {}, {}},
    {"a rectangular recess in the far end",
     {{0, 0}, {5, 0}, {5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}, {5, 3}, {0, 3}},
     {2, 7, 8},
     {},
     {{{{5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}}, 1}}},
    {"a return downwards on the far end is refused",
     {{0, 0}, {5, 0}, {5, 2}, {4.8, 1.5}, {4.8, 2.5}, {5, 2.5}, {5, 3}, {0, 3}},
     {2, 7, 8},
     {},
     {}},
    {"a recess in the near end",
     {{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 2}, {0.3, 2}, {0.3, 1}, {0, 1}, {0, 0.5}},
     {2, 3, 4},
     {},
     {{{{0, 2}, {0.3, 2}, {0.3, 1}, {0, 1}}, 1}}},
    {"a return upwards on the near end is refused",
     {{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 1}, {0.3, 1.5}, {0.3, 0.8}, {0, 0.8}, {0, 0.5}},
     {2, 3, 4},
     {},
     {}},
    {"an opening inside the step goes, one beside it stays",
     {{0, 0}, {5, 0}, {5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}, {5, 3}, {0, 3}},
     {2, 7, 8},
     {{{4.85, 1.2}, {4.95, 1.2}, {4.95, 1.8}, {4.85, 1.8}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
     {{{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, 1}, {{{5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}}, 1}}},
    {"an L-shaped step is split at its concave corner",
     {{0, 0}, {5, 0}, {5, 1}, {4.7, 1}, {4.7, 1.5}, {4.9, 1.5}, {4.9, 2}, {5, 2}, {5, 3}, {0, 3}},
     {2, 9, 10},
     {},
     {{{{5, 1}, {4.7, 1}, {4.7, 1.5}, {5, 1.5}}, 1},
      {{{4.9, 1.5}, {4.9, 2}, {5, 2}, {5, 1.5}}, 1}}},
};

class end_steps_test : public testkit::wall_tables_fixture,
                       public ::testing::WithParamInterface<step_case> {};

TEST_P(end_steps_test, steps_become_polygons_closed_against_the_end) {
  const step_case& c = GetParam();
  set_outline(c.outline, c.m);
  for (const auto& o : c.openings) {
    std::vector<sz> shifted = o;
    for (sz& p : shifted) p.s += offset;
    add_polygon(shifted, true);
  }
  coverings::cut_end_steps(false, offset);
  EXPECT_EQ(outline(), c.outline);
  EXPECT_EQ(outline_markers(), c.m);
  std::vector<polygon_read> expected = c.after;
  for (polygon_read& p : expected)
    for (sz& q : p.points) q.s += offset;
  EXPECT_EQ(openings(), expected);
}

INSTANTIATE_TEST_SUITE_P(cases, end_steps_test, ::testing::ValuesIn(step_cases),
                         [](const auto& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

using end_steps_growth = testkit::wall_tables_fixture;

// A step of more than 80 points keeps its first 80; a table that cannot grow ends the pass with
// what it holds.
TEST_F(end_steps_growth, a_long_step_is_cut_at_the_record_and_growth_failure_stops_quietly) {
  std::vector<sz> o{{0, 0}, {5, 0}, {5, 1}};
  for (int32_t i = 0; i < 100; ++i) o.push_back({4.5 - 0.001 * i, 1 + 0.01 * i});
  o.push_back({5, 2.5});
  o.push_back({5, 3});
  o.push_back({0, 3});
  const int32_t n = int32_t(o.size());
  set_outline(o, {2, n - 1, n});
  coverings::cut_end_steps(true, offset);
  const auto polys = openings();
  ASSERT_FALSE(polys.empty());
  for (const auto& p : polys) EXPECT_LE(p.points.size(), 80u);

  coverings::close_wall_tables();
  ASSERT_TRUE(coverings::open_wall_tables());
  set_outline({{0, 0}, {5, 0}, {5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}, {5, 3}, {0, 3}}, {2, 7, 8});
  hostsim::fault f;
  f.op = "BMReallocHandle";
  f.nth = 1;
  f.kind = hostsim::fault_answer::out_of_memory;
  hostsim::faults::arm(f);
  coverings::cut_end_steps(false, offset);
  EXPECT_TRUE(openings().empty());
}

}  // namespace

namespace {

// A step's polygon cleaned: the closing repeat goes, repeated points go, on curved walls points on
// their neighbours' line go, and on straight walls the last point goes when the first lies on the
// line through the last two, a polygon of three among them.
TEST(clean_polygon, drops_what_the_outline_does_not_need) {
  struct row {
    const char* name;
    bool curved;
    std::vector<sz> in, out;
  } rows[] = {
      {"the closing repeat", false, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{0, 0}, {1, 0}, {1, 1}}},
      {"a repeated point", false, {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
      {"a point on its neighbours' line stays on a straight wall",
       false,
       {{0, 0}, {1, 0}, {2, 0}, {2, 1}},
       {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
      {"and goes on a curved one",
       true,
       {{0, 0}, {1, 0}, {2, 0}, {2, 1}},
       {{0, 0}, {2, 0}, {2, 1}}},
      {"the last point when the first lies on the line of the last two",
       false,
       {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0.5}},
       {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
      {"three points on one line", false, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    coverings::opening_polygon p;
    for (const sz& q : r.in) p.points[++p.count] = {q.s, q.z};
    coverings::clean_polygon(p, r.curved);
    std::vector<sz> out;
    for (int32_t i = 1; i <= p.count; ++i) out.push_back({p.points[i].s, p.points[i].z});
    EXPECT_EQ(out, r.out);
  }
}

}  // namespace
