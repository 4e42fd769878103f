// Roof coverings: the parameters written from a roof (pivot line, pitch and its sign, plane,
// symbol options), the slot "ac_roof_type" chooses, and drawn coverings with their pivot line
// shown as a temporary line, cancelled at every step.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "Src/coverings/plates/roof_covering.h"
#include "host/slab_roof_fields.h"
#include "coverings/plate_kit.h"

namespace {

using namespace plate_kit;
using ::testing::DoubleEq;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pointwise;
namespace po = host::placed_object;
namespace rf = host::roof_fields;
namespace ua = hostsim::user_actions;
constexpr double pi = std::numbers::pi;

// The pitch is given in degrees and turned into radians inside the test. display and projection go
// into the roof's record, while the three expect_ values are what the covering must hold
// afterwards.
struct roof_case {
  const char* name;
  double pitch_degrees, height, thickness;
  bool slope;
  uint32_t display, projection;
  double symbol;  // "ac_special_2d_symbol" of the settings
  double expect_pitch;
  double expect_display, expect_projection;  // the settings keep 7 and 8 without the symbol
};

class roof_project : public project {
 protected:
  // The base SetUp must run first, because it resets next_settings() and would wipe the roof
  // variation and the roof parameter list set here.
  void SetUp() override {
    project::SetUp();
    next_settings().variation = 'VRCV';
    next_settings().params = roof_part();
    // 7 and 8 differ from every value the symbol cases expect, so finding them in a covering
    // proves that the parameters were left as the settings had them.
    find(next_settings().params, "ac_symb_display_option")->value = 7;
    find(next_settings().params, "ac_symb_show_projection_to")->value = 8;
  }
  // Fills only the roof's own fields. plate() adds type, layer and the outline counts, so a change
  // to the outline needs no change here. The pitch is in radians.
  host::guid roof(double pitch, double height, double thickness, bool slope, uint32_t display = 0,
                  uint32_t projection = 0) {
    host::element_record r;
    r.set<rf::pitch>(pitch);
    r.set<rf::pivot_height>(height);
    r.set<rf::thickness>(thickness);
    r.set<rf::slope>(slope ? 1 : 0);
    r.set<rf::display_option>(display);
    r.set<rf::projection>(projection);
    r.set<rf::begin_x>(1);
    r.set<rf::begin_y>(1);
    r.set<rf::end_x>(1);
    r.set<rf::end_y>(6);                              // straight up: the covering turns a quarter
    const int16_t pens[] = {31, 32, 33, 34, 35, 36};  // pen, line type, fill type, fill pen, ...
    // Six 16-bit values fill bytes 104 to 115. The expectations below read them back in this same
    // order, 31 to 36.
    std::memcpy(r.data() + 104, pens, sizeof pens);
    const int16_t materials[] = {41, 42, 43};  // top, side, bottom
    // Bytes 118 to 123, in the order top, side, bottom. Swapping side and bottom here would make
    // the material checks fail.
    std::memcpy(r.data() + 118, materials, sizeof materials);
    // The rectangle's first edge runs along +x while the pivot line runs along +y, so a frame
    // taken from the wrong one of the two shows. With the pivot direction (0, 1), corner (5, 1) is
    // offset (4, 0) from the origin and becomes (0, -4).
    return plate(9, rectangle(1, 1, 4, 5), r);
  }
};

class roof_covering : public roof_project, public ::testing::WithParamInterface<roof_case> {};

TEST_P(roof_covering, parameters_from_the_roof) {
  const roof_case& c = GetParam();
  find(next_settings().params, "ac_special_2d_symbol")->value = c.symbol;
  find(next_settings().params, "ac_accessory_debug")->value = 1;  // turned off in the covering
  const double pitch = c.pitch_degrees * pi / 180;
  // The settings are changed before the menu call because the chooser builds its parameter list
  // from them at the moment it is called.
  const host::guid r = roof(pitch, c.height, c.thickness, c.slope, c.display, c.projection);
  select({r});
  EXPECT_TRUE(menu(2));
  const auto made = coverings_now();
  // An assertion rather than an expectation, since made[0] is read next and would be out of range
  // if no covering had been made.
  ASSERT_EQ(made.size(), 1u);
  const host::guid cov = made[0];
  EXPECT_DOUBLE_EQ(value(cov, "ac_pitch"), c.expect_pitch * pi / 180);
  // The plane uses the roof's unsigned pitch even when "ac_pitch" turns negative: slope_clear
  // expects -30 degrees above but the same plane as pitch30. For both, the third cell is 3 + 0.2 =
  // 3.2 and the last two are cos 120 = -0.5 and sin 120, about 0.866.
  EXPECT_THAT(cells(cov, "ac_plane_definition"),
              Pointwise(DoubleEq(),
                        std::vector<double>{0, 0, c.height + c.thickness, 0,
                                            std::cos(pitch + pi / 2), std::sin(pitch + pi / 2)}));
  EXPECT_EQ(value(cov, "ac_symb_display_option"), c.expect_display);
  EXPECT_EQ(value(cov, "ac_symb_show_projection_to"), c.expect_projection);
  // The pivot line is stored in plan coordinates, unlike "ac_coords", which is relative to the
  // pivot line's start and direction.
  EXPECT_THAT(cells(cov, "ac_ref_coords"), ElementsAre(1, 1, 1, 6));
  EXPECT_EQ(value(cov, "ac_accessory_debug"), 0);
  EXPECT_EQ(value(cov, "ac_ref_height"), c.height);
  EXPECT_EQ(value(cov, "ac_thickness"), c.thickness);
  EXPECT_EQ(value(cov, "ac_roof_pen"), 31);
  EXPECT_EQ(value(cov, "ac_line_type"), 32);
  EXPECT_EQ(value(cov, "ac_fill_type"), 33);
  EXPECT_EQ(value(cov, "ac_fill_pen"), 34);
  EXPECT_EQ(value(cov, "ac_back_pen"), 35);
  EXPECT_EQ(value(cov, "ac_cont_pen"), 36);
  EXPECT_EQ(value(cov, "ac_top_mat"), 41);
  EXPECT_EQ(value(cov, "ac_side_mat"), 42);
  EXPECT_EQ(value(cov, "ac_bottom_mat"), 43);
  // The outline in the frame along the pivot line: (1, 1) -> (5, 1) lies to its right.
  EXPECT_THAT(cells(cov, "ac_coords"),
              Pointwise(DoubleEq(), std::vector<double>{0.0254, 0, 0, 0.0254, 0, -4, 0.0254, 5, -4,
                                                        0.0254, 5, 0, 0.0508, 0, 0}));
  // The object sits at the start of the pivot line and is turned along it. Its level stays 0
  // because the roof's height is carried by "ac_ref_height" instead.
  const host::element_record rec = record_of(cov);
  EXPECT_EQ(rec.get<po::x>(), 1);
  EXPECT_EQ(rec.get<po::y>(), 1);
  EXPECT_EQ(rec.get<po::level>(), 0);
  EXPECT_DOUBLE_EQ(rec.get<po::angle>(), pi / 2);
  // The text reads as element type, index and slot. roof_part() sets "ac_roof_type" to 1, which
  // selects slot 1.
  EXPECT_THAT(links_of(r), ElementsAre("6#1 1"));
}

// The first two cases differ only in the slope flag, which flips the pitch sign. In the last three
// the symbol is on: display options 3, 1 and 0 become 4, 2 and 1, while projections 5, 2 and 0
// become 0, 3 and 1.
INSTANTIATE_TEST_SUITE_P(
    roofs, roof_covering,
    ::testing::Values(roof_case{"pitch30", 30, 3, 0.2, true, 0, 0, 0, 30, 7, 8},
                      roof_case{"slope_clear", 30, 3, 0.2, false, 0, 0, 0, -30, 7, 8},
                      roof_case{"display3", 20, 2, 0.3, true, 3, 5, 1, 20, 4, 0},
                      roof_case{"display1", 20, 2, 0.3, true, 1, 2, 1, 20, 2, 3},
                      roof_case{"display0", 45, 1, 0.1, true, 0, 0, 1, 45, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// These tests, except the last, select nothing before the menu call, so the command asks for a
// drawn covering instead of reading a roof.
class roof_covering_drawn : public roof_project {
 protected:
  std::vector<std::string> element_lines() { return transcript_of("element"); }
};

TEST_F(roof_covering_drawn, the_pivot_line_is_shown_while_drawing_and_removed) {
  // The script answers requests in the order they are queued, so the calls below have to follow
  // the command's own sequence: two pivot points, the slope side, then the outline's start and its
  // remaining corners.
  hostsim::input_script script(host());
  script.point(0, 0);
  script.line_end(4, 0);
  script.point(1, 2);  // left of the pivot line: the slope flag is set
  script.point(0, 0);
  script.polygon({{4, 0}, {4, 3}, {0, 3}});
  EXPECT_TRUE(menu(2));
  // The temporary line (type 19) has to be gone before the covering (type 6) is created, and the
  // transcript's order checks exactly that.
  EXPECT_THAT(element_lines(),
              ElementsAre("created type 19 #1", "deleted type 19 #1", "created type 6 #1"));
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_GT(value(made[0], "ac_pitch"), 0);
  EXPECT_THAT(cells(made[0], "ac_ref_coords"), ElementsAre(0, 0, 4, 0));
  // A drawn covering has no roof behind it, so there is nothing to link it to.
  EXPECT_THAT(links_of(made[0]), IsEmpty());
  // Guards the indexes 2 and 4 used below, which are the slope point and the outline request.
  ASSERT_EQ(script.requests().size(), 5u);
  const host::point_input_record slope(script.requests()[2].sent.data());
  EXPECT_EQ(slope.get<host::point_input::flag_256>(), 0);
  EXPECT_EQ(slope.get<host::point_input::flag>(), 1);
  EXPECT_THAT(slope.get<host::point_input::cursors>(), ::testing::Each(36));
  // The roof outline request carries 0 in this field, where the slab covering's outline request
  // carries 3.
  const host::polygon_input_record outline(script.requests()[4].sent.data());
  EXPECT_EQ(outline.get<host::polygon_input::field_260>(), 0);
  // The prompts the user reads, in the order the command asks.
  std::vector<std::string> prompts;
  for (const auto& r : script.requests()) prompts.push_back(r.prompt);
  EXPECT_THAT(prompts, ElementsAre("Click the first point of the roof covering's pivot line.",
                                   "Click the second point of the roof covering's pivot line.",
                                   "Click a point on the side of the pivot line the roof rises to.",
                                   "Click the first point of the roof covering's outline.",
                                   "Draw the outline of the roof covering."));
}

// The pivot line's delete list is asked for twice: refused once, the line still goes; refused
// both times, it stays and the user is told.
struct refused_list_case {
  const char* name;
  std::vector<uint64_t> refused;  // of the command's handles: the sixth is the delete list
  std::vector<std::string> elements, reported;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const refused_list_case& c, std::ostream* out) { *out << c.name; }

class roof_pivot_list_refused : public roof_covering_drawn,
                                public ::testing::WithParamInterface<refused_list_case> {};

TEST_P(roof_pivot_list_refused, the_line_goes_or_the_user_is_told) {
  hostsim::input_script script(host());
  script.point(0, 0);
  script.line_end(4, 0);
  script.point(1, 2);
  script.point(0, 0);
  script.polygon({{4, 0}, {4, 3}, {0, 3}});
  // All faults are armed before the command starts, so 6 and 7 count from the same point: the
  // first request for the list and its repeat. An extra handle allocated earlier in the command
  // would shift both numbers.
  for (uint64_t nth : GetParam().refused)
    hostsim::faults::arm(
        {"BMAllocateHandle", std::nullopt, nth, 0, hostsim::fault_answer::out_of_memory});
  EXPECT_TRUE(menu(2));
  // Disarmed before the results are read, so that a remaining fault can't hit a call made by the
  // checks.
  hostsim::faults::disarm();
  EXPECT_THAT(element_lines(), ::testing::ElementsAreArray(GetParam().elements));
  // The covering is made in both cases. Failing to remove the temporary line doesn't undo the
  // work.
  EXPECT_EQ(coverings_now().size(), 1u);
  EXPECT_THAT(report_lines(), ::testing::ElementsAreArray(GetParam().reported));
}

INSTANTIATE_TEST_SUITE_P(
    roofs, roof_pivot_list_refused,
    ::testing::Values(
        refused_list_case{
            "once", {6}, {"created type 19 #1", "deleted type 19 #1", "created type 6 #1"}, {}},
        refused_list_case{
            "twice",
            {6, 7},
            {"created type 19 #1", "created type 6 #1"},
            {"[flag 1] Coverings: not enough memory to finish updating the coverings."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a slope point strictly left of the pivot line keeps the pitch: one on the line counts as
// right of it.
struct slope_point_case {
  const char* name;
  double x, y;
};
void PrintTo(const slope_point_case& c, std::ostream* out) { *out << c.name; }
class roof_slope_point : public roof_covering_drawn,
                         public ::testing::WithParamInterface<slope_point_case> {};

// The pivot line runs from (0, 0) to (4, 0), so the side is the sign of 4 * y: -8 for the point
// (1, -2) and 0 for (2, 0). Both must give a negative pitch.
TEST_P(roof_slope_point, right_of_the_pivot_line_the_pitch_turns) {
  hostsim::input_script script(host());
  script.point(0, 0);
  script.line_end(4, 0);
  script.point(GetParam().x, GetParam().y);
  script.point(0, 0);
  script.polygon({{4, 0}, {4, -3}, {0, -3}});
  menu(2);
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LT(value(made[0], "ac_pitch"), 0);
}

INSTANTIATE_TEST_SUITE_P(sides, roof_slope_point,
                         ::testing::Values(slope_point_case{"right", 1, -2},
                                           slope_point_case{"on_the_line", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct cancel_case {
  const char* name;
  int answered;  // requests answered before the cancel
  std::vector<std::string> elements;
};
class roof_covering_cancel : public roof_covering_drawn,
                             public ::testing::WithParamInterface<cancel_case> {};

// Answers are added cumulatively, so the cancel always lands on request number answered + 1.
TEST_P(roof_covering_cancel, a_cancelled_step_places_nothing_and_leaves_no_line) {
  hostsim::input_script script(host());
  const int n = GetParam().answered;
  if (n > 0) script.point(0, 0);
  if (n > 1) script.line_end(4, 0);
  if (n > 2) script.point(1, 2);
  if (n > 3) script.point(0, 0);
  script.cancel();
  EXPECT_TRUE(menu(2));
  EXPECT_THAT(element_lines(), ::testing::ElementsAreArray(GetParam().elements));
  EXPECT_THAT(coverings_now(), IsEmpty());
}
// The temporary line appears once both pivot points are known. Cancelling the first or second
// request therefore leaves no trace, while each later cancel must show the line created and then
// deleted.
INSTANTIATE_TEST_SUITE_P(
    steps, roof_covering_cancel,
    ::testing::Values(cancel_case{"first_point", 0, {}}, cancel_case{"pivot_end", 1, {}},
                      cancel_case{"slope", 2, {"created type 19 #1", "deleted type 19 #1"}},
                      cancel_case{"outline_point", 3, {"created type 19 #1", "deleted type 19 #1"}},
                      cancel_case{"outline", 4, {"created type 19 #1", "deleted type 19 #1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pivot line shorter than the tolerance ends the command before any element; one as long as
// the tolerance is a line: it is shown and the slope is asked for.
struct pivot_case {
  const char* name;
  double x0, y0, x1, y1;
  std::vector<std::string> elements;
  // Two requests mean the command stopped after the pivot line, three that it went on to ask for
  // the slope.
  std::size_t requests;
};

class roof_covering_pivot : public roof_covering_drawn,
                            public ::testing::WithParamInterface<pivot_case> {};

TEST_P(roof_covering_pivot, a_pivot_line_is_drawn_from_the_tolerance_up) {
  const pivot_case& c = GetParam();
  hostsim::input_script script(host());
  script.point(c.x0, c.y0);
  script.line_end(c.x1, c.y1);
  // Answers the slope request when the line is accepted. In the short case the command ends before
  // this answer is used.
  script.cancel();
  EXPECT_TRUE(menu(2));
  EXPECT_THAT(element_lines(), ::testing::ElementsAreArray(c.elements));
  EXPECT_EQ(script.requests().size(), c.requests);
}
// The first line is about 1.4e-6 long and is rejected. The second is exactly 1e-5 long and is
// accepted, which pins the comparison at the boundary.
INSTANTIATE_TEST_SUITE_P(lengths, roof_covering_pivot,
                         ::testing::Values(pivot_case{"no_length", 2, 2, 2.000001, 2.000001, {}, 2},
                                           pivot_case{"as_long_as_the_tolerance",
                                                      0,
                                                      0,
                                                      1e-5,
                                                      0,
                                                      {"created type 19 #1", "deleted type 19 #1"},
                                                      3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit is made through the simulated user action, so the installed handler has to replace the
// covering before the call returns.
TEST_F(roof_covering_drawn, the_roof_type_chooses_the_slot_and_an_edit_rebuilds) {
  const host::guid r = roof(0.5, 3, 0.2, true);
  select({r});
  find(next_settings().params, "ac_roof_type")->value = 0;
  menu(2);
  EXPECT_THAT(links_of(r), ElementsAre("6#1 2"));
  const host::guid first = coverings_now().at(0);
  ASSERT_TRUE(ua::change_settings(host(), r,
                                  [](host::element_record& rec) { rec.set<rf::thickness>(0.5); }));
  EXPECT_FALSE(exists(first));
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(value(made[0], "ac_thickness"), 0.5);
  // The index moves to 2 because the rebuilt covering is a new object, while the slot stays 2 as
  // chosen by roof type 0.
  EXPECT_THAT(links_of(r), ElementsAre("6#2 2"));
}

}  // namespace
