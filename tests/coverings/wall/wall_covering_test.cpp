// Wall coverings through the menu: a covering on the picked face of each selected wall, its
// parameters from the face (its length, mitres, the joining wall's step, the outline runs),
// links in the slot of the side, one undo step, automatic grouping, the free polyline covering
// when no wall is selected, curved walls the part does or does not cover, and the upgrade's
// attachment.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/face_outline.h"
#include "framework/elements/memo_release.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/project/stories.h"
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
  wall({3, -4, 3, 0});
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
}

TEST_F(wall_covering, each_selected_wall_is_linked_in_the_slot_of_its_side_in_one_undo_step) {
  const host::guid w1 = wall({0, 0, 6, 0});
  const host::guid w2 = wall({6, 0, 6, 5});
  opening(w1, host::opening::window_type, 3, 1, 1.2, 0.9);
  opening(w2, host::opening::door_type, 2.5, 0.9, 2.1, 0);
  ASSERT_TRUE(cover({w1, w2}, 3, -1));
  EXPECT_THAT(undo_steps(), ElementsAre("open: Create Coverings", "close: Create Coverings"));
  ASSERT_EQ(coverings_now().size(), 2u);
  for (const host::guid& w : {w1, w2}) {
    const host::guid c = covering_of(w);
    ASSERT_TRUE(exists(c));
    ASSERT_EQ(links(w).size(), 1u);
    const std::string slot = links(w)[0].substr(links(w)[0].find(' ') + 1);
    EXPECT_THAT(links(c), ElementsAre(name(w) + " " + slot));
    EXPECT_TRUE(observed(w));
  }
  // The picked point lies outside the corner: both faces on the reference lines, mitred there.
  const host::guid c1 = covering_of(w1), c2 = covering_of(w2);
  EXPECT_NEAR(value(c1, "ac_wall_length"), 6, 1e-9);
  EXPECT_NEAR(value(c2, "ac_wall_length"), 5, 1e-9);
  EXPECT_NEAR(value(c1, "BEGA"), pi / 2, 1e-12);
  EXPECT_NEAR(value(c2, "ENDA"), pi / 2, 1e-12);
  EXPECT_NEAR(value(c1, "ENDA") + value(c2, "BEGA"), pi / 2 + pi / 2, 1e-9);
  EXPECT_NEAR(std::fabs(value(c1, "ENDA") - pi / 2), pi / 4, 1e-9);
  // A 4-point opening: 4 x 0.0254, then its points less the face's begin offset (0 here).
  EXPECT_THAT(cells(c1, "ac_wd_poly"),
              Pointwise(DoubleNear(1e-9),
                        std::vector<double>{0.1016, 2.5, 2.1, 3.5, 2.1, 3.5, 0.9, 2.5, 0.9}));
  EXPECT_THAT(cells(c2, "ac_wd_poly"),
              Pointwise(DoubleNear(1e-9),
                        std::vector<double>{0.1016, 2.05, 0, 2.95, 0, 2.95, 2.1, 2.05, 2.1}));
  EXPECT_THAT(cells(c2, "ac_bot_poly"),
              Pointwise(DoubleNear(1e-9), std::vector<double>{0, 0, 2.05, 0, 2.95, 0, 5, 0}));
}

struct grouping_case {
  const char* name;
  bool automatic;
  int walls;
  bool grouped;
};
const grouping_case grouping_cases[] = {
    {"two walls with automatic grouping", true, 2, true},
    {"one wall with automatic grouping", true, 1, false},
    {"two walls without", false, 2, false},
};

TEST_F(wall_covering, automatic_grouping_puts_the_coverings_of_several_walls_in_one_group) {
  for (const grouping_case& g : grouping_cases) {
    SCOPED_TRACE(g.name);
    hostsim::grouping::current().automatic = g.automatic;
    const double y = 10.0 * (&g - grouping_cases);
    std::vector<host::guid> walls = {wall({0, y, 6, y})};
    if (g.walls == 2) walls.push_back(wall({6, y, 6, y + 5}));
    const int32_t groups = store().count(28);
    store().clear_selection();
    ASSERT_TRUE(cover(walls, 3, y - 1));
    EXPECT_EQ(store().count(28) - groups, g.grouped ? 1 : 0);
    for (const host::guid& w : walls) {
      const host::guid group = record_of(covering_of(w)).get<eh::group_guid>();
      EXPECT_EQ(group.is_null(), !g.grouped);
      if (g.grouped) {
        EXPECT_EQ(group, store().find(28, store().count(28))->guid());
      }
    }
  }
}

// The host refuses to dispose of the memos: the group's memo is freed part by part all the same,
// its own data among them, and the command leaves no handle behind (the fixture's end checks).
TEST_F(wall_covering, a_group_memo_the_host_will_not_dispose_is_freed_all_the_same) {
  hostsim::grouping::current().automatic = true;
  store().default_memo(28, 0)[host::element_memo::group_data::offset] = {1, 2, 3, 4};
  const std::vector<host::guid> walls = {wall({0, 0, 6, 0}), wall({6, 0, 6, 5})};
  host().inject({"dispose_element_memo", std::nullopt, 0, host::err_generic});
  ASSERT_TRUE(cover(walls, 3, -1));
  EXPECT_EQ(store().count(28), 1);
  for (const host::guid& w : walls) EXPECT_TRUE(exists(covering_of(w)));
}

TEST_F(wall_covering, without_a_coverable_wall_the_user_draws_the_covering) {
  seed(2);  // a column: nothing to cover
  script_.point(0, 0);
  script_.polyline({{0, 0}, {4, 0}}, {}, true);
  script_.point(2, 1);
  ASSERT_TRUE(menu(4));
  ASSERT_EQ(coverings_now().size(), 1u);
  EXPECT_THAT(links(coverings_now()[0]), ::testing::IsEmpty());
  EXPECT_NEAR(value(coverings_now()[0], "ac_wall_length"), 4, 1e-9);
  EXPECT_THAT(undo_steps(), ElementsAre("open: Create Coverings", "close: Create Coverings"));
}

TEST_F(wall_covering, a_cancelled_settings_dialog_places_nothing) {
  const host::guid w = wall({0, 0, 6, 0});
  plate_kit::next_settings().cancel = true;
  ASSERT_TRUE(cover({w}, 3, -1));
  EXPECT_THAT(coverings_now(), ::testing::IsEmpty());
  EXPECT_FALSE(observed(w));
}

// A quarter circle from (2, 0) to (0, 2) about its centre, its body inside the reference line
// (1.7 to 2), the model seeded: the outer face is covered. Each case stands about a centre of its
// own, off the axes from the second on.
struct curved_case {
  const char* name;
  std::optional<double> curved_parameter;  // none: the part lacks it
  bool covered;
};
const curved_case curved_cases[] = {
    {"the part lacks the switch", std::nullopt, true},
    {"the switch on", 1.0, true},
    {"the switch off", 0.0, false},
    {"the switch within 1e-5 of off", 5e-6, false},
};

TEST_F(wall_covering, curved_walls_are_covered_unless_the_part_says_not) {
  for (const curved_case& k : curved_cases) {
    SCOPED_TRACE(k.name);
    const double dx = 10.0 * (&k - curved_cases), dy = -3.0 * (&k - curved_cases);
    const host::guid w = wall({dx + 2, dy, dx, dy + 2, pi / 2});
    auto place = [dx, dy](double s, double z, double depth) {
      const double a = s / 2, r = 2 - depth;
      return hostsim::model3d::vertex{dx + r * std::cos(a), dy + r * std::sin(a), z};
    };
    hostsim::model3d::seed(w, {testkit::extruded_face({{0, 0}, {pi, 0}, {pi, 3}, {0, 3}}, place)});
    plate_kit::next_settings().params = wall_part();
    if (k.curved_parameter) part().push_back({"ac_curved_wall", *k.curved_parameter});
    const std::size_t before = coverings_now().size();
    store().clear_selection();
    ASSERT_TRUE(cover({w}, dx + 3, dy + 3));
    EXPECT_EQ(coverings_now().size() - before, k.covered ? 1u : 0u);
    EXPECT_EQ(links(w).empty(), !k.covered);
    EXPECT_EQ(observed(w), k.covered);
    if (!k.covered) continue;
    const host::guid c = covering_of(w);
    EXPECT_NEAR(value(c, "ac_wall_radius"), 2, 1e-9);
    EXPECT_NEAR(value(c, "ac_wall_length"), pi, 1e-9);
  }
  EXPECT_FALSE(host().undo_step_open());
}

// A face whose far end the model marks as a soft seam: the strict trace does not close, the
// rebuild traces again through the seam and covers the whole face.
TEST_F(wall_covering, a_face_with_a_soft_seam_is_traced_through_it) {
  const host::guid w = wall({0, 0, 5, 0});
  hostsim::model3d::body b =
      testkit::extruded_face({{0, 0}, {5, 0}, {5, 3}, {0, 3}}, testkit::straight_place);
  for (hostsim::model3d::edge& e : b.edges) {
    const auto &p = b.vertices[std::size_t(e.vertex_1 - 1)],
               &q = b.vertices[std::size_t(e.vertex_2 - 1)];
    if (p.x == 5 && q.x == 5 && p.y == 0 && q.y == 0) e.value = coverings::edge_soft;
  }
  hostsim::model3d::seed(w, {std::move(b)});
  plate_kit::next_settings().params = wall_part();
  ASSERT_TRUE(cover({w}, 2.5, -1));
  ASSERT_EQ(coverings_now().size(), 1u);
  const host::guid c = covering_of(w);
  EXPECT_NEAR(value(c, "ac_wall_length"), 5, 1e-9);
  EXPECT_THAT(cells(c, "ac_bot_poly"), ElementsAre(0, 0, 5, 0));
  EXPECT_THAT(cells(c, "ac_top_poly"), ElementsAre(0, 3, 5, 3));
}

TEST_F(wall_covering, the_upgrade_attaches_a_covering_in_the_slot_of_its_side) {
  const host::guid w = wall({0, 0, 6, 0});
  host::element_record record;
  host::element_memo_record memo;
  ASSERT_EQ(plate_kit::scripted_chooser(0, record, memo), 1);
  ASSERT_EQ(host_undo_open(u"Upgrade"), host::no_error);
  EXPECT_EQ(coverings::wall_upgrade_object(nullptr, true, record, memo), -1111);
  EXPECT_EQ(coverings::wall_upgrade_object(&w, false, record, memo), 0);
  host_undo_close();
  Archi_frame::release_memo(memo);
  ASSERT_EQ(coverings_now().size(), 1u);
  EXPECT_THAT(links(w), ElementsAre(name(coverings_now()[0]) + " 2"));
}

// "ac_angles" and the outline arrays are the writer's to fill: a part without one fails the
// covering (nothing stored, no link); the rebuild of a covering that lost one keeps it as it was,
// linked, and the other walls of the batch go on.
TEST_F(wall_covering, a_part_without_an_array_the_writer_needs_fails_that_covering_only) {
  const host::guid w1 = wall({0, 0, 6, 0}), w2 = wall({0, 10, 6, 10});
  std::erase_if(part(), [](const param& p) { return p.name == "ac_angles"; });
  ASSERT_TRUE(cover({w1}, 3, -1));
  EXPECT_THAT(coverings_now(), ::testing::IsEmpty());
  EXPECT_THAT(links(w1), ::testing::IsEmpty());

  plate_kit::next_settings().params = wall_part();
  store().clear_selection();
  ASSERT_TRUE(cover({w1, w2}, 3, 5));
  const host::guid c1 = covering_of(w1), c2 = covering_of(w2);
  ASSERT_TRUE(exists(c1) && exists(c2));
  hostsim::stored_element& e = *store().find(c1);
  hostsim::parameter_list list = hostsim::parameters_of(e);
  std::erase_if(list, [](const auto& p) { return p.name() == "ac_bot_poly"; });
  hostsim::keep_parameter_list(list, e.memo);

  host::edit_params_record drag;
  drag.set<host::edit_params::edit_code>('DRAG');
  const std::size_t before = coverings_now().size();
  ASSERT_TRUE(hostsim::user_actions::edit(host(), {w1, w2}, drag));
  EXPECT_EQ(covering_of(w1), c1);
  EXPECT_TRUE(exists(c1));
  ASSERT_EQ(links(c1).size(), 1u);
  EXPECT_EQ(links(c1)[0].substr(0, links(c1)[0].find(' ')), name(w1));
  EXPECT_NE(covering_of(w2), c2);
  EXPECT_FALSE(exists(c2));
  EXPECT_EQ(coverings_now().size(), before);
}

// The stories are read once per callback, however many walls it rebuilds; each wall's covering
// still stands on its own story's level.
TEST_F(wall_covering, the_stories_are_read_once_per_callback) {
  auto& stories = hostsim::stories::current();
  stories.stories = {{0, 0.0, "Ground"}, {1, 3.5, "First"}};
  const host::guid w1 = wall({0, 0, 6, 0}), w2 = wall({6, 0, 6, 5}), w3 = wall({3, -4, 3, 0});
  store().find(w3)->record.set<eh::story>(int16_t(1));
  auto story_reads = [&] {
    return std::count_if(host().calls().begin(), host().calls().end(),
                         [](const auto& c) { return c.code && *c.code == 'GSTO'; });
  };
  host().set_call_log(true);
  ASSERT_TRUE(cover({w1, w2, w3}, 1, -1));
  EXPECT_EQ(story_reads(), 1);
  EXPECT_EQ(record_of(covering_of(w3)).get<eh::story>(), 1);
  host::edit_params_record drag;
  drag.set<host::edit_params::edit_code>('DRAG');
  ASSERT_TRUE(hostsim::user_actions::edit(host(), {w1, w2}, drag));
  EXPECT_EQ(story_reads(), 2);
}

}  // namespace
