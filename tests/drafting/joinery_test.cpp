// The opening base over doors and windows in the simulated host: the frame inside the owner
// wall, the copy into another wall, and the holes cut into a temporary wall.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>

#include "framework/drafting/joinery.h"
#include "framework/geometry/rect.h"
#include "hostsim/elements/placed_parts.h"
#include "hostsim/project/stories.h"
#include "joinery_fixture.h"

namespace joinery_test {
namespace {

using ::testing::IsEmpty;

// The tests seed walls and openings in the simulated store, wrap the opening and compare its
// answers with hand-worked numbers or with the store's state. Frames are only computed, whereas
// copying and hole cutting create elements in the host, so those tests count the live elements
// around the call. The copy and hole fixtures seed their walls before the openings that name them
// as owner. Injected host errors are shared state as well, and the loop over faults clears them
// before the next case runs.
class joinery_frame : public joinery_fixture {};

// The half extents are signed, and the signs carry the flags. Half x is negative when the two
// flags are equal and positive when they differ; half y is negative without flag B and positive
// with it. Half z is minus half the height in each case.
struct frame_case {
  const char* name;
  wall_spec wall;
  opening_spec opening;
  Archi_point origin, half;
  double angle = 0;
};

constexpr double pi = std::numbers::pi;

// A wall (0, 0) to (4, 0), 0.3 thick, base 0.5; the opening at 1, value A 0.9, 1.5 high, 1.2 wide:
// its centre is 0.5 + 0.9 + 0.75 = 2.15 high, and the wall's side is 0.15 from the line.
const frame_case frame_cases[] = {
    {"flags 0 0", {.base = 0.5}, {}, {1, 0.15, 2.15}, {-0.6, -0.15, -0.75}},
    {"flags 1 0", {.base = 0.5}, {.flag_a = 1}, {1, 0.15, 2.15}, {0.6, -0.15, -0.75}},
    {"flags 0 1", {.base = 0.5}, {.flag_b = 1}, {1, 0.15, 2.15}, {0.6, 0.15, -0.75}},
    {"flags 1 1", {.base = 0.5}, {.flag_a = 1, .flag_b = 1}, {1, 0.15, 2.15}, {-0.6, 0.15, -0.75}},
    {"location 1 stays on the line",
     {.ref_line = 1, .offset = 0.05, .base = 0.5},
     {},
     {1, 0, 2.15},
     {-0.6, -0.15, -0.75}},
    {"location 3 stays on the line",
     {.ref_line = 3, .offset = 0.05, .base = 0.5},
     {},
     {1, 0, 2.15},
     {-0.6, -0.15, -0.75}},
    {"location 2 moves by -(T/2 - O)",
     {.ref_line = 2, .offset = 0.05, .base = 0.5},
     {},
     {1, -0.1, 2.15},
     {-0.6, -0.15, -0.75}},
    {"location 0 moves by T/2 - O",
     {.ref_line = 0, .offset = 0.05, .base = 0.5},
     {},
     {1, 0.1, 2.15},
     {-0.6, -0.15, -0.75}},
    {"another location moves as 0",
     {.ref_line = 7, .offset = 0.05, .base = 0.5},
     {},
     {1, 0.1, 2.15},
     {-0.6, -0.15, -0.75}},
    {"a trapezoid at its middle uses 0.2",
     {.thickness = 0.3, .end_thickness = 0.1, .kind = wl::trapezoid},
     {.location = 2, .value_a = 0, .height = 2},
     {2, 0.1, 1},
     {-0.6, -0.1, -1}},
    {"a trapezoid's offset is interpolated too",
     {.thickness = 0.3,
      .end_thickness = 0.1,
      .offset = 0.1,
      .end_offset = 0,
      .kind = wl::trapezoid},
     {.location = 2, .value_a = 0, .height = 2},
     {2, 0.05, 1},
     {-0.6, -0.1, -1}},
    {"a wall along y",
     {.x2 = 0, .y2 = 4},
     {.value_a = 0, .height = 2},
     {-0.15, 1, 1},
     {-0.6, -0.15, -1},
     pi / 2},
};

// The trapezoid cases interpolate along the wall: at 2 of 4 the thickness between 0.3 and 0.1 is
// 0.2, and the offset between 0.1 and 0 is 0.05. The origin then lies 0.2 / 2 - 0.05 = 0.05 from
// the line. For the wall along y the same sideways shift points to negative x, hence -0.15.
TEST_F(joinery_frame, the_frame_follows_flags_reference_line_and_thickness) {
  for (const frame_case& c : frame_cases) {
    SCOPED_TRACE(c.name);
    const host::guid wall = seed_wall(c.wall).guid();
    const host::guid g = seed_opening(host::opening::window_type, wall, c.opening).guid();
    const auto w = read_as<Archi_window>(g);
    ASSERT_NE(w, nullptr);
    Archi_point origin, half;
    // No case expects -1, so an angle that get_frame failed to write would be noticed.
    double angle = -1;
    ASSERT_TRUE(w->get_frame(origin, angle, half));
    EXPECT_NEAR(origin.x(), c.origin.x(), 1e-12);
    EXPECT_NEAR(origin.y(), c.origin.y(), 1e-12);
    EXPECT_NEAR(origin.z(), c.origin.z(), 1e-12);
    EXPECT_NEAR(half.x(), c.half.x(), 1e-12);
    EXPECT_NEAR(half.y(), c.half.y(), 1e-12);
    EXPECT_NEAR(half.z(), c.half.z(), 1e-12);
    EXPECT_NEAR(angle, c.angle, 1e-12);
  }
}

TEST_F(joinery_frame, without_drawing_wall_or_length_the_outputs_stay) {
  const host::guid wall = seed_wall().guid();
  const host::guid line = seed_line(0, 0, 1, 1).guid();
  // With x2 at 0 both ends fall on the origin, which leaves the wall without a direction to place
  // the opening along.
  const host::guid pointless = seed_wall({.x2 = 0}).guid();
  host::guid gone;
  // One byte is set because the GUID has to be non-null and yet name no element in the store.
  gone.bytes[5] = 0x77;
  struct failing {
    const char* name;
    host::guid owner;
    bool drawing;
  };
  const failing cases[] = {{"no drawing", wall, false},
                           {"an owner that is gone", gone, true},
                           {"an owner that is no wall", line, true},
                           {"a wall of no length", pointless, true}};
  for (const failing& c : cases) {
    SCOPED_TRACE(c.name);
    // The door is seeded with the good wall and the owner is changed in this local copy only. The
    // stored door stays valid, and the wrapper is built from the record directly, which also
    // allows a null drawing.
    host::element_record r = seed_opening(host::opening::door_type, wall).record;
    r.set<jr::owner>(c.owner);
    Archi_door door(r, c.drawing ? &plan() : nullptr, nullptr);
    // Distinct values in each output let the checks below catch a partial write, such as an origin
    // filled in before the wall turns out to be unusable.
    Archi_point origin(7, 8, 9), half(1, 2, 3);
    double angle = 5;
    EXPECT_FALSE(door.get_frame(origin, angle, half));
    EXPECT_EQ(origin, Archi_point(7, 8, 9));
    EXPECT_EQ(half, Archi_point(1, 2, 3));
    EXPECT_EQ(angle, 5);
    Archi_point at(4, 4, 4);
    // The position is checked for these two owners alone; for a missing drawing or an owner that
    // is a line this test fixes no answer.
    if (c.owner == gone || c.owner == pointless) {
      EXPECT_FALSE(door.get_position(at));
      EXPECT_EQ(at, Archi_point(4, 4, 4));
    }
  }
}

// ---------------------------------------------------------------- copy_to_wall

class joinery_copy : public joinery_fixture {
 protected:
  // The two walls are parallel and 5 apart, both 4 long, so the door's location 1 is valid in
  // either. The script is set after the door is seeded, so its 0.8 can reach a copy only through
  // the host's handling of the new door.
  void SetUp() override {
    joinery_fixture::SetUp();
    from_ = seed_wall().guid();
    to_ = seed_wall({.y1 = 5, .y2 = 5}).guid();
    door_ = seed_opening(host::opening::door_type, from_).guid();
    // The part's script leaves "A" at 0.8 on every placed door: the refreshed parameters.
    hostsim::placed_parts::set_script(door_part, [](hostsim::parameter_list& list) {
      for (auto& p : list)
        if (p.name() == "A") p.record.set<host::parameter::number>(0.8);
    });
  }
  // The answer is -1 when "A" is missing, is no real parameter or can't be read. That can't be
  // mistaken for the 0.8 set by the script.
  static double a_of(Archi_joinery& j) {
    double v = 0;
    auto* p = dynamic_cast<Archi_real_parameter*>(j.find("A"));
    return p && p->get(v, 0, 0) ? v : -1;
  }
  host::guid from_, to_, door_;
};

TEST_F(joinery_copy, into_another_wall_the_copy_is_new_and_the_source_stays) {
  // Saved before the copy, to show later that no field of the source door was written.
  const host::element_record before = store().find(door_)->record.full();
  const auto door = read_as<Archi_door>(door_);
  ASSERT_NE(door, nullptr);
  const std::unique_ptr<Archi_joinery> copy(door->copy_to_wall(to_));
  ASSERT_NE(copy, nullptr);
  // copy_to_wall returns the base type, so the cast checks that the copy of a door is again a
  // door.
  EXPECT_NE(dynamic_cast<Archi_door*>(copy.get()), nullptr);
  EXPECT_NE(copy->get_guid(), door_);
  EXPECT_FALSE(copy->get_guid().is_null());
  const hostsim::stored_element* made = store().find(copy->get_guid());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->record.get<jr::owner>(), to_);
  // The seeded door has a non-null second GUID, so the copy must have cleared it.
  EXPECT_TRUE(made->record.get<jr::second_guid>().is_null());
  EXPECT_EQ(made->record.get<jr::location>(), 1.0);
  EXPECT_EQ(copy->get_owner_guid(), to_);
  EXPECT_EQ(a_of(*copy), 0.8) << "parameters read back after the create";
  EXPECT_EQ(store().find(door_)->record.full(), before);
  // The target wall was seeded without openings; its flag shows that the host took the new door as
  // belonging to it.
  EXPECT_EQ(store().find(to_)->record.get<wl::has_doors>(), 1);
}

TEST_F(joinery_copy, the_null_guid_copies_into_the_same_wall) {
  const auto door = read_as<Archi_door>(door_);
  const std::unique_ptr<Archi_joinery> copy(door->copy_to_wall(host::guid{}));
  ASSERT_NE(copy, nullptr);
  // A null GUID means that the copy keeps the source's owner, and is not stored as a null owner.
  EXPECT_EQ(store().find(copy->get_guid())->record.get<jr::owner>(), from_);
  EXPECT_EQ(live(host::opening::door_type), 2);
}

TEST_F(joinery_copy, a_refused_creation_answers_null_and_leaves_nothing) {
  const auto door = read_as<Archi_door>(door_);
  host::guid nowhere;
  nowhere.bytes[1] = 0x42;
  // Counted before the line is seeded inside the second call's argument, which explains the one
  // extra element expected at the end.
  const int32_t elements = live_elements();
  EXPECT_EQ(door->copy_to_wall(nowhere), nullptr) << "the owner names no wall";
  EXPECT_EQ(door->copy_to_wall(seed_line(0, 0, 1, 1).guid()), nullptr) << "the owner is no wall";
  // The target is a good wall this time, so the injected error is the sole reason for the refusal.
  host().inject({"element_create", std::nullopt, 1, host::err_generic});
  EXPECT_EQ(door->copy_to_wall(to_), nullptr);
  EXPECT_EQ(live_elements(), elements + 1) << "only the line";
}

// ---------------------------------------------------------------- hole_polygons

class joinery_holes : public joinery_fixture {
 protected:
  // The window is centred at 3 along the wall and 1.2 wide, so its hole should run from 2.4 to
  // 3.6.
  void SetUp() override {
    joinery_fixture::SetUp();
    wall_ = seed_wall({.x2 = 8}).guid();
    window_ = seed_opening(host::opening::window_type, wall_,
                           {.location = 3, .value_a = 0.9, .height = 1.5, .width = 1.2})
                  .guid();
  }
  host::guid wall_, window_;
};

TEST_F(joinery_holes, a_window_gives_one_hole_and_the_project_is_as_before) {
  // A level other than 0 makes a hole placed by the story's level differ from one placed by value
  // A.
  hostsim::stories::current().stories[0].level = 0.5;
  const auto window = read_as<Archi_window>(window_);
  ASSERT_NE(window, nullptr);
  const int32_t elements = live_elements();
  const host::element_record before = store().find(window_)->record.full();
  const Archi_poly_collection holes = window->hole_polygons();
  ASSERT_EQ(holes.count(), 1);
  const Archi_rect box = holes[0]->bounding_box();
  EXPECT_EQ(holes[0]->orientation(), 2u);
  // The copy stands in the temporary wall at 3 along it with its bottom 1.0 above its base; the
  // move puts the bottom back at this window's value A, whatever the story's level.
  EXPECT_NEAR(box.extent(0), 1.2, 1e-9);
  // The second extent is the height. With the bottom at 0.9 the hole reaches up to 0.9 + 1.5 =
  // 2.4.
  EXPECT_NEAR(box.extent(1), 1.5, 1e-9);
  EXPECT_NEAR(box.min_corner().y(), 0.9, 1e-9);
  EXPECT_NEAR(box.centre().x(), 3.0, 1e-9) << "along the wall, at the location";
  EXPECT_EQ(live_elements(), elements);
  EXPECT_EQ(store().find(window_)->record.full(), before);
}

TEST_F(joinery_holes, every_failure_answers_empty_and_leaves_nothing) {
  const auto window = read_as<Archi_window>(window_);
  const int32_t elements = live_elements();
  // The nth value picks which call of the operation fails. The first creation is the temporary
  // wall and the second the window's copy, so the cases stop the work at successively later points
  // with more to remove.
  struct fault {
    const char* name;
    const char* op;
    uint64_t nth;
  };
  const fault faults[] = {{"the wall refused", "element_create", 1},
                          {"the copy refused", "element_create", 2},
                          {"the copy's second write refused", "element_change_several", 1}};
  for (const fault& f : faults) {
    SCOPED_TRACE(f.name);
    host().inject({f.op, std::nullopt, f.nth, host::err_generic});
    EXPECT_EQ(window->hole_polygons().count(), 0);
    // Cleared before the next case, so that a fault which was not used up can't strike there.
    host().clear_faults();
    EXPECT_EQ(live_elements(), elements);
  }
  // The store of the copy with value A 1.0 is not looked at: the cut still answers.
  host().inject({"element_change_several", std::nullopt, 2, host::err_generic});
  // The same operation failing on its first call emptied the answer in the loop above; failing on
  // its second, it must leave the hole in place.
  EXPECT_EQ(window->hole_polygons().count(), 1);
  host().clear_faults();
  EXPECT_EQ(live_elements(), elements);
  // An empty cut: the temporary wall's model cannot be read.
  host().inject({"element_get_3d_info", std::nullopt, 1, host::err_generic});
  EXPECT_EQ(window->hole_polygons().count(), 0);
  // By the time the model is read the wall and the copy both exist, so this count shows they are
  // removed even when the cut yields nothing.
  EXPECT_EQ(live_elements(), elements);
}

}  // namespace
}  // namespace joinery_test
