// The line: its record fields, measures, attribute slots and setters, write-back and reading
// through the simulated host, and the coordinate of its points.
#include <gmock/gmock.h>

#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "framework/library/attribute_kinds.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;
namespace ln = host::line;

// Drives line wrappers over records kept in a simulated host and checks which side of the two
// changed. The fixture seeds a stored line and wraps its record with a plan; edits then land in
// the wrapper's own record, reach the host through store or create, and come back through reload.
// Point queries take another way: the line sends a request and the host's answer fills the out
// point. A replaced handler lets a test look at that request.
Archi_pen pen(uint16_t index) {
  Archi_pen p;
  p.set_index(index);
  return p;
}
Archi_line_type line_type_attribute(uint16_t index) {
  Archi_line_type t;
  t.set_index(index);
  return t;
}

class line_element_test : public testkit::element_fixture {
 protected:
  Archi_line wrap(const hostsim::stored_element& e) {
    return Archi_line(e.record, &plan_, nullptr);
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(line_element_test, length_and_midpoint) {
  // The ends differ by 3 in x and 4 in y, so the length is exactly 5 and needs no tolerance.
  Archi_line l = wrap(seed_line(1, 1, 4, 5));
  double length = 0;
  ASSERT_TRUE(l.get_length(length));
  EXPECT_EQ(length, 5);
  // get_position fills in x and y only, (1 + 4) / 2 = 2.5 and (1 + 5) / 2 = 3, so the 7 given here
  // must survive.
  Archi_point p(0, 0, 7);
  ASSERT_TRUE(l.get_position(p));
  EXPECT_EQ(p.x(), 2.5);
  EXPECT_EQ(p.y(), 3);
  EXPECT_EQ(p.z(), 7) << "z stays";
  double angle = 1;
  EXPECT_FALSE(l.get_angle(angle)) << "the base's";
}

TEST_F(line_element_test, pens_and_line_type_by_their_fields) {
  host::element_record r;
  r.set<ln::pen_b>(4);
  // A 6 in the line type field must not count as a pen: uses_pen(6) is false below.
  r.set<ln::line_type>(6);
  Archi_line l = wrap(seed(ln::type, r));
  EXPECT_TRUE(l.uses_pen(pen(4))) << "pen B alone holds it";
  EXPECT_FALSE(l.uses_pen(pen(6)));
  EXPECT_TRUE(l.uses_line_type(line_type_attribute(6)));
  EXPECT_EQ(l.get_line_type_index(), 6);
  EXPECT_FALSE(l.is_modified());

  // Both pen fields are overwritten whatever they held; only pen_b had been set, yet both become
  // 9.
  l.replace_pen(pen(9));
  EXPECT_EQ(l.record().get<ln::pen_a>(), 9);
  EXPECT_EQ(l.record().get<ln::pen_b>(), 9);
  EXPECT_TRUE(l.is_modified());
  // The setters' numbers run against the field letters: set_pen_1 writes pen_b and set_pen_2
  // writes pen_a.
  l.set_pen_1(pen(2));
  EXPECT_EQ(l.record().get<ln::pen_b>(), 2);
  EXPECT_EQ(l.record().get<ln::pen_a>(), 9);
  l.set_pen_2(pen(3));
  EXPECT_EQ(l.record().get<ln::pen_a>(), 3);
  l.set_line_type(line_type_attribute(8));
  l.replace_line_type(line_type_attribute(8));
  EXPECT_EQ(l.get_line_type_index(), 8);
  const Archi_pen three = pen(3);
  EXPECT_TRUE(l.uses_attribute(&three));
}

TEST_F(line_element_test, store_create_and_reload_through_the_host) {
  const auto& stored = seed_line(0, 0, 1, 0);
  Archi_line l = wrap(stored);
  l.set_pen_2(pen(5));
  ASSERT_TRUE(l.store(nullptr, nullptr));
  EXPECT_FALSE(l.is_modified());
  EXPECT_EQ(store().find(stored.guid())->record.get<ln::pen_a>(), 5);

  // The host's record is changed without the wrapper, whose end x is 1 until reload fetches the 9.
  host::element_record changed = store().find(stored.guid())->record;
  changed.set<ln::end_x>(9);
  store().find(stored.guid())->record = changed;
  ASSERT_TRUE(l.reload());
  EXPECT_EQ(l.end().x(), 9);

  host::element_record fresh;
  fresh.set<eh::type>(ln::type);
  fresh.set<ln::end_y>(2);
  // The line is built without a plan and gets one in create, which also brings the host's index
  // and guid back into the record; the lookup by guid below depends on that.
  Archi_line made(fresh, nullptr, nullptr);
  ASSERT_TRUE(made.create(&plan_));
  EXPECT_EQ(made.get_index(), 2);
  EXPECT_EQ(made.record().get<eh::index>(), 2) << "the record's copy has the host's header";
  EXPECT_EQ(store().find(made.get_guid())->record.get<ln::end_y>(), 2);

  store().remove(*store().find(made.get_guid()));
  EXPECT_FALSE(made.reload());
  auto h = made.get_head();
  h.set<eh::has_memo>(1);
  made.set_head(h);
  EXPECT_FALSE(made.store(nullptr, nullptr)) << "a line never passes a memo";
}

TEST_F(line_element_test, a_new_line_takes_the_hosts_defaults) {
  // The defaults must be set before the line is constructed, because the default constructor is
  // what fetches them.
  store().defaults(ln::type, 0).set<ln::pen_b>(3);
  Archi_line l;
  EXPECT_EQ(l.get_type(), ln::type);
  EXPECT_EQ(l.record().get<ln::pen_b>(), 3);
  EXPECT_EQ(l.get_head().get<eh::layer>(), 1);
  EXPECT_EQ(l.get_index(), 0);
  EXPECT_TRUE(l.is_modified());
}

// 'NTOC' as the line sends it: the neig and the dimension-point record it fills.
host::neig_record g_neig;
// Both records are globals because the handler captures nothing and the test reads them after the
// call has returned.
host::dimension_point_record g_point;

TEST_F(line_element_test, neig_point_sends_the_low_16_bits_in_the_neig_and_the_index_in_full) {
  Archi_line l = wrap(seed_line(1, 2, 3, 4));
  host().set_family_handler("utility_call", 'NTOC', [](void* neig, void* coord, void*) {
    g_neig = host::neig_record(neig);
    // The host is handed a pointer to the position inside the record, so stepping back by the
    // position's offset gives the start of the whole record.
    g_point = host::dimension_point_record(static_cast<unsigned char*>(coord) -
                                           host::dimension_point::position_offset);
    // (8, 9) is neither end of the line, so the out point can only have it from this answer.
    const double xy[2] = {8, 9};
    std::memcpy(coord, xy, sizeof xy);
    return host::no_error;
  });
  Archi_dimension_point out;
  // 65537 is 65536 + 1, which leaves 1 in the low 16 bits; an index below 65536 would look the
  // same in both records.
  ASSERT_TRUE(l.neig_point(65537, out));
  EXPECT_EQ(g_neig.get<host::neig::type>(), 39u);
  EXPECT_EQ(g_neig.get<host::neig::guid>(), l.get_guid());
  EXPECT_EQ(g_neig.get<host::neig::point>(), 1) << "the low 16 bits";
  EXPECT_EQ(g_point.get<host::dimension_point::point_index>(), 65537u) << "in full";
  EXPECT_EQ(g_point.get<host::dimension_point::element_type>(), 19u);
  EXPECT_EQ(g_point.get<host::dimension_point::element_index>(), l.get_index());
  const auto& r = out.record();
  EXPECT_EQ(r.get<host::dimension_point::x>(), 8);
  EXPECT_EQ(r.get<host::dimension_point::y>(), 9);
  EXPECT_EQ(0, std::memcmp(r.data() + 272, r.data() + 40, 16)) << "the coordinate again at 272";
  EXPECT_EQ(out.position().x(), 8);
}

TEST_F(line_element_test, neig_point_reads_the_begin_and_the_end_from_the_host) {
  Archi_line l = wrap(seed_line(1, 2, 3, 4));
  Archi_dimension_point out;
  ASSERT_TRUE(l.neig_point(1, out));
  EXPECT_EQ(out.position().x(), 1);
  EXPECT_EQ(out.position().y(), 2);
  ASSERT_TRUE(l.neig_point(2, out));
  EXPECT_EQ(out.position().x(), 3);
  const Archi_dimension_point before = out;
  // A line has points 1 and 2 only, so the host refuses 3, and the out point still holds the end
  // read before.
  EXPECT_FALSE(l.neig_point(3, out));
  EXPECT_EQ(out.record(), before.record()) << "a refused point leaves the out point";
}

TEST(line_element_dimension_point, holds_a_record_and_copies_it) {
  Archi_dimension_point zero;
  EXPECT_EQ(zero.record(), host::dimension_point_record());
  host::dimension_point_record r;
  // Byte 100 lies outside the position and shows that writing the position leaves the rest of the
  // record alone.
  r.data()[100] = 3;
  Archi_dimension_point p(r);
  // position() refers into the record itself, so the assignment shows in record() with no further
  // call.
  p.position() = host_coord(1.5, -2);
  EXPECT_EQ(p.record().get<host::dimension_point::x>(), 1.5);
  EXPECT_EQ(p.record().data()[100], 3);
  host::dimension_point_record expected = r;
  expected.set<host::dimension_point::x>(1.5);
  expected.set<host::dimension_point::y>(-2);
  EXPECT_EQ(p.record(), expected) << "only bytes 40 to 55 changed";
  Archi_dimension_point copy(p);
  // Assigning a point to itself must keep its record whole.
  copy = copy;
  EXPECT_EQ(copy.record(), p.record());
}

}  // namespace
