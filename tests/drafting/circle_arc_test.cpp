// Circles, ellipses and arcs: the creators by axis ratio as one table, the measures, the arc's
// fields and pens, and storing, which creates the element anew and deletes the old one only
// after the creation succeeded.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "drafting/drafting_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/circle_arc.h"
#include "framework/elements/element_factory.h"

namespace {

using namespace Archi_frame;
using element_support::signed_attribute;
namespace ci = host::circle;
namespace ar = host::arc_element;
namespace ad = host::arc_description;
namespace eh = host::element_header;

// Builds circles, ellipses, arcs and elliptic arcs from host records, from plain values and from
// arc descriptions, and checks what the wrappers read, write and store. A round shape and its
// stretched form share one element type and differ by the axis ratio, which decides the class that
// the creators return. Wrappers hold a copy of the record, so setters change that copy until the
// element is created or stored. Storing replaces the element in the host by a new one, and the
// last test walks through its failures in the order of its steps.
const double nan_value = std::numeric_limits<double>::quiet_NaN();

class circle_arc : public drafting_test::drafting_fixture {};

// A ratio of exactly 1.0 gives the round class and any other value the stretched one, without
// tolerance: 1.0000001 is already an ellipse. NaN equals nothing, so it lands there too.
TEST_F(circle_arc, the_creators_choose_the_class_by_ratio) {
  struct row {
    uint32_t type;
    double ratio;
    bool round;
  } rows[] = {
      {22, 1.0, true}, {22, 1.0000001, false}, {22, 0.5, false}, {22, nan_value, false},
      {21, 1.0, true}, {21, 1.0000001, false}, {21, 0.5, false}, {21, nan_value, false},
  };
  // The factory needs its creators registered before make can find one for a type.
  element_factory::fill();
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.type) + " " + std::to_string(r.ratio));
    host::element_record rec;
    rec.set<eh::type>(r.type);
    // A NaN radius is wrapped as well.
    if (r.type == ci::type) {
      rec.set<ci::ratio>(r.ratio);
      rec.set<ci::radius>(nan_value);
    } else {
      rec.set<ar::ratio>(r.ratio);
      rec.set<ar::radius>(nan_value);
    }
    std::unique_ptr<Archi_element> e = element_factory::make(rec, &plan(), nullptr);
    ASSERT_NE(e, nullptr);
    if (r.type == ci::type) {
      // The stretched classes derive from the round ones, so this cast succeeds for both; the next
      // one tells them apart.
      EXPECT_NE(Archi_circle::from_element(e.get()), nullptr);
      EXPECT_EQ(Archi_ellipse::from_element(e.get()) == nullptr, r.round);
    } else {
      EXPECT_NE(Archi_arc::from_element(e.get()), nullptr);
      EXPECT_EQ(Archi_ellipse_arc::from_element(e.get()) == nullptr, r.round);
    }
    double length = 0, width = 0;
    // Measures succeed even with a NaN radius; the return value does not vouch for the number.
    EXPECT_TRUE(e->get_length(length));
    EXPECT_TRUE(e->get_width(width));
  }
}

// The length is twice the radius and the width is the length divided by the ratio. Radius 3 with
// ratio 2 gives 6 and 6 / 2 = 3; radius 2 with ratio 0.5 gives 4 and 4 / 0.5 = 8. An arc is
// measured like its full circle, whatever its angles.
TEST_F(circle_arc, measures) {
  struct row {
    const char* name;
    uint32_t type;
    double radius, ratio, length, width;
  } rows[] = {
      {"circle", 22, 3, 1.0, 6, 6},         {"ellipse", 22, 3, 2, 6, 3},
      {"narrow ellipse", 22, 2, 0.5, 4, 8}, {"arc", 21, 3, 1.0, 6, 6},
      {"elliptic arc", 21, 3, 2, 6, 3},     {"narrow elliptic arc", 21, 2, 0.5, 4, 8},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    host::element_record rec;
    rec.set<eh::type>(r.type);
    if (r.type == ci::type) {
      rec.set<ci::radius>(r.radius);
      rec.set<ci::ratio>(r.ratio);
      rec.set<ci::centre_x>(1.5);
      rec.set<ci::centre_y>(-2);
    } else {
      rec.set<ar::radius>(r.radius);
      rec.set<ar::ratio>(r.ratio);
      rec.set<ar::centre_x>(1.5);
      rec.set<ar::centre_y>(-2);
    }
    // The creators hand over a new object that the caller owns. No plan is needed to measure it.
    std::unique_ptr<Archi_element> e(r.type == ci::type
                                         ? Archi_circle::creator(rec, nullptr, nullptr)
                                         : Archi_arc::creator(rec, nullptr, nullptr));
    double length = 0, width = 0;
    // Starting from 9 in all three places shows that z is really set to 0 and not just left alone.
    Archi_point at(9, 9, 9);
    ASSERT_TRUE(e->get_length(length));
    ASSERT_TRUE(e->get_width(width));
    ASSERT_TRUE(e->get_position(at));
    EXPECT_EQ(length, r.length);
    EXPECT_EQ(width, r.width);
    EXPECT_EQ(at, Archi_point(1.5, -2, 0));
  }
}

TEST_F(circle_arc, constructors_and_the_specials_of_circles) {
  Archi_circle made;
  EXPECT_EQ(made.record().get<ci::ratio>(), 1.0);
  EXPECT_EQ(made.record().get<ci::radius>(), 0);
  EXPECT_EQ(made.record().get<ci::pen>(), 1) << "the host's defaults";
  // Host calls are counted from here, so the two checks below cover the constructor from a centre
  // and radius and the one of the ellipse. Neither asks the host for defaults, unlike the plain
  // circle above.
  mark();
  Archi_circle at(Archi_point(2, 3, 0), 1.5);
  EXPECT_EQ(calls_of("element_get_defaults"), 0);
  EXPECT_EQ(at.record().get<ci::centre_x>(), 2);
  EXPECT_EQ(at.record().get<ci::centre_y>(), 3);
  EXPECT_EQ(at.record().get<ci::radius>(), 1.5);
  EXPECT_EQ(at.record().get<ci::ratio>(), 1.0);
  Archi_ellipse ellipse;
  EXPECT_EQ(calls_of("element_get_defaults"), 0);
  // An ellipse has no element type of its own.
  EXPECT_EQ(ellipse.get_type(), ci::type);

  host::element_record rec;
  rec.set<eh::type>(ci::type);
  Archi_circle c(rec, nullptr, nullptr);
  ASSERT_FALSE(c.is_modified());
  c.set_radius(4);
  c.set_centre(Archi_point(1, 2, 3));
  // A caller that changes only the geometry cannot rely on the flag to learn that the record
  // differs from the host's element; the pen and line type setters below do raise it.
  EXPECT_FALSE(c.is_modified()) << "neither marks the element modified";
  EXPECT_EQ(c.record().get<ci::radius>(), 4);
  EXPECT_EQ(c.record().get<ci::centre_y>(), 2);
  const signed_attribute pen(1, 6), line_type(3, 2);
  c.set_pen(pen);
  c.set_line_type(line_type);
  EXPECT_TRUE(c.is_modified());
  EXPECT_TRUE(c.uses_pen(pen));
  EXPECT_TRUE(c.uses_line_type(line_type));
  EXPECT_EQ(c.get_line_type_index(), 2);
  // The field keeps 15 characters, so the last three of these 18 are cut off.
  c.set_id_string("C-0123456789abcdef");
  EXPECT_EQ(c.get_id_string(), "C-0123456789abc");
}

TEST_F(circle_arc, arc_pens_and_the_fields_of_an_arc_description) {
  // Every field gets a value of its own, so a value copied to the wrong place shows up.
  host::arc_description_record d;
  d.set<ad::line_type>(3);
  d.set<ad::at_19>(7);
  d.set<ad::at_24>(0.25);
  d.set<ad::centre_x>(4);
  d.set<ad::centre_y>(5);
  d.set<ad::radius>(2.5);
  d.set<ad::at_56>(0.5);
  d.set<ad::at_64>(1.5);
  d.set<ad::at_72>(0.125);
  d.set<ad::ratio>(1.0);
  Archi_arc a(d);
  // A reference to the live record, so the checks after the pen setters see their changes.
  const auto& r = a.record();
  EXPECT_EQ(r.get<ar::line_type>(), 3);
  EXPECT_EQ(r.get<ar::field_241>(), 7);
  EXPECT_EQ(r.get<ar::field_240>(), 0) << "240 is a field apart";
  EXPECT_EQ(r.get<ar::field_128>(), 0.25);
  EXPECT_EQ(r.get<ar::centre_x>(), 4);
  EXPECT_EQ(r.get<ar::centre_y>(), 5);
  EXPECT_EQ(r.get<ar::radius>(), 2.5);
  EXPECT_EQ(r.get<ar::begin_angle>(), 0.5);
  EXPECT_EQ(r.get<ar::end_angle>(), 1.5);
  EXPECT_EQ(r.get<ar::field_208>(), 0.125);
  EXPECT_EQ(r.get<ar::ratio>(), 1.0);
  EXPECT_EQ(r.get<ar::pen>(), 1) << "the defaults come first";
  EXPECT_NE(a.get_type(), 0u);

  const signed_attribute pen_4(1, 4), pen_8(1, 8);
  // With this pen at 1, a match for pen 4 can come from the field at 118 alone.
  a.record().set<ar::pen>(1);
  // The numbers run crosswise: set_pen_1 writes the field at 118 and set_pen_2 the one named pen.
  a.set_pen_1(pen_4);
  EXPECT_EQ(r.get<ar::pen_118>(), 4);
  EXPECT_TRUE(a.uses_pen(pen_4)) << "the pen at 118 alone";
  a.set_pen_2(pen_8);
  EXPECT_EQ(r.get<ar::pen>(), 8);
  EXPECT_TRUE(a.uses_pen(pen_8));

  // Both bytes are kept by the host as written.
  a.record().set<ar::field_240>(1);
  ASSERT_TRUE(a.create(&plan()));
  const hostsim::stored_element* stored = store().find(a.get_guid());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->record.get<ar::field_240>(), 1);
  EXPECT_EQ(stored->record.get<ar::field_241>(), 7);
}

struct store_case {
  const char* name;
  // Returns a new wrapper that the caller must delete.
  std::function<Archi_element*(const host::element_record&, Archi_plan&)> wrap;
  uint32_t type;
};

TEST_F(circle_arc, storing_creates_anew_and_a_refused_creation_keeps_the_old_element) {
  const store_case cases[] = {
      {"circle",
       [](const host::element_record& r, Archi_plan& p) {
         return new Archi_circle(r, &p, nullptr);
       },
       ci::type},
      {"elliptic arc",
       [](const host::element_record& r, Archi_plan& p) {
         return new Archi_ellipse_arc(r, &p, nullptr);
       },
       ar::type},
  };
  for (const store_case& c : cases) {
    SCOPED_TRACE(c.name);
    host::element_record rec = store().defaults(c.type, 0);
    const hostsim::stored_element& old = seed(c.type, rec);
    // Copied now, because the reference to the stored element is of no use once storing has
    // deleted it.
    const host::guid old_guid = old.guid();
    std::unique_ptr<Archi_element> e(c.wrap(old.record.full(), plan()));
    const host::element_header_record before = e->get_head();

    // Creation is the first step, so a refusal here means that nothing in the host has changed
    // yet.
    host().inject({"element_create", std::nullopt, 1, host::err_generic});
    EXPECT_FALSE(e->store(nullptr, nullptr));
    EXPECT_NE(store().find(old_guid), nullptr) << "the user's element is still there";
    EXPECT_EQ(e->get_head(), before) << "and the wrapper keeps its header";

    // Now the creation works and deleting the old element fails. The fault strikes once, so the
    // second deletion, which takes the new element away again, goes through; otherwise two copies
    // would remain.
    host().inject({"element_delete", std::nullopt, 1, host::err_generic});
    const int32_t count = store().count(c.type);
    EXPECT_FALSE(e->store(nullptr, nullptr));
    EXPECT_NE(store().find(old_guid), nullptr);
    EXPECT_EQ(e->get_head(), before);
    int live = 0;
    // Indexes count from 1, and an index whose element is gone finds nothing, so the live ones are
    // counted one by one.
    for (int32_t i = 1; i <= store().count(c.type); ++i) live += store().find(c.type, i) != nullptr;
    EXPECT_EQ(live, 1) << "the new one went again; count " << count;

    // Both faults are used up. The wrapper now follows the new element, and GUIDs kept elsewhere
    // for the old one lead nowhere.
    ASSERT_TRUE(e->store(nullptr, nullptr));
    EXPECT_NE(e->get_guid(), old_guid) << "a new GUID";
    EXPECT_EQ(store().find(old_guid), nullptr) << "no old element left";
    EXPECT_NE(store().find(e->get_guid()), nullptr);
  }
}

}  // namespace
