// The roof's levels: the plane's height over a plan point raised by its story's level as the
// host lists the stories at each call, and the level over the outline's highest point.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "framework/construction/roof.h"
#include "framework/elements/plan.h"
#include "hostsim/project/stories.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace rf = host::roof;
namespace eh = host::element_header;

class roof_levels : public element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    hostsim::stories::current().stories = {{0, 0.0, "Ground"}, {1, 3.5, "First"}};
  }
  // A roof stored with its outline, pivoting about begin - end at level 1.5 and 0.25 above it.
  Archi_roof roof(Archi_point begin, Archi_point end, unsigned char side, double pitch,
                  const outline_arrays& outline, int16_t story = 1) {
    host::element_record r;
    r.set<eh::story>(story);
    r.set<rf::begin_x>(begin.x());
    r.set<rf::begin_y>(begin.y());
    r.set<rf::end_x>(end.x());
    r.set<rf::end_y>(end.y());
    r.set<rf::pivot_level>(1.5);
    r.set<rf::pivot_height>(0.25);
    r.set<rf::pitch>(pitch);
    r.set<rf::side>(side);
    std::memcpy(r.data() + rf::counts_offset, counts_of(outline).data(), 24);
    return Archi_roof(seed(rf::type, r, to_parts(outline)).record, &plan_, nullptr);
  }
  Archi_plan plan_{nullptr, 0, true};
};

const double t = std::tan(0.5), base = 1.5 + 0.25;

TEST_F(roof_levels, the_level_is_the_height_over_the_point_on_the_roofs_story) {
  const outline_arrays square = outline_arrays().contour({{0, -4}, {10, -4}, {10, 3}, {0, 3}});
  struct row {
    const char* name;
    int16_t story;
    double story_level;
  };
  for (const row& k : {row{"on the first story", 1, 3.5}, row{"on the ground story", 0, 0.0},
                       row{"on a story the host does not list", 7, 0.0}}) {
    SCOPED_TRACE(k.name);
    Archi_roof r = roof({0, 0}, {10, 0}, 0, 0.5, square, k.story);
    EXPECT_NEAR(r.level_at({5, -2}), 2 * t + base + k.story_level, 1e-12);
    EXPECT_NEAR(r.level_at({5, 2, 9}), -2 * t + base + k.story_level, 1e-12);
  }
  // The stories are read at every call: a story moved since is followed.
  Archi_roof r = roof({0, 0}, {10, 0}, 0, 0.5, square);
  hostsim::stories::current().stories[1].level = 6.0;
  EXPECT_NEAR(r.level_at({5, 0}), base + 6.0, 1e-12);
}

TEST_F(roof_levels, the_top_level_lies_over_the_outlines_point_farthest_up_the_slope) {
  const outline_arrays square = outline_arrays().contour({{0, -4}, {10, -4}, {10, 3}, {0, 3}});
  // A triangle about a pivot line that runs up and to the right.
  const outline_arrays triangle = outline_arrays().contour({{1, 1}, {6, 2}, {2, 7}});
  const double s = std::sqrt(0.5);
  struct row {
    const char* name;
    Archi_point begin, end;
    unsigned char side;
    double pitch;
    const outline_arrays& outline;
    double top;  // above the story
  };
  const row rows[] = {
      {"rising towards -y: the edge at y -4", {0, 0}, {10, 0}, 0, 0.5, square, 4 * t + base},
      {"rising towards +y: the edge at y 3", {0, 0}, {10, 0}, 1, 0.5, square, 3 * t + base},
      {"a negative pitch turns it", {0, 0}, {10, 0}, 0, -0.5, square, 3 * t + base},
      {"the outline beyond its pivot line", {0, 10}, {10, 10}, 1, 0.5, square, -7 * t + base},
      // The pivot line (0, 0) - (1, 1); side 1 rises to its left, where (2, 7) lies 5 s away.
      {"a turned pivot line", {0, 0}, {1, 1}, 1, 0.5, triangle, 5 * s * t + base},
      {"and its other side", {0, 0}, {1, 1}, 0, 0.5, triangle, 4 * s * t + base},
  };
  for (const row& k : rows) {
    SCOPED_TRACE(k.name);
    Archi_roof r = roof(k.begin, k.end, k.side, k.pitch, k.outline);
    EXPECT_NEAR(r.top_level(), k.top + 3.5, 1e-9);
    ASSERT_NE(r.get_polygon(), nullptr);
    for (int32_t i = 0; i < r.get_polygon()->vertex_count(); ++i)
      EXPECT_LE(r.level_at(r.get_polygon()->get_vertex(i)), r.top_level() + 1e-9)
          << "no vertex lies higher";
  }
}

TEST_F(roof_levels, a_roof_without_an_outline_tops_at_its_pivot_line) {
  Archi_roof r = roof({0, 0}, {10, 0}, 0, 0.5, outline_arrays());
  EXPECT_NEAR(r.top_level(), base + 3.5, 1e-12);
}

}  // namespace
