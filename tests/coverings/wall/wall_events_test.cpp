// The wall coverings' notification switch: changed walls rebuilt once at the batch's end with
// the walls joined to them (once for each list naming them), on the floor plan even from a
// section window; a deleted wall's coverings gone and its neighbours rebuilt; a covering the
// user changed rebuilt in place as the user's, one rebuilt for its wall as the add-on's; copies
// linked to each other; nothing listed once the batch is over.
#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>
#include <string>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/face_ends.h"
#include "host/records.h"
#include "host/wall_relation_records.h"
#include "hostsim/core/environment.h"
#include "wall_covering_kit.h"

namespace {

using namespace wall_covering_kit;
using ::testing::ElementsAre;
namespace ua = hostsim::user_actions;
constexpr double pi = std::numbers::pi;

// w1 from (0, 0) to (6, 0); w2 joined at its end, going up; w3 standing on it from below at
// x = 3. All three covered on the faces the point below w1 picks.
class wall_events : public project {
 protected:
  void SetUp() override {
    project::SetUp();
    w1_ = wall({0, 0, 6, 0});
    w2_ = wall({6, 0, 6, 5});
    w3_ = wall({3, -4, 3, 0});
    ASSERT_TRUE(cover({w1_, w2_, w3_}, 1, -1));
    ASSERT_EQ(coverings_now().size(), 3u);
  }
  const host::guid& named(char n) const { return n == '1' ? w1_ : n == '2' ? w2_ : w3_; }
  std::size_t created() {
    std::size_t n = 0;
    for (const std::string& t : transcript_of("element"))
      n += t.rfind("created type 6 ", 0) == 0 ? 1 : 0;
    return n;
  }
  // A batch of zero moves: each element notified once for each time it is listed.
  bool touch(const std::vector<host::guid>& elements) {
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    return ua::edit(host(), elements, drag);
  }

  host::guid w1_, w2_, w3_;
};

struct batch_case {
  const char* name;
  std::string edited;   // the walls notified, in order
  std::string rebuilt;  // the walls whose coverings are new afterwards
  std::size_t rebuilds;
};
const batch_case batch_cases[] = {
    // w1 twice: itself once, then its neighbours not in the batch once each.
    {"one wall edited twice", "11", "123", 3},
    // w2 is in the batch: w1's neighbours other than it, and w2's other than w1.
    {"two joined walls", "121", "123", 3},
    {"the standing wall", "3", "13", 2},
    {"the corner wall", "2", "12", 2},
};

TEST_F(wall_events, a_batch_rebuilds_each_changed_wall_once_and_its_neighbours_outside_it) {
  for (const batch_case& c : batch_cases) {
    SCOPED_TRACE(c.name);
    std::vector<host::guid> before = {covering_of(w1_), covering_of(w2_), covering_of(w3_)};
    std::vector<host::guid> edited;
    for (char n : c.edited) edited.push_back(named(n));
    const std::size_t made = created();
    ASSERT_TRUE(touch(edited));
    EXPECT_EQ(created() - made, c.rebuilds);
    for (int k = 0; k < 3; ++k) {
      const bool renewed = covering_of(named(char('1' + k))) != before[std::size_t(k)];
      EXPECT_EQ(renewed, c.rebuilt.find(char('1' + k)) != std::string::npos) << k + 1;
      EXPECT_FALSE(exists(before[std::size_t(k)]) && renewed) << k + 1;
    }
    EXPECT_EQ(coverings_now().size(), 3u);
    EXPECT_FALSE(coverings::changed_walls().exists());
    EXPECT_EQ(coverings::changed_walls().count(), 0);
  }
}

TEST_F(wall_events, from_a_section_window_the_rebuild_switches_to_the_plan_and_back) {
  hostsim::databases& dbs = store().dbs();
  const auto section =
      std::find_if(dbs.all().begin(), dbs.all().end(), [](const auto& d) { return d.kind == 2; });
  ASSERT_NE(section, dbs.all().end());
  dbs.current = dbs.window = *section;
  dbs.made_current.clear();
  ASSERT_TRUE(touch({w1_, w1_}));
  EXPECT_THAT(dbs.made_current, ElementsAre(dbs.floor_plan(), *section));
  EXPECT_EQ(dbs.current, *section);

  // On the plan already: no switch.
  dbs.current = dbs.window = dbs.floor_plan();
  dbs.made_current.clear();
  ASSERT_TRUE(touch({w1_}));
  EXPECT_TRUE(dbs.made_current.empty());
}

TEST_F(wall_events, a_deleted_wall_takes_its_covering_and_its_neighbours_are_rebuilt) {
  const host::guid c1 = covering_of(w1_), c2 = covering_of(w2_), c3 = covering_of(w3_);
  ASSERT_TRUE(ua::remove(host(), {w1_}));
  EXPECT_FALSE(exists(c1));
  EXPECT_FALSE(exists(c2));
  EXPECT_FALSE(exists(c3));
  ASSERT_EQ(coverings_now().size(), 2u);
  // Both neighbours now end free where w1 was.
  EXPECT_NEAR(value(covering_of(w2_), "BEGA"), pi / 2, 1e-12);
  EXPECT_NEAR(value(covering_of(w3_), "ENDA"), pi / 2, 1e-12);
  EXPECT_NEAR(value(covering_of(w2_), "ac_wall_length"), 5, 1e-9);
}

TEST_F(wall_events, a_copied_wall_and_its_covering_are_linked_to_each_other) {
  const host::guid c1 = covering_of(w1_);
  std::vector<host::guid> copies;
  ASSERT_TRUE(ua::copy(host(), {w1_, c1}, &copies));
  ASSERT_EQ(copies.size(), 2u);
  const std::string slot = links(w1_)[0].substr(links(w1_)[0].find(' '));
  EXPECT_THAT(links(copies[0]), ElementsAre(name(copies[1]) + slot));
  EXPECT_THAT(links(copies[1]), ElementsAre(name(copies[0]) + slot));
  EXPECT_THAT(links(w1_), ElementsAre(name(c1) + slot));
}

// Each list naming a wall rebuilds it once; the walls of the skip list not at all.
TEST_F(wall_events, a_wall_named_in_several_lists_is_rebuilt_once_for_each) {
  namespace wr = host::wall_relations;
  auto list_of = [](const std::vector<host::guid>& walls) {
    HostHandle h = BMAllocateHandle(int32_t(walls.size() * host::connected_wall::size), 2, 0);
    for (std::size_t i = 0; i < walls.size(); ++i)
      host::write<host::connected_wall::guid>(*h + i * host::connected_wall::size, walls[i]);
    return h;
  };
  host::wall_relations_record relations;
  relations.set<wr::at_begin>(list_of({w2_}));
  relations.set<wr::at_begin_count>(1);
  relations.set<wr::at_end>(list_of({w2_}));
  relations.set<wr::at_end_count>(1);
  relations.set<wr::standing>(list_of({w3_, w1_}));
  relations.set<wr::standing_count>(2);
  coverings::wall_guid_list skip;
  ASSERT_TRUE(skip.create());
  ASSERT_TRUE(skip.append(w1_));
  ASSERT_EQ(host_undo_open(u"Rebuild"), host::no_error);
  const std::size_t made = created();
  coverings::rebuild_connected_walls(relations.data(), &skip);
  EXPECT_EQ(created() - made, 3u);  // w2 twice, w3 once, w1 skipped
  coverings::rebuild_connected_walls(relations.data(), nullptr);
  EXPECT_EQ(created() - made, 7u);  // and now w1 too
  host_undo_close();
  skip.release();
  coverings::release_relations(relations);
}

// The list's hash set answers as guid_in_list over its handle does.
TEST_F(wall_events, the_changed_walls_list_answers_as_a_scan_of_its_handle) {
  coverings::wall_guid_list list;
  ASSERT_TRUE(list.create());
  std::vector<host::guid> all;
  for (int i = 0; i < 40; ++i) {
    host::guid g;
    g.bytes[3] = uint8_t(i * 7 % 40);
    g.bytes[15] = uint8_t(i % 3);
    all.push_back(g);
  }
  for (std::size_t i = 0; i < all.size(); i += 2) ASSERT_TRUE(list.append(all[i]));
  for (const host::guid& g : all)
    EXPECT_EQ(list.contains(g), coverings::guid_in_list(g, list.count(), list.handle()));
  EXPECT_EQ(list.at(3), all[6]);
  EXPECT_TRUE(list.at(list.count()).is_null());
  list.release();
  EXPECT_FALSE(list.exists());
}

// The part carries "ac_addon_access": 0 when the user changed the covering, 1 when its wall
// changed; the parameters are refreshed with groups suspended, and the suspension undone.
class wall_events_access : public project {
 protected:
  void SetUp() override {
    project::SetUp();
    part().push_back({"ac_addon_access", 0.5});
    w_ = wall({0, 0, 6, 0});
    ASSERT_TRUE(cover({w_}, 3, -1));
    ASSERT_EQ(coverings_now().size(), 1u);
  }
  // The group suspension switches and the parameter refresh, in call order.
  std::vector<std::string> suspensions() {
    std::vector<std::string> out;
    for (const auto& c : host().calls()) {
      if (!c.code) continue;
      if (*c.code == 'CSPG') out.push_back("CSPG " + c.args);
      if (*c.code == 'OPAR') out.push_back("OPAR");
    }
    return out;
  }
  host::guid w_;
};

TEST_F(wall_events_access, the_user_s_change_and_the_wall_s_change_are_told_apart) {
  EXPECT_EQ(value(covering_of(w_), "ac_addon_access"), 1.0);
  const host::guid c = covering_of(w_);
  ASSERT_TRUE(ua::change_settings(host(), c, [](host::element_record&) {}));
  EXPECT_EQ(covering_of(w_), c) << "rebuilt in place";
  EXPECT_EQ(value(c, "ac_addon_access"), 0.0);

  host().set_call_log(true);
  ASSERT_TRUE(ua::change_settings(
      host(), w_, [](host::element_record& r) { r.set<host::wall::thickness>(0.4); }));
  const host::guid renewed = covering_of(w_);
  EXPECT_NE(renewed, c);
  EXPECT_EQ(value(renewed, "ac_addon_access"), 1.0);
  EXPECT_NEAR(value(renewed, "ac_wall_thk1"), 0.4, 1e-12);
  EXPECT_FALSE(hostsim::environment::current().groups_suspended);
  const std::vector<std::string> s = suspensions();
  ASSERT_EQ(s.size(), 3u) << ::testing::PrintToString(s);
  EXPECT_EQ(s[0].substr(0, 4), "CSPG");
  EXPECT_EQ(s[1], "OPAR");
  EXPECT_EQ(s[2].substr(0, 4), "CSPG");
  EXPECT_NE(s[0], s[2]) << "suspended, then restored";
}

// At a batch's end a changed wall's coverings follow it when its layer is shown, locked or not;
// on a hidden layer they stay as they were.
TEST_F(wall_events, coverings_follow_a_changed_wall_unless_its_layer_is_hidden) {
  struct layer_case {
    const char* name;
    int16_t flags;
    bool renewed;
  };
  for (const layer_case& c :
       {layer_case{"a plain layer", 0, true}, layer_case{"a locked layer", 2, true},
        layer_case{"a hidden layer", 1, false}}) {
    SCOPED_TRACE(c.name);
    auto& layers = host().attributes();
    const auto& added = layers.add(2, std::string("Layer for ") + c.name);
    const int16_t layer = added.record.get<host::attribute_header::index>();
    layers.set_layer_flags(layer, c.flags);
    store().find(w1_)->record.set<host::element_header::layer>(layer);
    const host::guid before = covering_of(w1_);
    ASSERT_TRUE(touch({w1_}));
    EXPECT_EQ(covering_of(w1_) != before, c.renewed);
  }
}

TEST_F(wall_events, walls_changed_outside_a_batch_are_not_listed) {
  coverings::wall_on_changed(w1_, false);
  EXPECT_FALSE(coverings::changed_walls().exists());
  EXPECT_EQ(coverings::changed_walls().count(), 0);
}

}  // namespace
