// Wall coverings through the menu: a covering on the picked face of each selected wall, its
// parameters from the face (its length, mitres, the joining wall's step, the outline runs),
// links in the slot of the side, one undo step, automatic grouping, the free polyline covering
// when no wall is selected, curved walls the part does or does not cover, and the upgrade's
// attachment.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "Src/coverings/param_list.h"
#include "hostsim/model3d.h"
#include "kit/face_bodies.h"
#include "wall_covering_kit.h"

namespace {

using namespace wall_covering_kit;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;
namespace eh = host::element_header;
constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180;

class wall_covering : public project {};

// A wall from (0, 0) to (6, 0) with a wall standing on it from below at x = 3: the face on the
// reference line (y = 0) meets the standing wall's two sides at 2.7 and 3.
TEST_F(wall_covering, a_face_with_a_standing_wall_gets_its_step_and_mitres) {
  const host::guid w1 = wall({0, 0, 6, 0});
  const host::guid w2 = wall({3, -4, 3, 0});
  ASSERT_TRUE(cover({w1}, 1, -1));
  EXPECT_THAT(undo_steps(), ElementsAre("open: Create Coverings", "close: Create Coverings"));
  const host::guid c = covering_of(w1);
  ASSERT_FALSE(c.is_null());
  EXPECT_TRUE(exists(c));
  EXPECT_NEAR(value(c, "ac_wall_length"), 6, 1e-9);
  EXPECT_NEAR(value(c, "ac_wall_height"), 3, 1e-12);
  EXPECT_NEAR(value(c, "BEGA"), pi / 2, 1e-12);
  EXPECT_NEAR(value(c, "ENDA"), pi / 2, 1e-12);
  EXPECT_THAT(cells(c, "ac_side_poly"),
              Pointwise(DoubleNear(1e-9), std::vector<double>{2.7, 0, 3, 3}));
  EXPECT_THAT(
      cells(c, "ac_angles"),
      Pointwise(DoubleNear(1e-9), std::vector<double>{90 * deg, 135 * deg, 45 * deg, 90 * deg}));
  EXPECT_THAT(cells(c, "ac_bot_poly"),
              Pointwise(DoubleNear(1e-9), std::vector<double>{0, 0, 6, 0}));
  EXPECT_THAT(cells(c, "ac_top_poly"),
              Pointwise(DoubleNear(1e-9), std::vector<double>{0, 3, 6, 3}));
  EXPECT_NEAR(value(c, "ac_wall_thk1"), 0.3, 1e-12);
  (void)w2;
}

}  // namespace
