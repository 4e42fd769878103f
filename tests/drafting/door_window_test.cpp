// Doors and windows over both classes: the store that takes the size from the parameters "A"
// and "B", the measures, the record copy, the options, the attribute fields and the copies'
// loaded flags.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>

#include "elements/element_support.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "joinery_fixture.h"

namespace joinery_test {
namespace {

using element_support::signed_attribute;
namespace lib = hostsim::library;

// One row per class lets the tests below loop over doors and windows through the shared
// Archi_joinery interface. None of the four sizes is 0.5, the value the stored openings start
// with, so a store that leaves a field alone cannot pass for one that took the parameter.
struct opening_kind {
  const char* name;
  uint32_t type;
  int32_t part;
  double a, b;  // the part's "A" and "B"
};
const opening_kind kinds[] = {{"door", host::opening::door_type, door_part, 0.9, 2.1},
                              {"window", host::opening::window_type, window_part, 1.2, 1.5}};

// Each test gets a fresh wall, and openings are seeded on it by guid; SetUp has to run first,
// since wall_ is empty until then.
class door_window : public joinery_fixture {
 protected:
  void SetUp() override {
    joinery_fixture::SetUp();
    // The wall runs 3 in x and 4 in y, so its length is sqrt(9 + 16) = 5 and its direction (0.6,
    // 0.8).
    wall_ = seed_wall({.x1 = 1, .y1 = 2, .x2 = 4, .y2 = 6}).guid();  // 5 long
  }
  // A stored opening of the kind whose fields hold 0.5 by 0.5.
  std::unique_ptr<Archi_joinery> stored(const opening_kind& k,
                                        const opening_spec& o = {.height = 0.5, .width = 0.5}) {
    return read_as<Archi_joinery>(seed_opening(k.type, wall_, o).guid());
  }
  host::guid wall_;
};

TEST_F(door_window, store_takes_width_and_height_from_a_and_b) {
  for (const opening_kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const auto o = stored(k);
    ASSERT_NE(o, nullptr);
    // The mark comes after the seeding and the read, so writes() counts what store() alone causes.
    mark();
    ASSERT_TRUE(o->store(nullptr, nullptr));
    EXPECT_EQ(o->get_width(), k.a);
    EXPECT_EQ(o->get_height(), k.b);
    const hostsim::stored_element* e = store().find(o->get_guid());
    EXPECT_EQ(e->record.get<jr::width>(), k.a) << "the second write reached the host";
    EXPECT_EQ(e->record.get<jr::height>(), k.b);
    // One write is the store itself; the other carries the sizes taken from the parameters, which
    // is why the host's record is checked above as well as the object's fields.
    EXPECT_EQ(writes(), 2);
    EXPECT_FALSE(o->is_modified());
  }
}

// Each field is decided by itself: a length parameter of the right name replaces it, anything else
// leaves the 0.5 it had. In "an integer B" the width becomes 0.8 from A, while the integer 3 is
// not taken and the height stays 0.5.
TEST_F(door_window, a_b_that_is_missing_or_of_another_kind_keeps_the_field) {
  struct parameters_case {
    const char* name;
    hostsim::parameter_list parameters;
    double width, height;
  };
  const parameters_case cases[] = {
      {"no B", {parameter(length_code, "A", 0.8)}, 0.8, 0.5},
      {"an integer B",
       {parameter(length_code, "A", 0.8), parameter(integer_code, "B", 3)},
       0.8,
       0.5},
      {"an integer A",
       {parameter(integer_code, "A", 3), parameter(length_code, "B", 1.9)},
       0.5,
       1.9},
      {"neither", {}, 0.5, 0.5},
  };
  for (const parameters_case& c : cases) {
    SCOPED_TRACE(c.name);
    const hostsim::stored_element& e =
        seed_opening(host::opening::door_type, wall_, {.height = 0.5, .width = 0.5});
    // The list goes into the stored memo before the door is read, so the door can only meet this
    // case's parameters and not those seeded with the opening.
    hostsim::keep_parameter_list(c.parameters, store().find(e.guid())->memo);
    const auto o = read_as<Archi_door>(e.guid());
    ASSERT_TRUE(o->store(nullptr, nullptr));
    EXPECT_EQ(o->get_width(), c.width);
    EXPECT_EQ(o->get_height(), c.height);
  }
}

TEST_F(door_window, an_a_that_is_an_array_keeps_the_width) {
  hostsim::stored_parameter a = parameter(length_code, "A", 0);
  // Modifier, rows, columns, data and has_array have to agree: 2 rows by 1 column are two doubles,
  // so array_data holds 16 bytes.
  a.record.set<host::parameter::type_modifier>(host::parameter::array_modifier);
  a.record.set<host::parameter::rows>(2);
  a.record.set<host::parameter::columns>(1);
  const double values[] = {0.7, 0.8};
  a.array_data.assign(reinterpret_cast<const unsigned char*>(values),
                      reinterpret_cast<const unsigned char*>(values) + sizeof values);
  a.has_array = true;
  const hostsim::stored_element& e =
      seed_opening(host::opening::window_type, wall_, {.height = 0.5, .width = 0.5});
  hostsim::keep_parameter_list({a, parameter(length_code, "B", 1.1)}, store().find(e.guid())->memo);
  const auto o = read_as<Archi_window>(e.guid());
  ASSERT_TRUE(o->store(nullptr, nullptr));
  EXPECT_EQ(o->get_width(), 0.5);
  EXPECT_EQ(o->get_height(), 1.1);
}

TEST_F(door_window, length_height_and_position_are_the_openings) {
  for (const opening_kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Location 0 puts the opening at the wall's begin point (1, 2), and the width 0.75 cannot be
    // mistaken for the wall's length.
    const auto o = stored(k, {.location = 0, .height = 2.25, .width = 0.75});
    double length = 0, height = 0;
    ASSERT_TRUE(o->get_length(length));
    EXPECT_EQ(length, 0.75) << "not the wall's 5";
    ASSERT_TRUE(o->get_height(height));
    EXPECT_EQ(height, 2.25);
    // The 7 is there to show that get_position sets x and y and leaves the caller's z.
    Archi_point at(0, 0, 7);
    ASSERT_TRUE(o->get_position(at));
    EXPECT_EQ(at, Archi_point(1, 2, 7)) << "the begin point; z stays";
    // Moving by the whole wall length gives (1, 2) + 5 * (0.6, 0.8) = (4, 6), compared with a
    // tolerance because the direction is rounded.
    o->set_location(5);
    ASSERT_TRUE(o->get_position(at));
    EXPECT_NEAR(at.x(), 4, 1e-12);
    EXPECT_NEAR(at.y(), 6, 1e-12);
  }
}

TEST_F(door_window, copy_record_keeps_the_index_when_asked) {
  const auto b = read_as<Archi_door>(
      seed_opening(host::opening::door_type, wall_, {.location = 3, .width = 0.7}).guid());
  // The two indexes differ, 7 in the source and 4 in the target, so the result tells which one
  // survived.
  b->record().set<jr::library_index>(7);
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    const auto target = read_as<Archi_door>(seed_opening(host::opening::door_type, wall_).guid());
    Archi_door& d = *target;
    d.record().set<jr::library_index>(4);
    // The flag governs the library index only. Guid, location and width come from b either way, so
    // afterwards both objects name the same element, and the copy does not mark the target
    // modified.
    d.copy_record(*b, keep);
    EXPECT_EQ(d.record().get<jr::library_index>(), keep ? 4u : 7u);
    EXPECT_EQ(d.get_guid(), b->get_guid()) << "the header too";
    EXPECT_EQ(d.get_location(), 3);
    EXPECT_EQ(d.get_width(), 0.7);
    EXPECT_FALSE(d.is_modified());
  }
}

TEST_F(door_window, the_options_count_only_while_their_flag_is_set) {
  Archi_window w;
  // The values stay in the record whatever the flag says; the getters answer 0 while it is 0.
  w.record().set<jr::option_1>(1.5);
  w.record().set<jr::option_2>(2.5);
  w.record().set<jr::option_3>(3.5);
  w.record().set<jr::option_4>(4.5);
  // The 9 shows that the flag is tested for being non-zero, not for being 1.
  for (unsigned char flag : {0, 1, 9}) {
    SCOPED_TRACE(int(flag));
    w.record().set<jr::options_on>(flag);
    const double on = flag ? 1.0 : 0.0;
    EXPECT_EQ(w.get_option_1(), 1.5 * on);
    EXPECT_EQ(w.get_option_2(), 2.5 * on);
    EXPECT_EQ(w.get_option_3(), 3.5 * on);
    EXPECT_EQ(w.get_option_4(), 4.5 * on);
  }
}

// Runs on default-built objects with no host element behind them, so it checks the record fields
// alone. The calls need "template get" because T is a template parameter.
template <class T>
void attribute_fields_of() {
  T o;
  // Composite and fill share the index 3 on purpose: both live in the one fill field, where the
  // negative sign is what marks a composite.
  const signed_attribute composite(5, 3, -1), fill(4, 3), pen(1, 6);
  o.set_composite(composite);
  EXPECT_EQ(o.record().template get<jr::fill>(), -3);
  EXPECT_TRUE(o.uses_composite(composite));
  EXPECT_FALSE(o.uses_fill(fill));
  EXPECT_TRUE(o.is_modified());
  o.set_fill(fill);
  EXPECT_TRUE(o.uses_fill(fill));
  // Each pen field alone is found, in the four fields the pens share.
  const std::function<void(T&, const Archi_attribute&)> pens[] = {
      [](T& t, const Archi_attribute& a) { t.set_pen_1(a); },
      [](T& t, const Archi_attribute& a) { t.set_pen_2(a); },
      [](T& t, const Archi_attribute& a) { t.set_pen_3(a); },
      [](T& t, const Archi_attribute& a) { t.set_pen_4(a); }};
  // A new object for each setter keeps an earlier pen from answering for a later one; the check
  // before the set shows that no default pen is already 6.
  for (const auto& set : pens) {
    T p;
    EXPECT_FALSE(p.uses_pen(pen));
    set(p, pen);
    EXPECT_TRUE(p.uses_pen(pen));
  }
  const signed_attribute material(6, 4), line(2, 5);
  o.set_material(material);
  o.set_line_type(line);
  EXPECT_EQ(o.record().template get<jr::material>(), 4);
  EXPECT_EQ(o.record().template get<jr::line_type>(), 5);
  // Twenty characters go in and the first fifteen come back, so a longer id is cut without an
  // error.
  o.set_id_string("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(o.get_id_string(), "ABCDEFGHIJKLMNO");
}

TEST_F(door_window, attribute_fields_and_id_text) {
  {
    SCOPED_TRACE("door");
    attribute_fields_of<Archi_door>();
  }
  {
    SCOPED_TRACE("window");
    attribute_fields_of<Archi_window>();
  }
}

// Location, value a, width and height change the record without setting the modified flag, so
// is_modified() does not tell whether they were touched. The order matters: set_flag_b marks the
// object, and after it the flag can no longer show what a call left alone.
TEST_F(door_window, settings_that_do_not_mark_modified_and_flags_that_do) {
  for (const opening_kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const auto o = stored(k);
    ASSERT_FALSE(o->is_modified());
    o->set_location(2);
    o->set_value_a(0.25);
    o->set_width(1);
    o->set_height(2);
    EXPECT_FALSE(o->is_modified());
    EXPECT_EQ(o->get_value_a(), 0.25);
    // Assigning through value_a_ref() writes the same value that get_value_a() reads, and the
    // result also converts back to a double.
    o->value_a_ref() = 0.75;
    EXPECT_EQ(o->get_value_a(), 0.75);
    EXPECT_EQ(double(o->value_a_ref()), 0.75);
    o->set_flag_b(3);
    EXPECT_EQ(o->get_flag_b(), 3);
    EXPECT_TRUE(o->is_modified());
    EXPECT_FALSE(o->get_flag_a());
    o->set_flag_a(1);
    EXPECT_TRUE(o->has_flag_a());
  }
}

TEST_F(door_window, a_doors_copy_reads_again_and_a_windows_keeps_its_flag) {
  const auto door = read_as<Archi_door>(seed_opening(host::opening::door_type, wall_).guid());
  const auto window = read_as<Archi_window>(seed_opening(host::opening::window_type, wall_).guid());
  // Both memos are loaded first; without that, false for the door's copy would prove nothing.
  ASSERT_TRUE(door->memo_load());
  ASSERT_TRUE(window->memo_load());
  EXPECT_FALSE(Archi_door(*door).loaded());
  EXPECT_TRUE(Archi_window(*window).loaded());
  // clone() behaves like the door's copy constructor, with the guid kept and the loaded flag
  // cleared, and the caller owns the result.
  const std::unique_ptr<Archi_joinery> door_clone(door->clone());
  EXPECT_FALSE(door_clone->loaded());
  EXPECT_EQ(door_clone->get_guid(), door->get_guid());

  Archi_window assigned;
  assigned = *window;
  EXPECT_EQ(assigned.record(), window->record());
  EXPECT_EQ(assigned.library_index(), window_part);
  // Going through a second name makes the next line a self-assignment, which has to leave the
  // record as it was.
  const Archi_window& same = assigned;
  assigned = same;
  EXPECT_EQ(assigned.record(), window->record()) << "nothing for itself";
}

}  // namespace
}  // namespace joinery_test
