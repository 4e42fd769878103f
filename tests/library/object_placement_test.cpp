// A placed object's hotspots, its move by a host drag, and its interactive placement through
// the host's object settings dialog with the layer check and its alerts.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/library/object.h"
#include "framework/library/object_placement.h"
#include "hostsim/core/faults.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/elements/object_hotspots.h"
#include "hostsim/dialogs/object_settings.h"
#include "kit/transcript_lines.h"
#include "placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;
namespace dg = hostsim::dg;
namespace os = hostsim::object_settings;
namespace ob = host::object;
namespace eh = host::element_header;
namespace dp = host::dimension_point;

class object_placement : public placed_part_fixture {
 protected:
  // A placed object of the general object at (1, 2), level 0.5, angle 0, ratios 1 and 1.
  const hostsim::stored_element& placed() {
    // seed_object gives read-only access, so the element is looked up again to set its fields.
    // This has to happen before a wrapper is made from the returned record.
    const hostsim::stored_element& e = seed_object();
    hostsim::stored_element& s = *store().find(e.guid());
    s.record.set<ob::x>(1.0);
    s.record.set<ob::y>(2.0);
    s.record.set<ob::level>(0.5);
    s.record.set<ob::x_ratio>(1.0);
    s.record.set<ob::y_ratio>(1.0);
    s.record.set<eh::layer>(1);
    return s;
  }
  std::unique_ptr<Archi_object> wrapper(const hostsim::stored_element& e) {
    return std::unique_ptr<Archi_object>(new Archi_object(e.record.full(), &plan_, nullptr));
  }
  static uint32_t number_of(Archi_dimension_point& p) { return p.record().get<dp::point_index>(); }
};

// ---- Hotspots

// Five hotspots: 1 and 3 share the smallest x of the first three, 2 and 4 lie at one place,
// 5 has the smallest x of all.
class object_placement_hotspots : public object_placement {
 protected:
  void SetUp() override {
    object_placement::SetUp();
    const auto& e = placed();
    hostsim::object_hotspots::set_hotspots(e.guid(), {{1, 0}, {3, 2}, {1, 4}, {3, 2}, {0, 1}});
    object_ = wrapper(e);
  }
  // The wrapper was built on the fixture's plan, so it is released before the base teardown.
  void TearDown() override {
    object_.reset();
    object_placement::TearDown();
  }
  std::unique_ptr<Archi_object> object_;
};

using extreme_finder = bool (Archi_object::*)(Archi_dimension_point&, int32_t);
using nearest_finder = bool (Archi_object::*)(const Archi_point&, Archi_dimension_point&, int32_t);
// Exactly one of extreme and nearest is set, and the test calls that one; p matters for nearest
// alone. A limit of 0 looks at all hotspots, a limit of n at the first n, and expected is a number
// counted from 1.
struct finder_case {
  const char* name;
  extreme_finder extreme;
  nearest_finder nearest;
  Archi_point p;
  int32_t limit;
  uint32_t expected;
};

// The points are 1 (1, 0), 2 (3, 2), 3 (1, 4), 4 (3, 2) and 5 (0, 1). In the corner finders the
// first word is the first key and the second breaks ties: among the first three, 1 and 3 share x =
// 1, so left_bottom takes 1 and left_top takes 3. For the y case at 3.000002, points 2, 3 and 4
// are 1.000002 or 0.999998 away, equal at 5 digits, and the x distances 3, 1 and 3 choose 3.
const finder_case finder_cases[] = {
    {"left_bottom_of_three", &Archi_object::hotspot_left_bottom, nullptr, {}, 3, 1},
    {"left_top_of_three", &Archi_object::hotspot_left_top, nullptr, {}, 3, 3},
    {"left_bottom_of_all", &Archi_object::hotspot_left_bottom, nullptr, {}, 0, 5},
    {"left_top_of_all", &Archi_object::hotspot_left_top, nullptr, {}, 0, 5},
    {"right_bottom_of_three", &Archi_object::hotspot_right_bottom, nullptr, {}, 3, 2},
    {"right_bottom_at_one_place_the_lower_number",
     &Archi_object::hotspot_right_bottom,
     nullptr,
     {},
     0,
     2},
    {"right_top_at_one_place_the_lower_number",
     &Archi_object::hotspot_right_top,
     nullptr,
     {},
     0,
     2},
    {"top_left", &Archi_object::hotspot_top_left, nullptr, {}, 0, 3},
    {"top_right", &Archi_object::hotspot_top_right, nullptr, {}, 0, 3},
    {"bottom_left", &Archi_object::hotspot_bottom_left, nullptr, {}, 0, 1},
    {"bottom_right", &Archi_object::hotspot_bottom_right, nullptr, {}, 0, 1},
    {"bottom_left_of_one", &Archi_object::hotspot_bottom_left, nullptr, {}, 1, 1},
    {"nearest_of_three", nullptr, &Archi_object::hotspot_nearest, {0, 1}, 3, 1},
    {"nearest_of_all", nullptr, &Archi_object::hotspot_nearest, {0, 1}, 0, 5},
    {"nearest_at_one_place_the_earlier", nullptr, &Archi_object::hotspot_nearest, {3.2, 2}, 0, 2},
    // x distances 1.000003 and 0.999997 are equal at 5 digits: the y distance decides.
    {"nearest_x_equal_at_five_digits",
     nullptr,
     &Archi_object::hotspot_nearest_x,
     {2.000003, 100},
     0,
     3},
    {"nearest_x", nullptr, &Archi_object::hotspot_nearest_x, {0.2, 0}, 0, 5},
    {"nearest_y_equal_at_five_digits",
     nullptr,
     &Archi_object::hotspot_nearest_y,
     {0, 3.000002},
     0,
     3},
    {"nearest_y", nullptr, &Archi_object::hotspot_nearest_y, {0, 0.4}, 0, 1},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// finder_case; failures then show the name in place of raw bytes.
void PrintTo(const finder_case& c, std::ostream* os) { *os << c.name; }

class object_placement_finders : public object_placement_hotspots,
                                 public ::testing::WithParamInterface<finder_case> {};

TEST_P(object_placement_finders, answer_the_hotspot_by_their_keys) {
  const finder_case& c = GetParam();
  Archi_dimension_point out;
  const bool found = c.extreme ? (object_.get()->*c.extreme)(out, c.limit)
                               : (object_.get()->*c.nearest)(c.p, out, c.limit);
  ASSERT_TRUE(found);
  EXPECT_EQ(number_of(out), c.expected);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(five_hotspots, object_placement_finders, ::testing::ValuesIn(finder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(object_placement_hotspots, a_hotspot_record_names_the_object_and_holds_the_point_twice) {
  Archi_dimension_point out;
  ASSERT_TRUE(object_->get_hotspot(2, out));
  host::dimension_point_record expected;
  expected.set<dp::element_type>(ob::type);
  expected.set<dp::element_index>(object_->get_index());
  expected.set<dp::point_index>(2);
  expected.set<dp::x>(3.0);
  expected.set<dp::y>(2.0);
  // The 16 bytes are x and y, two doubles, which the record must hold a second time bit for bit.
  std::memcpy(expected.data() + dp::second_position_offset, expected.data() + dp::position_offset,
              16);
  EXPECT_EQ(out.record(), expected) << "every other byte zero";
  // Numbers run from 1 to 5, so 6 and 0 both lie outside; a refusal must not touch out, which
  // still holds hotspot 2.
  EXPECT_FALSE(object_->get_hotspot(6, out));
  EXPECT_FALSE(object_->get_hotspot(0, out));
  EXPECT_EQ(number_of(out), 2u) << "unchanged";
}

TEST_F(object_placement_hotspots, the_bounds_and_centre_of_the_first_hotspots) {
  const Archi_rect box = object_->hotspot_bounds(3);
  EXPECT_EQ(box.min_corner(), Archi_point(1, 0, 0));
  EXPECT_EQ(box.max_corner(), Archi_point(3, 4, 0));
  // The centre is that of the bounds and not the mean of the points: x runs from 0 to 3 and y from
  // 0 to 4, giving (1.5, 2), where the mean would be (1.6, 1.8).
  EXPECT_EQ(object_->hotspot_centre(5), Archi_point(1.5, 2, 0));
  EXPECT_EQ(object_->hotspot_bounds(9).min_corner(), Archi_point(0, 0, 0)) << "stops at 5";
  mark_calls();
  // A count of 0 means none here, unlike the finders, where a limit of 0 means all.
  const Archi_rect none = object_->hotspot_bounds(0);
  EXPECT_EQ(family_calls_of("'NTOC'"), 0) << "count 0 reads none";
  EXPECT_EQ(none.min_corner(), Archi_point());
  EXPECT_EQ(none.max_corner(), Archi_point());
}

TEST_F(object_placement, an_object_without_hotspots_finds_none_and_leaves_out_alone) {
  const auto& e = placed();
  hostsim::object_hotspots::set_hotspots(e.guid(), {});
  auto object = wrapper(e);
  host::dimension_point_record marker;
  // No hotspot has the number 77, so a finder that wrote to out in spite of finding nothing would
  // show.
  marker.set<dp::point_index>(77);
  for (extreme_finder f :
       {&Archi_object::hotspot_left_bottom, &Archi_object::hotspot_left_top,
        &Archi_object::hotspot_right_bottom, &Archi_object::hotspot_right_top,
        &Archi_object::hotspot_top_left, &Archi_object::hotspot_top_right,
        &Archi_object::hotspot_bottom_left, &Archi_object::hotspot_bottom_right}) {
    Archi_dimension_point out(marker);
    EXPECT_FALSE((object.get()->*f)(out, 0));
    EXPECT_EQ(out.record(), marker);
  }
  for (nearest_finder f : {&Archi_object::hotspot_nearest, &Archi_object::hotspot_nearest_x,
                           &Archi_object::hotspot_nearest_y}) {
    Archi_dimension_point out(marker);
    EXPECT_FALSE((object.get()->*f)(Archi_point(1, 1), out, 0));
    EXPECT_EQ(out.record(), marker);
  }
  // Without points the corners must be the default point, not the extremes a search for minimum
  // and maximum might start from.
  EXPECT_EQ(object->hotspot_bounds(4).min_corner(), Archi_point());
  EXPECT_EQ(object->hotspot_bounds(4).max_corner(), Archi_point());
  EXPECT_EQ(object->hotspot_centre(4), Archi_point());
}

// ---- Moving

TEST_F(object_placement, move_to_drags_the_object_in_the_host_and_the_wrapper_with_it) {
  const auto& e = placed();
  auto object = wrapper(e);
  ASSERT_TRUE(object->move_to(Archi_point(5, 6, 1.5)));
  const hostsim::stored_element& moved = *store().find(e.guid());
  EXPECT_EQ(moved.record.get<ob::x>(), 5.0);
  EXPECT_EQ(moved.record.get<ob::y>(), 6.0);
  EXPECT_EQ(moved.record.get<ob::level>(), 1.5);
  EXPECT_EQ(object->get_position(), Archi_point(5, 6, 1.5));
  // One drag, naming this object alone, carries the move from (1, 2, 0.5) to (5, 6, 1.5), height
  // included; there is no second edit for the level.
  ASSERT_EQ(store().edits.size(), 1u);
  EXPECT_EQ(store().edits[0].code, host::fourcc('DRAG'));
  EXPECT_EQ(store().edits[0].flag, 1);
  EXPECT_EQ(store().edits[0].elements, std::vector{e.guid()});
}

// Refused by the host's edit, or without the list that names the object to it: not moved.
TEST_F(object_placement, a_refused_move_leaves_object_and_wrapper) {
  for (const char* refused : {"element_edit", "BMAllocateHandle"}) {
    SCOPED_TRACE(refused);
    const auto& e = placed();
    auto object = wrapper(e);
    // One round stops the move at the host's edit and the other before it, when the list naming
    // the object can't be allocated. The wrapper may take the new position after the host has
    // agreed, not before, or the two would disagree.
    host().inject({refused, std::nullopt, 1, host::err_memory_full});
    EXPECT_FALSE(object->move_to(Archi_point(5, 6, 0)));
    // A fault that was not used up must not reach the next round's setup.
    hostsim::faults::disarm();
    EXPECT_EQ(store().find(e.guid())->record.get<ob::x>(), 1.0);
    EXPECT_EQ(object->get_position(), Archi_point(1, 2, 0.5));
    EXPECT_TRUE(store().edits.empty());
  }
}

// ---- Layer alerts

struct alert_case {
  // The kinds are 0 for missing, 1 for hidden, 2 for locked and 4 for outside the workspace. Kinds
  // 1 and 2 offer a third button that changes the layer; an empty third stands for an alert with
  // two buttons.
  int32_t kind;
  const char* text;
  const char* third;
};

TEST_F(object_placement, layer_alerts_show_their_fixed_texts_and_buttons) {
  const alert_case cases[] = {
      {0, "missing.  Please", ""},
      {1, "hidden.  Please show it or", "Show Layer"},
      {2, "locked.  Please unlock it or", "Unlock Layer"},
      {4, "not in the current workspace.  Please", ""},
  };
  for (const alert_case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The transcript keeps growing through the loop, so the lines are read from this point on.
    const std::size_t from = host().transcript().size();
    int32_t code = 0;
    EXPECT_FALSE(Archi_object::layer_alert(code, c.kind, "Walls"));
    EXPECT_EQ(code, 0) << "\"Choose Layer\" keeps the code";
    const std::string third = *c.third ? std::string(" [") + c.third + "]" : "";
    EXPECT_THAT(testkit::lines(host(), {"alert"}, from),
                ::testing::ElementsAre("alert: alert warning \"Editing...\": \"The Layer named "
                                       "\"Walls\" is " +
                                       std::string(c.text) +
                                       " select another layer for this tool.\" [Choose Layer] "
                                       "[Cancel]" +
                                       third + " -> 1"));
  }
  // A false answer has two meanings, told apart by the code: after "Choose Layer" it is still 0
  // and the dialog can open again, after "Cancel" it is err_cancel. True means that the third
  // button was chosen.
  int32_t code = 0;
  dg::script_alert(3);
  EXPECT_TRUE(Archi_object::layer_alert(code, 2, "Walls"));
  EXPECT_EQ(code, 0);
  dg::script_alert(2);
  EXPECT_FALSE(Archi_object::layer_alert(code, 2, "Walls"));
  EXPECT_EQ(code, host::err_cancel);
}

// ---- Interactive placement

class object_placement_settings : public object_placement {
 protected:
  void SetUp() override {
    object_placement::SetUp();
    walls_ = tables().find_name(2, "Walls");
    // edit_settings takes the pointer by reference and may replace the object, so a unique_ptr
    // can't hold it. The fixture keeps a plain pointer and deletes whatever it holds in TearDown.
    io_ = wrapper(placed()).release();
    original_ = io_;
    defaults_before_ = store().defaults(ob::type, 0);
  }
  void TearDown() override {
    delete io_;
    object_placement::TearDown();
  }
  std::unique_ptr<Archi_object> run(bool keep, bool check) {
    return std::unique_ptr<Archi_object>(Archi_object::edit_settings(io_, keep, 0, check));
  }
  static os::answer on_layer(int32_t layer) {
    os::answer a;
    a.layer = int16_t(layer);
    return a;
  }
  std::vector<std::string> shown() { return testkit::lines(host(), {"alert", "dialog"}); }
  int32_t walls_ = 0;
  Archi_object* io_ = nullptr;
  // Kept for comparing addresses; once io_ has been replaced it must not be dereferenced.
  Archi_object* original_ = nullptr;
  host::element_record defaults_before_;
};

TEST_F(object_placement_settings, cancel_gives_null_and_with_keep_restores_the_defaults) {
  os::script(os::cancel());
  EXPECT_EQ(run(true, true), nullptr);
  EXPECT_EQ(io_, original_) << "the object stays";
  EXPECT_EQ(store().defaults(ob::type, 0), defaults_before_);
  EXPECT_THAT(shown(),
              ::testing::ElementsAre("dialog: object settings (variation 0) -> cancelled"));

  // Without keep, the object's settings, put into the defaults to preset the dialog, stay there
  // even after a cancel: x is 1.0, the object's own.
  os::script(os::cancel());
  EXPECT_EQ(run(false, true), nullptr);
  EXPECT_NE(store().defaults(ob::type, 0), defaults_before_) << "the object stays the default";
  EXPECT_EQ(store().defaults(ob::type, 0).get<ob::x>(), 1.0);
}

TEST_F(object_placement_settings, an_unlocked_layer_is_written_back_and_the_object_made) {
  // Locked and hidden at once: the lock is asked about first, and the single write then clears
  // both flags, 2 and 1, so no second alert follows.
  tables().set_layer_flags(walls_, 2 | 1);
  os::answer a = on_layer(walls_);
  a.parameters = {{"ac_length", 3.5}};
  os::script(a);
  dg::script_alert("Unlock Layer");
  auto made = run(true, true);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(tables().layer_writes.size(), 1u);
  EXPECT_EQ(tables().layer_writes[0].flags, 0) << "unlocked and shown";
  EXPECT_EQ(made->get_head().get<eh::layer>(), walls_);
  EXPECT_EQ(made->get_record().get<ob::x>(), 1.0) << "the dialog's record, preset from the object";
  EXPECT_EQ(made->library_index(), general_object);
  EXPECT_EQ(made->get_length_param("ac_length", 0, 0), 3.5);
  EXPECT_EQ(made->get_index(), 0) << "not placed yet";
  ASSERT_NE(io_, original_) << "io now holds a copy of the new object";
  // The made object and the one in io_ are separate, with an owner each; were they the same, the
  // fixture would delete it twice.
  EXPECT_NE(io_, made.get());
  EXPECT_EQ(io_->get_head().get<eh::layer>(), walls_);
  EXPECT_EQ(io_->get_length_param("ac_length", 0, 0), 3.5);
  EXPECT_EQ(store().defaults(ob::type, 0), defaults_before_);
  EXPECT_THAT(
      shown(),
      ::testing::ElementsAre(
          "dialog: object settings (variation 0) -> OK, layer " + std::to_string(walls_) +
              ", part 9",
          "alert: alert warning \"Editing...\": \"The Layer named \"Walls\" is locked.  Please "
          "unlock it or select another layer for this tool.\" [Choose Layer] [Cancel] [Unlock "
          "Layer] -> 3"));
}

TEST_F(object_placement_settings, a_hidden_layer_that_is_not_locked_is_shown) {
  tables().set_layer_flags(walls_, 1);
  os::script(on_layer(walls_));
  dg::script_alert("Show Layer");
  auto made = run(true, true);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(tables().layer_writes.size(), 1u);
  EXPECT_EQ(tables().layer_writes[0].flags, 0);
  EXPECT_THAT(shown(), ::testing::Contains(::testing::HasSubstr(
                           "is hidden.  Please show it or select another layer for this tool.")));
  EXPECT_THAT(shown(), ::testing::Not(::testing::Contains(::testing::HasSubstr("locked"))));
}

TEST_F(object_placement_settings, a_hidden_layer_out_of_the_workspace_asks_about_the_workspace) {
  // Flag 4 is asked about ahead of flag 1, so the hidden layer gets the workspace alert, which has
  // no button to change the layer and leaves it unwritten.
  tables().set_layer_flags(walls_, 4 | 1);
  os::script(on_layer(walls_));
  dg::script_alert("Cancel");
  EXPECT_EQ(run(true, true), nullptr);
  EXPECT_THAT(shown(), ::testing::Contains(::testing::HasSubstr(
                           "not in the current workspace.  Please select another layer for this "
                           "tool.\" [Choose Layer] [Cancel] -> 2")));
  EXPECT_EQ(testkit::lines(host(), {"alert"}).size(), 1u);
  EXPECT_TRUE(tables().layer_writes.empty());
  EXPECT_EQ(io_, original_);
}

TEST_F(object_placement_settings, choose_layer_opens_the_dialog_again) {
  // No layer has the number 99, so the alert shows an empty name. The second answer is used by the
  // dialog that "Choose Layer" opens again.
  os::script(on_layer(99));
  os::script(on_layer(walls_));
  dg::script_alert("Choose Layer");
  auto made = run(false, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_head().get<eh::layer>(), walls_);
  const auto s = shown();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(
      s[1],
      "alert: alert warning \"Editing...\": \"The Layer named \"\" is missing.  Please select "
      "another layer for this tool.\" [Choose Layer] [Cancel] -> 1");
  EXPECT_EQ(s[2], "dialog: object settings (variation 0) -> OK, layer " + std::to_string(walls_) +
                      ", part 9");
}

TEST_F(object_placement_settings, without_the_check_a_locked_layer_is_taken_as_it_is) {
  tables().set_layer_flags(walls_, 2);
  os::script(on_layer(walls_));
  auto made = run(false, false);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(testkit::lines(host(), {"alert"}).empty());
  EXPECT_EQ(tables().layer_flags_of(walls_), 2);
}

TEST_F(object_placement_settings, a_failed_unlock_creates_nothing) {
  tables().set_layer_flags(walls_, 2);
  os::script(on_layer(walls_));
  dg::script_alert("Unlock Layer");
  // The user has agreed to the unlocking but the host refuses to write the layer, so placing must
  // stop: no object, and io_ as it was.
  host().inject({"attribute_modify", std::nullopt, 0, host::err_generic});
  EXPECT_EQ(run(true, true), nullptr);
  EXPECT_EQ(io_, original_);
}

TEST_F(object_placement_settings, a_chosen_door_part_gives_no_object) {
  os::answer a;
  a.library_index = 1;  // "Door (Wall)"
  os::script(a);
  EXPECT_EQ(run(true, false), nullptr);
  EXPECT_EQ(io_, original_);
  EXPECT_EQ(store().defaults(ob::type, 0), defaults_before_);
}

TEST_F(object_placement_settings, an_answer_without_parameters_keeps_the_parts_own) {
  os::answer a = on_layer(walls_);
  a.without_parameters = true;
  os::script(a);
  auto made = run(false, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_length_param("ac_length", 0, 0), 1.0) << "the part's default";
}

TEST_F(object_placement_settings, a_host_failure_of_the_dialog_ends_it) {
  os::answer a;
  a.code = host::err_bad_parameter;
  os::script(a);
  // This second answer is bait: if the failure were treated like "Choose Layer", the dialog would
  // take it and none would be pending.
  os::script(os::ok());
  EXPECT_EQ(run(true, true), nullptr);
  EXPECT_EQ(os::pending(), 1u) << "asked once";
  Archi_object* none = nullptr;
  EXPECT_EQ(Archi_object::edit_settings(none, true, 0, true), nullptr);
  EXPECT_EQ(os::pending(), 1u) << "no object: nothing asked";
}

// ---- The defaults keeper

TEST_F(object_placement, the_defaults_keeper_puts_the_defaults_back_and_releases_its_memo) {
  const host::element_record before = store().defaults(ob::type, 0);
  {
    // The keeper saves on construction. Restoring twice and then leaving the scope must come to
    // the same result as restoring once.
    Archi_defaults_keeper keeper;
    EXPECT_TRUE(keeper.saved());
    auto object = wrapper(placed());
    object->store_as_tool_defaults(&plan_);
    EXPECT_NE(store().defaults(ob::type, 0), before);
    keeper.restore();
    keeper.restore();
  }
  EXPECT_EQ(store().defaults(ob::type, 0), before);
}

TEST_F(object_placement, the_defaults_keeper_restores_while_an_exception_passes) {
  const host::element_record before = store().defaults(ob::type, 0);
  try {
    Archi_defaults_keeper keeper;
    auto object = wrapper(placed());
    object->store_as_tool_defaults(&plan_);
    // No restore is called here, so the defaults can come back through the keeper's destructor
    // alone, as the stack unwinds.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(store().defaults(ob::type, 0), before);
}

}  // namespace
