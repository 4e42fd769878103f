// The roof: the height of its plane over plan points by the side flag and the pitch's sign,
// its pivot line, its record fields and its copies.
#include <gmock/gmock.h>

#include <cmath>

#include "framework/construction/roof.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace rf = host::roof;
namespace eh = host::element_header;

class roof_element_test : public element_fixture {
 protected:
  // A roof of the plan, not stored, pivoting about (0, 0) - (10, 0).
  Archi_roof roof(unsigned char side, double pitch) {
    // Only the end's x is set, so the pivot line runs along the x axis as long as a fresh record
    // reads 0 for its other coordinates.
    host::element_record r;
    r.set<eh::type>(rf::type);
    r.set<rf::end_x>(10);
    r.set<rf::pivot_level>(1.5);
    r.set<rf::pivot_height>(0.25);
    r.set<rf::pitch>(pitch);
    r.set<rf::side>(side);
    return Archi_roof(r, &plan_, nullptr);
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(roof_element_test, height_over_a_plan_point) {
  // Expected heights are the base plus tan(pitch) times the distance on the rising side. At side 0
  // and pitch 0.5, (5, -2) lies 2 up the slope: 2 * 0.5463 + 1.75 = 2.8426.
  const double t = std::tan(0.5), base = 1.5 + 0.25;
  struct row {
    const char* label;
    unsigned char side;
    double pitch;
    Archi_point p;
    double height;
  };
  const row rows[] = {
      {"side_0_rises_toward_negative_y", 0, 0.5, {5, -2}, 2 * t + base},
      {"side_0_falls_toward_positive_y", 0, 0.5, {5, 2}, -2 * t + base},
      {"side_1_rises_toward_positive_y", 1, 0.5, {5, 2}, 2 * t + base},
      {"side_1_falls_toward_negative_y", 1, 0.5, {5, -2}, -2 * t + base},
      {"a_negative_pitch_turns_side_0", 0, -0.5, {5, 2}, 2 * t + base},
      {"a_negative_pitch_turns_side_1", 1, -0.5, {5, -2}, 2 * t + base},
      {"on_the_pivot_line", 0, 0.5, {3, 0, 8}, base},
      {"on_the_pivot_line_beyond_its_end", 1, -0.5, {-40, 0, -3}, base},
      {"z_plays_no_part", 0, 0.5, {5, -2, 100}, 2 * t + base},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    Archi_roof rf = roof(r.side, r.pitch);
    EXPECT_NEAR(rf.height_at(r.p), r.height, 1e-12);
    // The rise and fall directions are opposite normals of the pivot line.
    const Archi_point rise = rf.rise_direction(), fall = rf.fall_direction();
    // Exact comparison works because one direction is the other negated, and the normal of a line
    // along x has a y of exactly 1 or -1.
    EXPECT_EQ(rise + fall, Archi_point(0, 0, 0));
    EXPECT_EQ(std::fabs(rise.y()), 1.0);
  }
  EXPECT_EQ(roof(0, 0.5).pivot_normal(), Archi_point(0, -1, 0)) << "right of the line";
}

TEST_F(roof_element_test, the_pivot_line_takes_the_mean_z) {
  Archi_roof r = roof(0, 0.5);
  // The ends' z values 3 and 5 become one level, (3 + 5) / 2 = 4, and both ends read back at it,
  // so a sloping pivot line is not kept.
  r.set_pivot_line(Archi_segment({1, 2, 3}, {7, 8, 5}));
  EXPECT_FALSE(r.is_modified());
  EXPECT_EQ(double(r.pivot_level()), 4.0);
  const Archi_segment line = r.pivot_line();
  EXPECT_EQ(line.start(), Archi_point(1, 2, 4));
  EXPECT_EQ(line.end(), Archi_point(7, 8, 4));

  // Assigning through these accessors writes straight into the record but leaves the modified flag
  // clear.
  r.pivot_height() = 2.0;
  r.pitch() = -0.25;
  EXPECT_EQ(r.record().get<rf::pivot_height>(), 2.0);
  double angle = 0;
  EXPECT_TRUE(r.get_angle(angle));
  EXPECT_EQ(angle, -0.25);
  EXPECT_FALSE(r.is_modified());
  // A roof reports its pitch as its angle but has no single height to give, so this getter answers
  // false.
  double height = 0;
  EXPECT_FALSE(r.get_height(height));
}

TEST_F(roof_element_test, a_copied_loaded_roof_answers_without_the_host) {
  outline_arrays a = outline_arrays().contour({{0, 0}, {4, 0}, {4, 3}});
  a.edges = std::vector<unsigned char>(32, 0x5A);
  host::element_record rec;
  // The counts have to be in the record before it is seeded, since the outline's arrays are read
  // by them.
  std::memcpy(rec.data() + rf::counts_offset, counts_of(a).data(), 24);
  const auto& stored = seed(rf::type, rec, to_parts(a));
  Archi_roof original(stored.record, &plan_, nullptr);
  // This first request loads the outline, so it must come before the call log is switched on:
  // after that, a logged call can only come from copying or from reading the copies.
  ASSERT_NE(original.get_polygon(), nullptr);
  EXPECT_EQ(original.edges().size(), 2u);
  host().set_call_log(true);
  Archi_roof copy(original);
  ASSERT_NE(copy.get_polygon(), nullptr);
  EXPECT_EQ(contours_of(*copy.get_polygon()), contours_of(*original.get_polygon()));
  EXPECT_EQ(copy.edges(), original.edges());
  // The target starts as a different roof that was never stored, so the assignment has to replace
  // its record, its loaded state and its edges.
  Archi_roof assigned = roof(1, 0.1);
  assigned = original;
  EXPECT_TRUE(assigned.loaded());
  EXPECT_EQ(assigned.record(), original.record());
  EXPECT_EQ(assigned.get_guid(), original.get_guid());
  EXPECT_EQ(assigned.edges(), original.edges());
  EXPECT_TRUE(host().calls().empty());
  double length = 0, width = 0;
  Archi_point centre;
  ASSERT_TRUE(copy.get_length(length) && copy.get_width(width) && copy.get_position(centre));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(centre, Archi_point(2, 1.5, 0));
  EXPECT_EQ(Archi_roof::cast(&copy), &copy);
}

}  // namespace
