// What the user finds after the covering commands and edits, one scenario each: the wall
// rebuild's steps (a junction behind the face's begin, curved faces other than a quarter
// circle), the coverings of walls joined to newly covered ones (the placed list) and the
// database in front after an edit batch of the column tool.
#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "hostsim/scenario/scenario.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace sc = hostsim::scenario;

struct outcome {
  const char* name;
  const char* scenario;
};
void PrintTo(const outcome& c, std::ostream* out) { *out << c.name; }

const outcome rebuilds[] = {
    // A wall ending against a through wall: the half of the through wall behind the face's begin
    // (s -0.3 to 0) is no step of the covering; the half in front of it (0 to 0.3) is.
    {"a_junction_behind_the_face_begin_is_no_step", R"(<scenario>
  <wall name="main" x1="0" y1="0" x2="5" y2="0"/>
  <wall name="down" x1="0" y1="0" x2="0" y2="-4"/>
  <wall name="up" x1="0" y1="0" x2="0" y2="4"/>
  <load/>
  <select elements="main"/>
  <settings-dialog answer="ok"/>
  <input-point x="3" y="-1"/>
  <menu-command list="32500" item="4" expect-answer="0"/>
  <expect-cells element="6#1" name="ac_side_poly" values="0 0 0.3 3"/>
  <expect-cells element="6#1" name="ac_angles"
                values="0.7853981633974483 2.356194490192345 0.7853981633974483 1.5707963267948966"/>
  <expect-cells element="6#1" name="ac_wall_length" values="5"/>
  <unload/>
</scenario>)"},
    // A wall from an L corner to a T against another wall's face: the T's angle is found after
    // the corner's wall, which does not meet that end.
    {"a_wall_between_a_corner_and_a_tee_is_mitred_at_both_ends", R"(<scenario>
  <wall name="main" x1="0" y1="0" x2="5" y2="0"/>
  <wall name="corner" x1="0" y1="0" x2="0" y2="-4"/>
  <wall name="through" x1="5" y1="-3" x2="5" y2="3"/>
  <load/>
  <select elements="main"/>
  <settings-dialog answer="ok"/>
  <input-point x="3" y="-1"/>
  <menu-command list="32500" item="4" expect-answer="0"/>
  <expect-parameter element="6#1" name="BEGA" value="0.7853981633974483"/>
  <expect-parameter element="6#1" name="ENDA" value="2.356194490192345"/>
  <expect-cells element="6#1" name="ac_wall_length" values="4.7"/>
  <unload/>
</scenario>)"},
    // Curved walls of radius 2 about the origin: the length is the face radius times the sweep,
    // and the covering stands at the face's begin, turned to its tangent there.
    {"a_sixth_of_a_circle_covered_outside_and_inside", R"(<scenario>
  <wall name="a" x1="2" y1="0" x2="1" y2="1.7320508075688772" arc="1.0471975511965976"/>
  <wall name="b" x1="22" y1="0" x2="21" y2="1.7320508075688772" arc="1.0471975511965976"/>
  <load/>
  <select elements="a"/>
  <settings-dialog answer="ok" set-param="ac_curved_wall=1"/>
  <input-point x="2.598" y="1.5"/>
  <menu-command list="32500" item="4" expect-answer="0"/>
  <expect-cells element="6#1" name="ac_wall_radius" values="2"/>
  <expect-cells element="6#1" name="ac_wall_length" values="2.0943951023931953"/>
  <expect-record element="6#1" values="d128=1.5707963267948966 d272=2 d280=0"/>
  <select elements="b"/>
  <settings-dialog answer="ok" set-param="ac_curved_wall=1"/>
  <input-point x="21" y="0.5"/>
  <menu-command list="32500" item="4" expect-answer="0"/>
  <expect-cells element="6#2" name="ac_wall_radius" values="1.7"/>
  <expect-cells element="6#2" name="ac_wall_length" values="1.7802358370342162"/>
  <unload/>
</scenario>)"},
    // Two thirds of a circle: the face sweeps past the half circle.
    {"two_thirds_of_a_circle_sweep_past_the_half", R"(<scenario>
  <wall name="b" x1="12" y1="0" x2="9" y2="-1.7320508075688772" arc="4.1887902047863905"/>
  <load/>
  <select elements="b"/>
  <settings-dialog answer="ok" set-param="ac_curved_wall=1"/>
  <input-point x="8.5" y="2.598"/>
  <menu-command list="32500" item="4" expect-answer="0"/>
  <expect-cells element="6#1" name="ac_wall_radius" values="2"/>
  <expect-cells element="6#1" name="ac_wall_length" values="8.377580409572781"/>
  <expect-record element="6#1" values="d128=1.5707963267948966 d272=12 d280=0"/>
  <unload/>
</scenario>)"},
};

const outcome placings[] = {
    // Covering a wall joined to a covered one makes the neighbour's covering anew.
    {"the_covering_of_a_joined_wall_is_made_anew", R"(<scenario>
  <wall name="w1" x1="0" y1="0" x2="6" y2="0"/>
  <wall name="w2" x1="6" y1="0" x2="6" y2="5"/>
  <load/>
  <select elements="w1"/>
  <settings-dialog answer="ok"/>
  <input-point x="3" y="-1"/>
  <menu-command list="32500" item="4" expect-answer="0"/>
  <expect-link from="w1" to="6#1" flags="1"/>
  <select elements="w2"/>
  <settings-dialog answer="ok"/>
  <input-point x="7" y="2"/>
  <menu-command list="32500" item="4" expect-answer="0"/>
  <expect-link from="w2" to="6#2" flags="1"/>
  <expect-element element="6#1" exists="false"/>
  <expect-link from="w1" to="6#3" flags="1"/>
  <unload/>
</scenario>)"},
};

const outcome batches[] = {
    // A column moved, then reshaped, while a section window is in front: each batch works on
    // the floor plan and leaves the section's database current again.
    {"a_column_edited_in_a_section_window", R"(<scenario>
  <element name="col1" type="2" x="1" y="2"/>
  <load/>
  <select elements="col1"/>
  <settings-dialog answer="ok"/>
  <menu-command list="32500" item="1"/>
  <expect-link from="col1" to="6#1" flags="0"/>
  <window kind="2"/>
  <user-edit code="DRAG" elements="col1" dx="1" dy="0"/>
  <expect-database kind="2" made-current="1 2"/>
  <window kind="2"/>
  <user-edit code="RSIZ" elements="col1" set="d144=0.6"/>
  <expect-database kind="2" made-current="1 2"/>
  <unload/>
</scenario>)"},
};

class played : public ::testing::TestWithParam<outcome> {
 protected:
  void play() {
    std::ostringstream out;
    EXPECT_EQ(sc::play_text(testkit::addon_module, GetParam().scenario, out), sc::passed)
        << out.str();
  }
};
class wall_rebuild_steps : public played {};
class placed_list : public played {};
class batch_database : public played {};

TEST_P(wall_rebuild_steps, as_the_scenario_says) { play(); }
TEST_P(placed_list, as_the_scenario_says) { play(); }
TEST_P(batch_database, as_the_scenario_says) { play(); }

std::string named(const ::testing::TestParamInfo<outcome>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(covering_outcomes, wall_rebuild_steps, ::testing::ValuesIn(rebuilds),
                         named);
INSTANTIATE_TEST_SUITE_P(covering_outcomes, placed_list, ::testing::ValuesIn(placings), named);
INSTANTIATE_TEST_SUITE_P(covering_outcomes, batch_database, ::testing::ValuesIn(batches), named);

}  // namespace
