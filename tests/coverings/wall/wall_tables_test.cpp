// The wall geometry's working tables, the line of the covered face and the level of a story.
#include <gmock/gmock.h>

#include <cmath>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/forwarders.h"
#include "host/wall_records.h"
#include "hostsim/project/stories.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace wl = host::wall;
using coverings::side_line;

// Checks three pieces of the wall geometry against a simulated host: the line of the covered face
// computed from a wall record, the level looked up for a story index, and the working tables that
// collect junctions, openings and the outline. The face line depends on its arguments alone. The
// story lookup reads the simulated project, and the tables are one shared set reached through
// wall_tables(), so both are reset around each test. The tables must be opened before junctions
// are kept, and opening them again empties them.
class wall_tables : public testkit::hostsim_fixture {
 protected:
  // The base fixture comes first, as the forwarders are connected to the host it sets up.
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    hostsim::stories::reset();
  }
  void TearDown() override {
    // The tables live in the host's memory handles, so they are closed before the base fixture
    // takes the host down. Many tests here never open them, so closing must also cope with tables
    // that do not exist.
    coverings::close_wall_tables();
    hostsim::stories::reset();
    hostsim_fixture::TearDown();
  }
};

// The wall runs from (0, 0) to (4, 0) with thickness t and offset o at its begin; te and oe are
// the same two values at its end. A test that needs another shape overwrites the fields
// afterwards.
host::element_record straight_wall(int32_t code, double t, double o, uint32_t kind = wl::straight,
                                   double te = 0, double oe = 0) {
  host::element_record w;
  w.set<host::element_header::type>(wl::type);
  w.set<wl::kind>(kind);
  w.set<wl::ref_line_location>(code);
  w.set<wl::thickness>(t);
  w.set<wl::offset>(o);
  w.set<wl::end_thickness>(te);
  w.set<wl::end_offset>(oe);
  w.set<wl::begin_x>(0.0);
  w.set<wl::begin_y>(0.0);
  w.set<wl::end_x>(4.0);
  w.set<wl::end_y>(0.0);
  return w;
}

// A wall from (0, 0) to (4, 0): left of it is +y, right -y.
struct side_case {
  const char* name;
  int32_t code;
  bool flag;
  double begin_y;
  double end_y;
  // 1 when the face lies right of the wall seen from begin to end, 0 when it lies left.
  uint8_t side;
};
// With thickness 0.3 and offset 0.1, codes 1 and 3 take half the thickness, 0.15, and ignore the
// offset. Codes 0 and 2 split the wall into 0.1 on one side and 0.3 - 0.1 = 0.2 on the other, and
// the flag picks the part. A code outside 0 to 3 behaves as 0.
const side_case side_cases[] = {
    {"centred, flag clear: right half", 1, false, -0.15, -0.15, 1},
    {"centred, flag set: left half", 1, true, 0.15, 0.15, 0},
    {"offset right, flag clear: t - o right", 2, false, -0.2, -0.2, 1},
    {"offset right, flag set: o left", 2, true, 0.1, 0.1, 0},
    {"centred left, flag clear: left half", 3, false, 0.15, 0.15, 0},
    {"centred left, flag set: right half", 3, true, -0.15, -0.15, 1},
    {"offset left, flag clear: t - o left", 0, false, 0.2, 0.2, 0},
    {"offset left, flag set: o right", 0, true, -0.1, -0.1, 1},
    {"unknown code as offset left, clear", 7, false, 0.2, 0.2, 0},
    {"unknown code as offset left, set", -1, true, -0.1, -0.1, 1},
};

TEST_F(wall_tables, side_line_over_location_codes_and_side_flags) {
  for (const side_case& c : side_cases) {
    SCOPED_TRACE(c.name);
    // The end values of a wall that is not a trapezoid are never read.
    const side_line l =
        coverings::covering_side_line(c.flag, straight_wall(c.code, 0.3, 0.1, wl::straight, 9, 9));
    EXPECT_NEAR(l.begin.x, 0.0, 1e-12);
    EXPECT_NEAR(l.begin.y, c.begin_y, 1e-12);
    EXPECT_NEAR(l.end.x, 4.0, 1e-12);
    EXPECT_NEAR(l.end.y, c.end_y, 1e-12);
    EXPECT_EQ(l.side, c.side);
    EXPECT_DOUBLE_EQ(l.direction.x, 1.0);
    EXPECT_DOUBLE_EQ(l.direction.y, 0.0);
    // A straight wall leaves both radii and the centre at zero.
    EXPECT_EQ(l.r0, 0.0);
    EXPECT_EQ(l.r1, 0.0);
    EXPECT_EQ(l.centre.x, 0.0);
    EXPECT_EQ(l.centre.y, 0.0);
  }
}

TEST_F(wall_tables, side_line_of_a_trapezoid_moves_its_end_by_the_end_values) {
  // The begin uses 0.3 and 0.1, the end 0.5 and 0.2. So t - o grows from 0.2 to 0.3, o from 0.1 to
  // 0.2, and the centred half from 0.15 to 0.25.
  struct row {
    int32_t code;
    bool flag;
    double begin_y, end_y;
  } rows[] = {
      {2, false, -0.2, -0.3},  // t - o at each end
      {2, true, 0.1, 0.2},     // o at each end
      {1, false, -0.15, -0.25},
      {0, false, 0.2, 0.3},
  };
  for (const row& r : rows) {
    // Code and flag packed into one number: 21 is code 2 with the flag set.
    SCOPED_TRACE(r.code * 10 + r.flag);
    const side_line l = coverings::covering_side_line(
        r.flag, straight_wall(r.code, 0.3, 0.1, wl::trapezoid, 0.5, 0.2));
    EXPECT_NEAR(l.begin.y, r.begin_y, 1e-12);
    EXPECT_NEAR(l.end.y, r.end_y, 1e-12);
  }
}

TEST_F(wall_tables, side_line_of_a_curved_wall_stays_concentric) {
  // A quarter circle of radius 4, counter-clockwise about its centre from the angle a0: about the
  // origin from (4, 0), and about a centre off both axes from below it, where both of the
  // tangent's terms count.
  struct row {
    double cx, cy, a0;
  } rows[] = {{0, 0, 0}, {10, -3, -M_PI / 2}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.cx);
    const double c0 = std::cos(r.a0), s0 = std::sin(r.a0), c1 = -s0, s1 = c0;  // a0 + 90 degrees
    // Centred with thickness 0.3, so the faces lie 0.15 to either side of the radius 4.
    host::element_record w = straight_wall(1, 0.3, 0);
    w.set<wl::begin_x>(r.cx + 4 * c0);
    w.set<wl::begin_y>(r.cy + 4 * s0);
    w.set<wl::end_x>(r.cx + 4 * c1);
    w.set<wl::end_y>(r.cy + 4 * s1);
    w.set<wl::arc_angle>(M_PI / 2);
    // Turning counter-clockwise, the right of the wall is the outside, so a clear flag gives 4 +
    // 0.15 = 4.15 and a set flag gives 3.85. In the second row the wall runs from (10, -7) to (14,
    // -3), and its outer face begins at (10, -7.15).
    const side_line out = coverings::covering_side_line(false, w);
    EXPECT_NEAR(out.centre.x, r.cx, 1e-12);
    EXPECT_NEAR(out.centre.y, r.cy, 1e-12);
    EXPECT_NEAR(out.direction.x, -s0, 1e-12);  // the tangent at the begin
    EXPECT_NEAR(out.direction.y, c0, 1e-12);
    EXPECT_NEAR(out.begin.x, r.cx + 4.15 * c0, 1e-12);  // the end normal is the begin normal turned
    EXPECT_NEAR(out.begin.y, r.cy + 4.15 * s0, 1e-12);
    EXPECT_NEAR(out.end.x, r.cx + 4.15 * c1, 1e-12);
    EXPECT_NEAR(out.end.y, r.cy + 4.15 * s1, 1e-12);
    // r0 is the radius of the reference line and r1 that of the face; both share one centre, so
    // the face stays parallel to the wall.
    EXPECT_NEAR(out.r0, 4.0, 1e-12);
    EXPECT_NEAR(out.r1, 4.15, 1e-12);
    EXPECT_EQ(out.side, 1);
    const side_line in = coverings::covering_side_line(true, w);
    EXPECT_NEAR(in.end.x, r.cx + 3.85 * c1, 1e-12);
    EXPECT_NEAR(in.end.y, r.cy + 3.85 * s1, 1e-12);
    EXPECT_NEAR(in.r1, 3.85, 1e-12);
    EXPECT_EQ(in.side, 0);
  }
}

TEST_F(wall_tables, side_line_of_a_wall_of_no_length_is_a_point) {
  host::element_record w = straight_wall(1, 0.3, 0);
  // Both ends now coincide and there is no direction to normalise; a zero vector is expected,
  // where dividing by the length would give NaN.
  w.set<wl::end_x>(0.0);
  const side_line l = coverings::covering_side_line(false, w);
  EXPECT_EQ(l.direction.x, 0.0);
  EXPECT_EQ(l.direction.y, 0.0);
  EXPECT_EQ(l.begin.x, l.end.x);
  EXPECT_EQ(l.begin.y, l.end.y);
}

TEST_F(wall_tables, story_level_finds_the_story_or_answers_zero) {
  auto& s = hostsim::stories::current();
  s.stories = {{-1, -3.0, "Cellar"}, {0, 0.0, "Ground"}, {1, 3.2, "First"}, {2, 6.4, "Second"}};
  EXPECT_EQ(coverings::story_level(1), 3.2);
  EXPECT_EQ(coverings::story_level(-1), -3.0);
  // The answer for a missing story equals the level of the ground story, so a caller cannot tell
  // the two apart from the result.
  EXPECT_EQ(coverings::story_level(5), 0.0);
  // The walk ends at the last story the host names, even when more entries follow.
  s.bounds = std::make_pair(int16_t(-1), int16_t(1));
  EXPECT_EQ(coverings::story_level(2), 0.0);
  // A last index no entry holds: the walk ends with the handle.
  s.bounds = std::make_pair(int16_t(-1), int16_t(40));
  EXPECT_EQ(coverings::story_level(2), 6.4);
  EXPECT_EQ(coverings::story_level(30), 0.0);
  // The fault makes the query for the stories fail, and that too is answered with 0.
  host().inject({"environment_call", 'GSTO', 1, host::err_generic});
  EXPECT_EQ(coverings::story_level(1), 0.0);
}

TEST_F(wall_tables, tables_open_empty_and_junctions_grow_by_six) {
  auto& t = coverings::wall_tables();
  // No block: nothing written, no failure.
  EXPECT_EQ(coverings::add_junction(1, 2, 0, 3, 90, 90, coverings::junction_state), 0);
  EXPECT_EQ(t.junctions.count, 0);

  ASSERT_TRUE(coverings::open_wall_tables());
  EXPECT_TRUE(t.junctions.exists() && t.openings.exists() && t.outline.exists());
  EXPECT_EQ(t.junctions.capacity, 0);
  // Records count from 1 and slot 0 stays unused, so a capacity of 7 holds six junctions. The
  // seventh needs slot 7, and the block grows by 6 to 13 slots, numbered 0 to 12.
  for (int i = 1; i <= 7; ++i)
    ASSERT_EQ(coverings::add_junction(i, i + 0.5, 0, 3, 45, 135, coverings::junction_state), 0);
  EXPECT_EQ(t.junctions.count, 7);
  EXPECT_EQ(t.junctions.capacity, 13);  // 0 -> 7 at the first, 13 at the seventh
  // The pointer leads into the table's block, which may move when it grows and is replaced on
  // reopening, so it is used before either happens.
  const coverings::junction_record* r = t.junctions.at(7);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->first_x, 7.0);
  EXPECT_EQ(r->second_x, 7.5);
  EXPECT_EQ(r->first_y, 0.0);
  EXPECT_EQ(r->begin_angle, 45.0);
  EXPECT_EQ(r->top, 3.0);
  EXPECT_EQ(r->state, coverings::junction_state);
  EXPECT_EQ(t.junctions.at(13), nullptr);
  EXPECT_EQ(t.junctions.at(-1), nullptr);

  t.outline.top_start = 4;
  ASSERT_TRUE(coverings::open_wall_tables());  // again: everything cleared
  EXPECT_EQ(t.junctions.count, 0);
  EXPECT_EQ(t.junctions.capacity, 0);
  EXPECT_EQ(t.outline.top_start, 0);
}

TEST_F(wall_tables, a_junction_table_that_cannot_grow_answers_own_failure_as_it_was) {
  auto& t = coverings::wall_tables();
  ASSERT_TRUE(coverings::open_wall_tables());
  // Six junctions fill the 7 slots, so the next one has to grow the block and meets the fault.
  for (int i = 1; i <= 6; ++i) ASSERT_EQ(coverings::add_junction(i, i, 0, 3, 90, 90, 2), 0);
  ASSERT_EQ(t.junctions.capacity, 7);
  host().inject({"BMReallocHandle", std::nullopt, 1, host::err_memory_full});
  EXPECT_EQ(coverings::add_junction(9, 9, 0, 3, 90, 90, 2), coverings::own_failure);
  EXPECT_EQ(t.junctions.count, 6);
  EXPECT_EQ(t.junctions.capacity, 7);
  EXPECT_EQ(t.junctions.at(6)->first_x, 6.0);
  // The fault strikes once; the same call now succeeds, which shows that the refused growth left
  // the table usable.
  EXPECT_EQ(coverings::add_junction(9, 9, 0, 3, 90, 90, 2), 0);
  EXPECT_EQ(t.junctions.count, 7);
}

TEST_F(wall_tables, opening_the_tables_fails_whole) {
  auto& t = coverings::wall_tables();
  // The third allocation fails after two tables already have their blocks, and those must be given
  // back.
  host().inject({"BMAllocateHandle", std::nullopt, 3, host::err_memory_full});
  EXPECT_FALSE(coverings::open_wall_tables());
  EXPECT_FALSE(t.junctions.exists() || t.openings.exists() || t.outline.exists());
}

}  // namespace
