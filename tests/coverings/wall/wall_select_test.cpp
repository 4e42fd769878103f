// Collecting the coverable walls of the selection, chaining them through the host's joins,
// and the side each wall of a chain gets from one picked point.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "wall_select_kit.h"

namespace {

using namespace wall_select_kit;
using coverings::plan_point;
using ::testing::ElementsAre;

using wall_select = walls;

// Puts walls into a simulated host's selection, runs the wall collection with scripted picks and
// checks the entries, their links and their side flags. An entry's link pair is its begin link,
// then its end link. Links count entries from 1, 0 stands for no neighbour, and a minus sign tells
// that two like ends meet, begin to begin or end to end. The side tests rest on those links: the
// pick settles one wall of a chain and the flag travels from there to its neighbours. The last
// table calls the side rule directly with plain points.
wall_spec shifted(wall_spec w, double dx) {
  w.x1 += dx;
  w.x2 += dx;
  return w;
}

TEST_F(wall_select, only_uncoverable_walls_give_no_entry_and_no_pick) {
  wall({0, 0, 4, 0, 0, 0, wl::polygon});
  const host::guid flagged = wall({0, 2, 4, 2});
  // This wall is straight and otherwise ordinary, so the field alone must keep it out; the lifted
  // wall below does the same for field_192.
  store().find(flagged)->record.set<wl::field_126>(1);
  const host::guid lifted = wall({0, 4, 4, 4});
  store().find(lifted)->record.set<wl::field_192>(0.5);
  // A neig of another kind is not a wall, whatever it names.
  select(wall({0, 6, 4, 6}, false), 5);
  // The script holds no pick, so asking for one would make the run fail, as the cancelled row of
  // the failures test shows. An empty result still counts as success.
  EXPECT_TRUE(run({}));
  EXPECT_EQ(count_, 0);
  EXPECT_TRUE(script_.requests().empty());
}

TEST_F(wall_select, joined_walls_chain_with_signed_links) {
  struct row {
    const char* name;
    std::vector<wall_spec> walls;
    std::vector<std::string> links;
  } rows[] = {
      {"end to begin", {{0, 0, 4, 0}, {4, 0, 4, 3}}, {"0 2", "1 0"}},
      {"begin to begin", {{0, 0, 4, 0}, {0, 0, 0, 3}}, {"-2 0", "-1 0"}},
      {"end to end", {{0, 0, 4, 0}, {4, 3, 4, 0}}, {"0 -2", "0 -1"}},
      {"a chain of three, the middle reversed",
       {{0, 0, 4, 0}, {4, 3, 4, 0}, {4, 3, 0, 3}},
       {"0 -2", "-3 -1", "-2 0"}},
      {"a closed ring",
       {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 0}},
       {"4 2", "1 3", "2 4", "3 1"}},
      {"apart", {{0, 0, 4, 0}, {5, 0, 9, 0}}, {"0 0", "0 0"}},
  };
  double dx = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Walls of earlier rows leave the selection here, and the shift of 100 keeps their ends from
    // meeting the new ones, as no row reaches further than x = 9.
    store().clear_selection();
    dx += 100;  // every case stands apart from the ones before
    for (wall_spec w : r.walls) wall(shifted(w, dx));
    ASSERT_TRUE(run());
    EXPECT_EQ(links(), r.links);
  }
}

TEST_F(wall_select, an_entry_holds_the_wall_as_collected) {
  // A quarter turn from (4, 0) to (0, 4) has radius 4 and its centre at the origin. The ends and
  // the sweep are compared exactly, while the centre is worked out from them and needs a
  // tolerance.
  const host::guid g = wall({4, 0, 0, 4, 2, M_PI / 2});
  ASSERT_TRUE(run());
  ASSERT_EQ(count_, 1);
  const coverings::wall_entry& e = entry(1);
  EXPECT_EQ(e.guid, g);
  EXPECT_EQ(e.begin.x, 4.0);
  EXPECT_EQ(e.end.y, 4.0);
  EXPECT_EQ(e.sweep, M_PI / 2);
  EXPECT_NEAR(e.centre.x, 0, 1e-9);
  EXPECT_NEAR(e.centre.y, 0, 1e-9);
  EXPECT_EQ(e.location, 2u);
  ASSERT_EQ(script_.requests().size(), 1u);
  const auto& sent = script_.requests()[0].sent;
  EXPECT_EQ(script_.requests()[0].prompt, "Click on the side of the wall to cover.");
  EXPECT_EQ(sent[256], 0);
  EXPECT_EQ(sent[257], 1);
  for (int k = 0; k < 8; ++k) {
    int32_t cursor = 0;
    // The request arrives as raw bytes, so the eight 32-bit values at 280 to 311 are copied out
    // instead of being read through a cast pointer.
    std::memcpy(&cursor, &sent[std::size_t(280 + 4 * k)], sizeof cursor);
    EXPECT_EQ(cursor, 36);
  }
}

TEST_F(wall_select, failures_end_the_command) {
  struct row {
    const char* name;
    hostsim::fault fault;
    bool scripted;
  } rows[] = {
      {"a selected wall cannot be read", {"element_get", std::nullopt, 2, host::err_generic}, true},
      {"the entries cannot grow",
       {"BMReallocHandle", std::nullopt, 1, host::err_memory_full},
       true},
      {"the entries cannot be had",
       {"BMAllocateHandle", std::nullopt, 1, host::err_memory_full},
       true},
      {"the side pick is cancelled", {}, false},
  };
  wall({0, 0, 4, 0});
  wall({4, 0, 4, 3});
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The last row names no operation and injects nothing; its run fails because the script has no
    // pick to give.
    if (!r.fault.op.empty()) host().inject(r.fault);
    EXPECT_FALSE(run(r.scripted ? std::vector<std::pair<double, double>>{{1, 1}}
                                : std::vector<std::pair<double, double>>{}));
    // A failed run must leave neither a block nor a count behind, whichever step failed: reading a
    // wall, getting or growing the entries, or the pick after they were built.
    EXPECT_EQ(entries_, nullptr);
    EXPECT_EQ(count_, 0);
    host().clear_faults();
    // A new script carries over no pick or request from the row before.
    script_ = hostsim::input_script(host());
  }
}

TEST_F(wall_select, a_failed_selection_answers_no_wall) {
  wall({0, 0, 4, 0});
  // An unreadable selection is treated like an empty one: the command goes on with no walls
  // instead of failing.
  host().inject({"selection_get", std::nullopt, 1, host::err_generic});
  EXPECT_TRUE(run());
  EXPECT_EQ(count_, 0);
}

TEST_F(wall_select, relation_lists_shorter_than_their_counts_are_read_within_the_handles) {
  wall({0, 0, 4, 0});
  wall({4, 0, 4, 3});
  wall({4, 3, 0, 3});
  // With whole lists the three walls would chain as "0 2", "1 3", "2 0". The counts still announce
  // one join per corner, but the handles hold none, so trusting the counts would read past their
  // end.
  store().short_answer("element_get_relations", 24);  // each list one entry short
  ASSERT_TRUE(run());
  EXPECT_THAT(links(), ElementsAre("0 0", "0 0", "0 0"));
  host().clear_faults();
}

TEST_F(wall_select, unreadable_relations_leave_the_wall_unchained) {
  wall({0, 0, 4, 0});
  wall({4, 0, 4, 3});
  // The first wall's own relations are lost, yet both links appear: reading a join from one wall
  // fills in the link of its partner too.
  host().inject({"element_get_relations", std::nullopt, 1, host::err_generic});
  ASSERT_TRUE(run());
  EXPECT_THAT(links(), ElementsAre("0 2", "1 0"));  // the second wall found the first
}

using wall_sides = walls;

// The flag is kept across an end to begin join and flipped where like ends meet; it flips once
// more where one wall has code 0 or 3 and the other 1 or 2. With codes 3 and 2 joined begin to
// begin, the second wall gets 1 from the pick on its left, and two flips bring the first back to
// 1.
TEST_F(wall_sides, the_nearest_wall_decides_and_the_side_follows_the_chain) {
  struct row {
    const char* name;
    std::vector<wall_spec> walls;
    std::pair<double, double> pick;
    std::vector<int> sides;
    // The entry, counted from 1, that the pick itself settles; the other wall of the chain gets
    // its flag through the link.
    int decided_entry;
  } rows[] = {
      // Beside the second wall, right of it seen along it: code 0 mirrors that to "true".
      {"end to begin, same class", {{0, 0, 4, 0}, {4, 0, 4, 4}}, {5, 2}, {1, 1}, 2},
      {"end to begin, classes differ", {{0, 0, 4, 0, 1}, {4, 0, 4, 4}}, {5, 2}, {0, 1}, 2},
      {"begin to begin, same class", {{0, 0, 4, 0}, {0, 0, 0, 4}}, {-1, 2}, {1, 0}, 2},
      {"begin to begin, classes differ", {{0, 0, 4, 0, 3}, {0, 0, 0, 4, 2}}, {-1, 2}, {1, 1}, 2},
      {"the other side", {{0, 0, 4, 0}, {4, 0, 4, 4}}, {3, 2}, {0, 0}, 2},
      {"beside the first", {{0, 0, 4, 0}, {4, 0, 4, 4}}, {1, -1}, {1, 1}, 1},
      {"a point outside every wall", {{0, 0, 4, 0}, {4, 0, 4, 4}}, {1e6, -1e6}, {1, 1}, 1},
  };
  double dx = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    store().clear_selection();
    dx += 100;
    for (const wall_spec& w : r.walls) wall(shifted(w, dx));
    ASSERT_TRUE(run({{r.pick.first + dx, r.pick.second}}));
    EXPECT_EQ(sides(), r.sides);
    EXPECT_EQ(decided(), 1);
    EXPECT_EQ(entry(r.decided_entry).decided, 1);
  }
}

TEST_F(wall_sides, a_closed_ring_is_decided_once) {
  for (const wall_spec& w :
       std::vector<wall_spec>{{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4, 2}, {0, 4, 0, 0}})
    wall(w);
  // The point lies 1 from the fourth wall and at least 2 from the others, so the fourth decides.
  // Passing the flag on both ways round the ring must stop when it comes back to a wall already
  // reached.
  ASSERT_TRUE(run({{1, 2}}));  // inside: left of every wall
  EXPECT_EQ(decided(), 1);
  // The code 2 wall is of the other class: its flag names the same inner face mirrored.
  EXPECT_THAT(sides(), ElementsAre(0, 0, 1, 0));
}

TEST_F(wall_sides, two_separate_chains_are_decided_each) {
  wall({0, 0, 4, 0});
  wall({4, 0, 4, 4});
  wall({10, 0, 14, 0});
  // The single pick serves both chains: no link leads to the third wall, so it needs a decision of
  // its own.
  ASSERT_TRUE(run({{5, 2}}));
  EXPECT_EQ(decided(), 2);
}

TEST_F(wall_sides, side_of_wall) {
  const plan_point a{0, 0}, b{4, 0}, none{};
  struct row {
    const char* name;
    plan_point p;
    uint32_t code;
    double sweep;
    plan_point centre;
    bool neighbour, at_begin;
    // The far end of the neighbour, whose near end is the wall's begin or end as at_begin tells.
    plan_point q;
    double q_sweep;
    bool expected;
  } rows[] = {
      {"left of the line", {2, 1}, 1, 0, none, false, false, none, 0, true},
      {"right of the line", {2, -1}, 1, 0, none, false, false, none, 0, false},
      {"codes 0 and 3 mirror", {2, 1}, 0, 0, none, false, false, none, 0, false},
      {"code 3", {2, 1}, 3, 0, none, false, false, none, 0, false},
      {"code 2 does not", {2, 1}, 2, 0, none, false, false, none, 0, true},
      // The arc about (2, -2) through a and b: a point inside its circle is "true" before the
      // location code mirrors it, wherever it lies of the chord.
      {"inside a curved wall's circle", {2, -3}, 1, M_PI / 2, {2, -2}, false, false, none, 0, true},
      {"inside the circle, mirrored", {2, -3}, 0, M_PI / 2, {2, -2}, false, false, none, 0, false},
      {"outside the circle goes by the chord",
       {2, -5},
       1,
       M_PI / 2,
       {2, -2},
       false,
       false,
       none,
       0,
       false},
      // The neighbour at the begin folds back over p: the segment from b to p crosses it.
      {"a folding neighbour at the begin", {-1, 3}, 1, 0, none, true, true, {2, 2}, 0, false},
      {"a neighbour that does not fold", {2, 1}, 1, 0, none, true, true, {0, -3}, 0, true},
      {"a folding neighbour at the end", {5, 3}, 1, 0, none, true, false, {2, 2}, 0, false},
      {"a folding curved neighbour", {-1, 3}, 1, 0, none, true, true, {2, 2}, -0.5, false},
  };
  // In the first folding row the segment from b to p meets the neighbour's line from (0, 0) to (2,
  // 2) at (1.5, 1.5), which turns the "true" of the left side into "false". At the end, the
  // segment from a to p meets the one from b to (2, 2) at (2.5, 1.5). For the circle rows the
  // radius is about 2.83: (2, -3) is 1 from the centre, (2, -5) is 3.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(coverings::side_of_wall(r.p, r.code, a, b, r.sweep, r.centre, r.neighbour, r.at_begin,
                                      r.q, r.q_sweep),
              r.expected);
  }
}

}  // namespace
