// What the opening classes turn on elsewhere, end to end in the simulated host: a wall's
// duplicate with copies of its openings, a wall's perimeter with their holes, and the
// library-part factory's creators of doors, windows, lamps and zones.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/construction/wall.h"
#include "framework/drafting/lamp.h"
#include "framework/drafting/zone.h"
#include "joinery_fixture.h"

namespace joinery_test {
namespace {

namespace op = host::opening;

// The fixture puts one wall with a door and a window into the simulated store, and the tests drive
// the framework from the wall's wrapper or from the library-part creators. Results are judged
// mainly in the store: how many elements of a type are live, which wall owns them, and what the
// transcript says was created. Some tests first save records or the transcript's length, and this
// must happen before the call under test. The last two tests leave the seeded elements alone and
// check new wrappers instead.
class joinery_steps : public joinery_fixture {
 protected:
  // The wall comes first because both openings store its GUID as their owner. The door has value A
  // 0, so it stands on the wall's base; the window keeps the default sizes of opening_spec. At 2
  // and 5 along a wall of 8 they don't overlap: the door spans 1.55 to 2.45 and the window 4.4 to
  // 5.6.
  void SetUp() override {
    joinery_fixture::SetUp();
    wall_ = seed_wall({.x2 = 8}).guid();
    door_ = seed_opening(op::door_type, wall_,
                         {.location = 2, .value_a = 0, .height = 2.1, .width = 0.9})
                .guid();
    window_ = seed_opening(op::window_type, wall_, {.location = 5}).guid();
  }
  host::guid wall_, door_, window_;
};

TEST_F(joinery_steps, a_duplicated_wall_gets_its_own_door_and_window) {
  // Full records are saved before the duplicate, so the comparison at the end shows a change in
  // any field of the source openings.
  const host::element_record door_before = store().find(door_)->record.full();
  const host::element_record window_before = store().find(window_)->record.full();
  const auto wall = read_as<Archi_wall>(wall_);
  ASSERT_NE(wall, nullptr);
  const std::unique_ptr<Archi_wall> copy(wall->duplicate(true));
  ASSERT_NE(copy, nullptr);
  // These counts are asserted rather than expected because the lookups below take the second
  // element of each type and dereference it.
  ASSERT_EQ(live(op::door_type), 2);
  ASSERT_EQ(live(op::window_type), 2);
  const hostsim::stored_element* door = store().find(op::door_type, 2);
  const hostsim::stored_element* window = store().find(op::window_type, 2);
  for (const hostsim::stored_element* o : {door, window}) {
    EXPECT_EQ(o->record.get<jr::owner>(), copy->get_guid());
    // seed_opening gives each source a second GUID that is not null, so a null here shows that the
    // copy did not simply carry it over.
    EXPECT_TRUE(o->record.get<jr::second_guid>().is_null());
  }
  EXPECT_EQ(door->record.get<jr::location>(), 2);
  EXPECT_EQ(window->record.get<jr::location>(), 5);
  const hostsim::stored_element* copied_wall = store().find(copy->get_guid());
  EXPECT_EQ(copied_wall->record.get<wl::has_doors>(), 1);
  EXPECT_EQ(copied_wall->record.get<wl::has_windows>(), 1);
  EXPECT_EQ(store().find(door_)->record.full(), door_before);
  EXPECT_EQ(store().find(window_)->record.full(), window_before);
}

TEST_F(joinery_steps, the_doors_are_created_before_the_windows) {
  // This door is seeded after the window, so the store's order is door, window, door. Copies made
  // in that order would put the window between the doors and fail the expected list.
  seed_opening(op::door_type, wall_, {.location = 7, .value_a = 0, .height = 2, .width = 0.8});
  const auto wall = read_as<Archi_wall>(wall_);
  // Taken after the seeding and the read, so that the scan covers just the entries which the
  // duplicate adds.
  const std::size_t from = host().transcript().size();
  const std::unique_ptr<Archi_wall> copy(wall->duplicate(true));
  ASSERT_NE(copy, nullptr);
  std::vector<std::string> created;
  for (std::size_t i = from; i < host().transcript().size(); ++i) {
    const hostsim::transcript_entry& t = host().transcript()[i];
    // The prefix has 13 characters and its first word with the space takes 8, so the search for
    // the closing space starts at the number. For "created type 5 " that space is at 14, and 14 -
    // 8 = 6 characters from position 8 give "type 5".
    if (t.kind == "element" && t.text.starts_with("created type "))
      created.push_back(t.text.substr(8, t.text.find(' ', 13) - 8));
  }
  EXPECT_THAT(created, ::testing::ElementsAre("type 1", "type 5", "type 5", "type 4"));
}

TEST_F(joinery_steps, a_walls_perimeter_has_its_windows_hole) {
  const auto wall = read_as<Archi_wall>(wall_);
  Archi_polygon p;
  ASSERT_TRUE(wall->perimeter(p));
  EXPECT_EQ(p.hole_count(), 1) << "the window's; the door is a notch in the outline";
  // Cutting the hole works on a temporary wall with a copy of the window; one live element of each
  // type shows that both are gone again.
  EXPECT_EQ(live(wl::type), 1);
  EXPECT_EQ(live(op::window_type), 1);
}

// Each case pairs a part name with two functions, since the classes keep the library index in
// different record fields and the lamp reaches its record through another accessor. The int64_t
// results let one loop compare them all.
TEST_F(joinery_steps, the_library_part_kinds_make_their_classes) {
  struct kind_case {
    const char* part;
    uint32_t type;
    std::function<bool(Archi_element*)> is_class;
    std::function<int64_t(Archi_element*)> index_field;
  };
  const kind_case cases[] = {
      {"Door (Wall)", op::door_type,
       [](Archi_element* e) { return Archi_door::from_element(e) != nullptr; },
       [](Archi_element* e) {
         return int64_t(Archi_door::from_element(e)->record().get<jr::library_index>());
       }},
      {"Window (Wall)", op::window_type,
       [](Archi_element* e) { return Archi_window::from_element(e) != nullptr; },
       [](Archi_element* e) {
         return int64_t(Archi_window::from_element(e)->record().get<jr::library_index>());
       }},
      {"Light", Archi_lamp::type,
       [](Archi_element* e) { return Archi_lamp::from_element(e) != nullptr; },
       [](Archi_element* e) {
         return int64_t(
             Archi_lamp::from_element(e)->get_record().get<host::object::library_index>());
       }},
      {"Zone Stamp", host::zone::type,
       [](Archi_element* e) { return Archi_zone::from_element(e) != nullptr; },
       [](Archi_element* e) {
         return int64_t(Archi_zone::from_element(e)->record().get<host::zone::library_index>());
       }},
  };
  // Parallel to the cases: entry i is the index expected for case i, so a new case needs its index
  // at the same place.
  const int64_t indices[] = {door_part, window_part, light_part, zone_stamp_part};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const kind_case& c = cases[i];
    SCOPED_TRACE(c.part);
    const std::unique_ptr<Archi_element> made(Archi_lib_part::create_by_name(c.part, nullptr, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(c.is_class(made.get()));
    EXPECT_EQ(made->get_type(), c.type);
    EXPECT_EQ(c.index_field(made.get()), indices[i]);
    // Its parameters load; a new zone also waits for its outline.
    EXPECT_EQ(dynamic_cast<Archi_lib_part&>(*made).memo_load(), c.type != host::zone::type);
  }
}

TEST_F(joinery_steps, a_part_index_that_names_no_part_still_gets_the_defaults) {
  host::libpart_record part;
  part.set<host::libpart::library_index>(77);
  const std::unique_ptr<Archi_element> door(Archi_door::default_creator(part, 0));
  ASSERT_NE(door, nullptr);
  // The index stays 77 as it was passed in, although the other fields come from the host's default
  // record.
  EXPECT_EQ(Archi_door::from_element(door.get())->record().get<jr::library_index>(), 77u);
  EXPECT_EQ(Archi_door::from_element(door.get())->record().get<jr::pen_1>(), 1) << "defaults";
  EXPECT_FALSE(Archi_door::from_element(door.get())->memo_load()) << "no part to load from";
}

}  // namespace
}  // namespace joinery_test
