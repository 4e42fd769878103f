// Free wall coverings: the drawn polyline shown by temporaries while the side is picked, one
// covering per segment with its mitred ends, clockwise arcs written backwards, the group of
// automatic grouping, and every way out deleting the temporaries.
#include <gmock/gmock.h>

#include <cmath>

#include "free_wall_kit.h"
#include "host/arc_group_records.h"
#include "host/drafting_records.h"
#include "host/wall_records.h"
#include "host/ops.h"
#include "hostsim/elements/grouping.h"

namespace {

using namespace free_wall_kit;
using ::testing::ElementsAre;

// Tables below give angles in degrees and the records hold radians, so an expected angle is
// multiplied by this before it is compared.
constexpr double deg = M_PI / 180;

// One expected covering. Position, angles and radius are compared within 1e-9, refside exactly.
struct covering_row {
  double x, y;        // its position
  double bega, enda;  // degrees
  double refside;
  double radius;
  double angle;  // degrees: the direction it runs from its position
};

// One drawn polyline with what must come of it. The expected coverings are matched by index with
// the live objects, so their order counts. The numbers of lines and arcs include elements already
// deleted, as the store's count does.
struct free_case {
  const char* name;
  drawn_polyline drawn;
  std::pair<double, double> side;
  bool grouping;
  std::vector<covering_row> coverings;
  bool grouped;
  std::size_t lines, arcs;       // temporaries made
  bool grouping_unread = false;  // the host does not answer the grouping setting
};

// The angles follow from halving the corner between two segments. In the triangle the corner at
// (4, 0) is 90 degrees, so the next covering begins at 45 and the one before ends at 180 - 45 =
// 135. The corner at (0, 0) is 36.87 degrees: the first begins at 18.43 and the last ends at
// 161.57. For the clockwise arc the chord is 4 and the sweep 90 degrees, so the radius is 2 / sin
// 45 = 2.83. Written from (8, 0), its free end becomes the begin at 90 and the joint the end at
// 180 - 67.5 = 112.5.
const free_case free_cases[] = {
    {"two points: one straight covering with square ends, no group",
     {{{0, 0}, {4, 0}}, {}, true},
     {2, 1},
     true,
     {{0, 0, 90, 90, 0, 0, 0}},
     false,
     1,
     0},
    {"a closed line of two points: drawn there and back, covered once as an open segment",
     {{{0, 0}, {4, 0}, {0, 0}}, {}, false},
     {2, 1},
     true,
     {{0, 0, 90, 90, 0, 0, 0}},
     false,
     1,
     0},
    {"a closed triangle: halves of the corner angles, the first begin against the last",
     {{{0, 0}, {4, 0}, {4, 3}, {0, 0}}, {}, false},
     {3, 1},
     true,
     {{0, 0, 18.434948822922, 135, 0, 0, 0},
      {4, 0, 45, 153.434948822922, 0, 0, 90},
      {4, 3, 26.565051177078, 161.565051177078, 0, 0, -143.130102354156}},
     true,
     3,
     0},
    {"a clockwise arc: written from its end with mirrored angles and the other side",
     {{{0, 0}, {4, 0}, {8, 0}}, {{2, -M_PI / 2}}, true},
     {6, 3},
     false,
     {{0, 0, 90, 112.5, 0, 0, 0}, {8, 0, 90, 112.5, 1, 2 * std::sqrt(2.0), 135}},
     false,
     1,
     1},
    {"three segments without automatic grouping: no group",
     {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {}, true},
     {2, 1},
     false,
     {{0, 0, 90, 135, 0, 0, 0}, {4, 0, 45, 135, 0, 0, 90}, {4, 3, 45, 90, 0, 0, 180}},
     false,
     3,
     0},
    {"three segments whose grouping setting cannot be read: no group",
     {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {}, true},
     {2, 1},
     true,
     {{0, 0, 90, 135, 0, 0, 0}, {4, 0, 45, 135, 0, 0, 90}, {4, 3, 45, 90, 0, 0, 180}},
     false,
     3,
     0,
     true},
};

class free_wall : public free_walls, public ::testing::WithParamInterface<free_case> {};

// What each creation carried: the record's GUID as handed to the host.
std::vector<host::guid> created_with;
// Takes the place of element creation in the imported table, notes the GUID and passes the call on
// unchanged, so elements are still really made.
int32_t spy_create(host::module_token t, void* record, const void* memo) {
  // Read before the call is passed on, so the note holds what the caller handed over whatever the
  // creation writes into the record.
  created_with.push_back(host::read<eh::guid>(record));
  using create_fn = int32_t (*)(host::module_token, void*, const void*);
  // The entry comes from the host's own table, which the test leaves unaltered. Taken from the
  // imported copy it would be this function again, and the call would never end.
  return reinterpret_cast<create_fn>(
      hostsim::Host::current()->table()[int32_t(host::slot::element_create)])(t, record, memo);
}

// Plays one row of the table from drawing to placing, then checks the coverings, their group and
// the remains of the temporaries, and last the identities noted by spy_create.
TEST_P(free_wall, places_one_covering_per_segment) {
  const free_case& c = GetParam();
  hostsim::grouping::current().automatic = c.grouping;
  // Automatic grouping stays on in this case, so a missing group can only come from the refused
  // reading.
  if (c.grouping_unread) host().inject({"environment_call", 'ISAG', 0, host::err_generic});
  // The settings still name an earlier covering: each creation starts without it.
  settings_.set<eh::guid>(host::guid{{1, 2, 3}});
  settings_.set<eh::index>(5);
  // Only a copy of the table is changed. The host keeps its own creation entry, which spy_create
  // needs to pass calls on.
  host::operation_table table = host().table();
  table[int32_t(host::slot::element_create)] = reinterpret_cast<void*>(&spy_create);
  host::import_table(table.data());
  // The list outlives a single case, so creations noted by an earlier one would otherwise be
  // counted here.
  created_with.clear();

  // The answers must be in place before the command runs, since it asks for its points while it is
  // playing.
  draw(c.drawn, c.side);
  EXPECT_EQ(place(), host::no_error);
  connect_forwarders();

  const auto placed = live(host::object::type);
  // This has to stop the test when it fails, because the loop indexes the expected rows by the
  // number of placed coverings.
  ASSERT_EQ(placed.size(), c.coverings.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    const hostsim::stored_element& e = *placed[i];
    const covering_row& r = c.coverings[i];
    EXPECT_NEAR(e.record.get<host::object::x>(), r.x, 1e-9);
    EXPECT_NEAR(e.record.get<host::object::y>(), r.y, 1e-9);
    EXPECT_NEAR(param(e, "BEGA"), r.bega * deg, 1e-9);
    EXPECT_NEAR(param(e, "ENDA"), r.enda * deg, 1e-9);
    EXPECT_EQ(param(e, "ac_refside"), r.refside);
    EXPECT_NEAR(param(e, "ac_wall_radius"), r.radius, 1e-9);
    EXPECT_NEAR(e.record.get<host::object::angle>(), r.angle * deg, 1e-9);
    // The two end angles are stored twice, as single parameters and as this array, and both must
    // agree with the row.
    const std::vector<double> angles = cells(e, "ac_angles");
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_NEAR(angles[0], r.bega * deg, 1e-9);
    EXPECT_NEAR(angles[1], r.enda * deg, 1e-9);
  }
  const auto groups = live(host::group_element::type);
  EXPECT_EQ(groups.size(), c.grouped ? 1u : 0u);
  // A covering outside a group must carry the null GUID, and a grouped one the GUID of the single
  // group made.
  for (const auto* e : placed)
    EXPECT_EQ(e->record.get<eh::group_guid>(), c.grouped ? groups[0]->guid() : host::guid{});
  // Temporaries: made, shown, gone.
  EXPECT_TRUE(live(host::line::type).empty());
  EXPECT_TRUE(live(host::arc_element::type).empty());
  // The count still includes deleted elements. Together with the empty live lists above it shows
  // that the temporaries existed and were removed, not that they were never made.
  EXPECT_EQ(std::size_t(host().elements().count(host::line::type)), c.lines);
  EXPECT_EQ(std::size_t(host().elements().count(host::arc_element::type)), c.arcs);
  EXPECT_EQ(hostsim::grouping::current().redraws, 1);
  // Every creation (temporaries, group, coverings) went without an identity.
  EXPECT_EQ(created_with.size(), c.lines + c.arcs + (c.grouped ? 1 : 0) + c.coverings.size());
  // For the triangle seven creations are checked: three lines, the group and three coverings. The
  // GUID put into the settings above would show up here if a covering were created with it.
  for (const host::guid& g : created_with) EXPECT_TRUE(g.is_null());
}

// Cases are named by index because their descriptions contain spaces and punctuation, which
// GoogleTest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(free_wall, free_wall, ::testing::ValuesIn(free_cases),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

using free_wall_covering = free_walls;

// Calls the writer directly, without input or temporaries, so the values can only come from the
// wall defaults and the arguments.
TEST_F(free_wall_covering, writes_the_wall_defaults_and_the_segment) {
  // Each field gets a different value, so two defaults written to each other's parameter would be
  // noticed.
  host::element_record& wall = host().elements().defaults(1, 0);
  wall.set<host::wall::height>(2.5);
  wall.set<host::wall::base_level>(0.2);
  wall.set<host::wall::material_1>(7);
  wall.set<host::wall::material_2>(8);
  wall.set<host::wall::material_3>(9);
  wall.set<host::wall::pen_1>(11);
  wall.set<host::wall::pen_2>(12);
  wall.set<host::wall::pen_3>(13);
  wall.set<host::wall::pen_4>(14);
  wall.set<host::wall::structure>(15);
  wall.set<host::wall::line_type>(16);
  // A straight segment has radius and sweep 0. From (1, 1) to (1, 5) it is 4 long and runs at 90
  // degrees, and the false after the end angles gives refside 1, where true gives 0 in the arc
  // test below.
  coverings::write_free_wall_covering(0, 0, {1, 1}, {1, 5}, 60, 120, false, settings_, memo_, false,
                                      host::element_record{});
  const auto placed = live(host::object::type);
  ASSERT_EQ(placed.size(), 1u);
  const hostsim::stored_element& e = *placed[0];
  EXPECT_EQ(e.record.get<host::object::level>(), 0.2);
  EXPECT_NEAR(e.record.get<host::object::angle>(), M_PI / 2, 1e-12);
  EXPECT_EQ(e.record.get<host::object::x_ratio>(), 1.0);
  EXPECT_EQ(e.record.get<host::object::y_ratio>(), 1.0);
  // The pens do not go over in numeric order: the wall pen is pen_2 (12), the contour pen_1 (11),
  // the back pen_4 (14) and the fill pen_3 (13). The fill type is the wall's structure.
  const std::pair<const char*, double> expected[] = {
      {"ac_accessory_debug", 0}, {"ac_refside", 1},     {"ac_wall_radius", 0},
      {"ac_wall_resol", 36},     {"ac_wall_length", 4}, {"ac_wall_height", 2.5},
      {"ac_wall_thk1", 0},       {"ac_wall_thk2", 0},   {"ac_left_mat", 7},
      {"ac_right_mat", 8},       {"ac_edge_mat", 9},    {"ac_wall_pen", 12},
      {"ac_cont_pen", 11},       {"ac_back_pen", 14},   {"ac_fill_pen", 13},
      {"ac_fill_type", 15},      {"ac_line_type", 16}};
  for (const auto& [name, value] : expected) EXPECT_NEAR(param(e, name), value, 1e-12) << name;
  EXPECT_THAT(cells(e, "ac_side_poly"), ElementsAre(0, 0));
  EXPECT_THAT(cells(e, "ac_wd_poly"), ElementsAre(0, 0));
  // The outlines are pairs of distance along the covering and height, in its own coordinates. The
  // bottom runs from (0, 0) to (4, 0) and the top lies 2.5 higher, wherever the segment stands in
  // the plan.
  EXPECT_THAT(cells(e, "ac_bot_poly"), ElementsAre(0, 0, 4, 0));
  EXPECT_THAT(cells(e, "ac_top_poly"), ElementsAre(0, 2.5, 4, 2.5));
}

// The length is radius times sweep, 4 * pi / 2 = 6.28, and the direction is the tangent at the
// start, 90 degrees. Working from the chord would give 5.66 and 135 degrees instead.
TEST_F(free_wall_covering, an_arc_is_as_long_as_its_sweep_and_turned_by_its_centre) {
  // The quarter circle about the origin from (4, 0) to (0, 4).
  coverings::write_free_wall_covering(4, M_PI / 2, {4, 0}, {0, 4}, 90, 90, true, settings_, memo_,
                                      false, host::element_record{});
  const auto placed = live(host::object::type);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NEAR(param(*placed[0], "ac_wall_length"), 2 * M_PI, 1e-12);
  EXPECT_NEAR(placed[0]->record.get<host::object::angle>(), M_PI / 2, 1e-12);
  EXPECT_EQ(param(*placed[0], "ac_refside"), 0);
}

// An arc's temporary runs counter-clockwise: a clockwise segment from its end to its start, a
// counter-clockwise one from its start to its end, however slight.
TEST_F(free_wall_covering, the_temporaries_show_the_drawn_segments) {
  struct row {
    const char* name;
    double sweep;
    double centre_y, radius, begin, end;
  };
  // The chord from (4, 0) to (8, 0) has half length 2. With a sweep of 30 degrees the centre lies
  // 2 / tan 15 = 7.46 above it and the radius is 2 / sin 15 = 7.73, so the arc runs from -105 to
  // -75 degrees.
  const double slight = M_PI / 6, rise = 2 / std::tan(slight / 2);
  const row rows[] = {
      {"a clockwise quarter", -M_PI / 2, -2, 2 * std::sqrt(2.0), M_PI / 4, 3 * M_PI / 4},
      {"a slight counter-clockwise arc", slight, rise, 2 / std::sin(slight / 2),
       std::atan2(-rise, -2), std::atan2(-rise, 2)},
  };
  namespace ae = host::arc_element;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    draw({{{0, 0}, {4, 0}, {8, 0}}, {{2, r.sweep}}, true}, std::make_pair(6.0, 3.0));
    std::vector<host::element_record> shown;
    // The temporaries are gone once place returns, so their records are copied during the redraw
    // call. The handler is set anew for each row because it refers to that row's list.
    host().set_family_handler("database_call", 'DRDB', [&](void*, void*, void*) {
      for (uint32_t type : {host::line::type, host::arc_element::type})
        for (const auto* e : live(type)) shown.push_back(e->record.full());
      return host::no_error;
    });
    ASSERT_EQ(place(), host::no_error);
    // Two records also mean a single redraw, since a second one would add the same elements again.
    ASSERT_EQ(shown.size(), 2u);
    // Lines are gathered before arcs, so the first record is the line and the second the arc,
    // whatever order they were made in.
    EXPECT_EQ(shown[0].get<host::line::begin_x>(), 0.0);
    EXPECT_EQ(shown[0].get<host::line::end_x>(), 4.0);
    EXPECT_EQ(shown[0].get<host::line::pen_a>(), 1);
    const host::element_record& arc = shown[1];
    EXPECT_NEAR(arc.get<ae::centre_x>(), 6, 1e-9);
    EXPECT_NEAR(arc.get<ae::centre_y>(), r.centre_y, 1e-9);
    EXPECT_NEAR(arc.get<ae::radius>(), r.radius, 1e-9);
    EXPECT_NEAR(arc.get<ae::begin_angle>(), r.begin, 1e-9);
    EXPECT_NEAR(arc.get<ae::end_angle>(), r.end, 1e-9);
    EXPECT_EQ(arc.get<ae::ratio>(), 1.0);
    EXPECT_EQ(arc.get<ae::line_type>(), 1);
  }
}

// The side is picked as the roof's slope is: its own prompt, the plain point, the side cursor.
TEST_F(free_wall_covering, the_side_is_picked_with_its_prompt_and_cursor) {
  draw({{{0, 0}, {4, 0}}, {}, true}, std::make_pair(2.0, 1.0));
  ASSERT_EQ(place(), host::no_error);
  const auto& asked = script_.requests();
  // The polyline itself is asked for through the interface call 'IPOL' and not as a point, which
  // leaves the start point and the side.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].prompt, "Click the start point of the free wall covering.");
  EXPECT_EQ(asked[1].prompt, "Click on the side of the wall to cover.");
  const host::point_input_record side(asked[1].sent.data());
  EXPECT_EQ(side.get<host::point_input::flag_256>(), 0);
  EXPECT_EQ(side.get<host::point_input::flag>(), 1);
  EXPECT_THAT(side.get<host::point_input::cursors>(), ::testing::Each(36));
}

TEST_F(free_wall_covering, a_cancelled_input_places_nothing_and_leaves_no_temporary) {
  struct row {
    const char* name;
    int cancel_at;  // 1 first point, 2 polyline, 3 side
  } rows[] = {{"first point", 1}, {"polyline", 2}, {"side point", 3}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh script for each row keeps answers left over from the row before from being used.
    script_ = hostsim::input_script(host());
    if (r.cancel_at == 1) {
      script_.cancel();
    } else {
      // Without a side point the side pick is what ends in a cancel. For the polyline row the
      // handler set afterwards replaces the drawn answer, so the command stops one step earlier.
      draw({{{0, 0}, {4, 0}, {4, 3}}, {}, true}, std::nullopt);
      if (r.cancel_at == 2)
        host().set_family_handler("interface_call", 'IPOL',
                                  [](void*, void*, void*) { return host::err_cancel; });
    }
    EXPECT_EQ(place(), host::err_cancel);
    EXPECT_TRUE(live(host::object::type).empty());
    EXPECT_TRUE(live(host::line::type).empty());
  }
  // The count runs over all three rows and includes deleted lines. Three open points make two
  // segments, so exactly one row got as far as making temporaries.
  EXPECT_EQ(host().elements().count(host::line::type), 2);  // made in the side pick's case only
}

TEST_F(free_wall_covering, a_list_of_temporaries_that_cannot_be_had_answers_own_failure) {
  draw({{{0, 0}, {4, 0}}, {}, true}, {{2, 1}});
  // The list of temporaries: the first allocation of the add-on.
  host().inject({"BMAllocateHandle", std::nullopt, 1, host::err_memory_full});
  // The command answers its own failure code here and not the host's memory error, and it stops
  // before any covering is placed.
  EXPECT_EQ(place(), coverings::own_failure);
  EXPECT_TRUE(live(host::object::type).empty());
  EXPECT_TRUE(host().transcript_contains(
      "report: [flag 1] Coverings: not enough memory to finish updating the coverings."));
}

// The one-entry list the temporaries go through cannot be had: they go in one call all the same,
// the covering is placed, and the user is told.
TEST_F(free_wall_covering, temporaries_whose_delete_list_cannot_be_had_go_in_one_call) {
  draw({{{0, 0}, {4, 0}}, {}, true}, {{2, 1}});
  // The second allocation of the add-on, after the list of temporaries.
  host().inject({"BMAllocateHandle", std::nullopt, 2, host::err_memory_full});
  // Unlike the failure of the first list, this one does not change the answer: the same message is
  // reported, but the command succeeds.
  EXPECT_EQ(place(), host::no_error);
  EXPECT_TRUE(live(host::line::type).empty());
  EXPECT_EQ(live(host::object::type).size(), 1u);
  EXPECT_TRUE(host().transcript_contains(
      "report: [flag 1] Coverings: not enough memory to finish updating the coverings."));
}

}  // namespace
