// Zones (their outline measures, memo and counts, fields and default stamp) and lamps (placed
// objects under their own class).
#include <gmock/gmock.h>

#include <cstring>
#include <memory>

#include "elements/element_support.h"
#include "framework/drafting/lamp.h"
#include "framework/drafting/zone.h"
#include "framework/geometry/polygon.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "joinery_fixture.h"
#include "kit/outline_memo.h"

namespace joinery_test {
namespace {

using element_support::signed_attribute;
namespace zn = host::zone;
namespace pc = host::polygon_counts;

// Checks zones and lamps by seeding records and memos into the simulated host, wrapping them with
// read_as and comparing the answers with what was stored. Much of the zone part depends on when
// the outline is read: it may be held, left behind by a copy, or refused because the record's
// counts or the host's memo do not allow it. The lamp part sets a lamp beside an Archi_object made
// from the same record and expects equal answers.
Archi_polygon box(double x1, double y1, double x2, double y2) {
  Archi_polygon p;
  p.add_vertex(Archi_point(x1, y1, 0));
  p.add_vertex(Archi_point(x2, y1, 0));
  p.add_vertex(Archi_point(x2, y2, 0));
  p.add_vertex(Archi_point(x1, y2, 0));
  return p;
}

// Only the library index is set; the creators and constructors under test get no other information
// about the part.
host::libpart_record part_of(int32_t index) {
  host::libpart_record part;
  part.set<host::libpart::library_index>(index);
  return part;
}

class zone_element : public joinery_fixture {
 protected:
  // A stored zone whose memo holds the rectangle; its counts at 488 as given (else matching).
  hostsim::stored_element& seed_zone(std::optional<int32_t> coords = std::nullopt) {
    host::element_record r = store().defaults(zn::type, 0);
    testkit::outline_arrays a;
    a.contour({{2, 1}, {8, 1}, {8, 5}, {2, 5}});
    host::polygon_counts_record c;
    // A given value changes the coordinate count alone. The contour count stays right, so a
    // refusal can only come from the coordinates.
    c.set<pc::coords>(coords.value_or(a.n()));
    c.set<pc::contours>(a.contours());
    // The counts are a block inside the zone record, so they are copied in as bytes at their
    // offset.
    std::memcpy(r.data() + zn::counts_offset, c.data(), c.size);
    hostsim::memo_parts memo = testkit::to_parts(a);
    // The default parts are written after the outline's, so at an offset that both have, the
    // default part is kept.
    for (auto& [offset, bytes] : store().default_memo(zn::type, 0)) memo[offset] = bytes;
    return store().add(r, memo);
  }
};

TEST_F(zone_element, the_outline_box_gives_position_length_and_width) {
  const auto z = read_as<Archi_zone>(seed_zone().guid());
  ASSERT_NE(z, nullptr);
  // The rectangle runs from (2, 1) to (8, 5). Its centre is ((2 + 8) / 2, (1 + 5) / 2) = (5, 3),
  // its length 8 - 2 = 6 along x and its width 5 - 1 = 4 along y.
  Archi_point at(0, 0, 9);
  double length = 0, width = 0;
  ASSERT_TRUE(z->get_position(at));
  EXPECT_EQ(at.x(), 5);
  EXPECT_EQ(at.y(), 3);
  ASSERT_TRUE(z->get_length(length));
  EXPECT_EQ(length, 6);
  ASSERT_TRUE(z->get_width(width));
  EXPECT_EQ(width, 4);
  Archi_poly_collection out;
  ASSERT_TRUE(z->get_outline(out));
  ASSERT_EQ(out.count(), 1);
  EXPECT_EQ(out[0]->vertex_count(), 4);
}

TEST_F(zone_element, without_a_loadable_outline_only_get_outline_answers) {
  struct no_outline {
    const char* name;
    std::function<std::unique_ptr<Archi_zone>()> make;
  };
  // The cases reach the same state in three ways: no outline was ever set, the count of 40 exceeds
  // the stored coordinates, or the memo cannot be fetched.
  const no_outline cases[] = {
      {"a new zone", [&] { return std::make_unique<Archi_zone>(part_of(zone_stamp_part)); }},
      {"counts beyond the handles", [&] { return read_as<Archi_zone>(seed_zone(40).guid()); }},
      {"the host's memo refused",
       [&] {
         // The zone is wrapped before the fault is set, so the failure falls on the later outline
         // read and not on making the wrapper.
         auto z = read_as<Archi_zone>(seed_zone().guid());
         host().inject({"element_get_memo", std::nullopt, 0, host::err_generic});
         return z;
       }},
  };
  for (const no_outline& c : cases) {
    SCOPED_TRACE(c.name);
    const auto z = c.make();
    Archi_poly_collection out;
    // An absent outline is an empty answer and no failure here, unlike the three measures below,
    // which return false and must leave their arguments as they were.
    EXPECT_TRUE(z->get_outline(out));
    EXPECT_EQ(out.count(), 0);
    Archi_point at(1, 2, 3);
    double length = -1, width = -1;
    EXPECT_FALSE(z->get_position(at));
    EXPECT_FALSE(z->get_length(length));
    EXPECT_FALSE(z->get_width(width));
    EXPECT_EQ(at, Archi_point(1, 2, 3));
    EXPECT_EQ(length, -1);
    EXPECT_FALSE(z->held_polygon().not_empty()) << "nothing half read is kept";
    // Cleared on each pass, so that an injected fault cannot reach a later row.
    host().clear_faults();
  }
}

TEST_F(zone_element, counts_beyond_the_handles_leave_the_held_outline) {
  hostsim::stored_element& e = seed_zone();
  const auto z = read_as<Archi_zone>(e.guid());
  // The outline is read while the counts still match. The steps after this raise the stored
  // coordinate count to 6, one more than the four corners and the closing point.
  ASSERT_TRUE(z->memo_load());
  host::element_record r = e.record.full();
  host::polygon_counts_record c(r.data() + zn::counts_offset);
  c.set<pc::coords>(6);
  std::memcpy(r.data() + zn::counts_offset, c.data(), c.size);
  e.record = r;
  // Reloading the record succeeds and brings in the bad count; only the memo read that follows is
  // refused, and it must not clear the four vertices already held.
  ASSERT_TRUE(z->reload());
  EXPECT_FALSE(z->memo_read());
  EXPECT_EQ(z->held_polygon().vertex_count(), 4) << "the outline read before";
}

TEST_F(zone_element, a_new_zones_counts_match_the_memo_the_host_received) {
  // The stamp part gets a parameter of its own, so that the check for parameters at the end has
  // something to find.
  hostsim::library::find(zone_stamp_part)->parameters = {parameter(length_code, "stamp_size", 1.0)};
  Archi_zone z(part_of(zone_stamp_part));
  EXPECT_EQ(z.library_index(), zone_stamp_part);
  EXPECT_EQ(z.record().get<zn::library_index>(), uint32_t(zone_stamp_part));
  z.set_polygon(box(0, 0, 3, 2));
  ASSERT_TRUE(z.create(&plan()));
  const hostsim::stored_element* e = store().find(z.get_guid());
  ASSERT_NE(e, nullptr);
  const host::element_record stored = e->record.full();
  const host::polygon_counts_record host_counts(stored.data() + zn::counts_offset);
  EXPECT_EQ(host_counts.get<pc::coords>(), 5);
  EXPECT_EQ(host_counts.get<pc::contours>(), 1);
  // The whole block is compared, so a difference in any count shows, not just in the two checked
  // above.
  EXPECT_EQ(z.counts(), host_counts) << "the record copy holds the counts it sent";
  EXPECT_EQ(e->record.get<zn::library_index>(), uint32_t(zone_stamp_part));
  EXPECT_TRUE(z.has_parameters()) << "the stamp's parameters came with it";
}

TEST_F(zone_element, a_zone_without_outline_writes_the_hosts_memo_or_fails) {
  const hostsim::stored_element& e = seed_zone();
  const auto z = read_as<Archi_zone>(e.guid());
  ASSERT_TRUE(z->memo_load());
  const Archi_zone copy(*z);
  EXPECT_FALSE(copy.held_polygon().not_empty()) << "the outline is not copied";
  EXPECT_TRUE(copy.loaded()) << "although the copy counts as loaded";

  // This copy has no outline, yet storing it must not wipe the one in the host. It has to fetch
  // the host's memo and write that back, leaving the coordinate bytes unchanged.
  Archi_zone writer(*z);
  const auto coords_before = store().find(e.guid())->memo.at(host::element_memo::coords::offset);
  mark();
  ASSERT_TRUE(writer.store(nullptr, nullptr));
  EXPECT_GE(calls_of("element_get_memo"), 1) << "the host's memo";
  EXPECT_EQ(store().find(e.guid())->memo.at(host::element_memo::coords::offset), coords_before);

  host().inject({"element_get_memo", std::nullopt, 1, host::err_generic});
  Archi_zone refused(*z);
  // When that memo cannot be fetched, the store must fail, since going on would write a zone
  // without its outline.
  EXPECT_FALSE(refused.store(nullptr, nullptr));
  host().clear_faults();
  EXPECT_EQ(live(zn::type), 1);
}

TEST_F(zone_element, pen_and_zone_category_fields) {
  Archi_zone z(part_of(zone_stamp_part));
  const signed_attribute pen(1, 7), category(9, 2), other(9, 3);
  z.set_pen(pen);
  EXPECT_TRUE(z.is_modified());
  z.set_zone_category(category);
  EXPECT_EQ(z.record().get<zn::pen>(), 7);
  EXPECT_EQ(z.record().get<zn::category>(), 2);
  EXPECT_TRUE(z.uses_pen(pen));
  EXPECT_TRUE(z.uses_attribute(&category));
  // The same kind with index 3 must not match a zone holding 2; the index has to be compared as
  // well.
  EXPECT_FALSE(z.uses_zone_category(other));
  z.replace_zone_category(other);
  EXPECT_TRUE(z.uses_zone_category(other));
  z.set_id_string("Room 1");
  EXPECT_EQ(z.get_id_string(), "Room 1");
}

TEST_F(zone_element, the_default_creator_keeps_the_hosts_stamp) {
  const std::unique_ptr<Archi_element> made(Archi_zone::default_creator(part_of(window_part), 0));
  const auto* z = Archi_zone::from_element(made.get());
  ASSERT_NE(z, nullptr);
  // A window part was requested, but the zone keeps the stamp from the host's defaults. If those
  // defaults are refused, the creator gives null.
  EXPECT_EQ(z->library_index(), zone_stamp_part) << "not the part asked for";
  host().inject({"element_get_defaults", std::nullopt, 1, host::err_generic});
  EXPECT_EQ(Archi_zone::default_creator(part_of(zone_stamp_part), 0), nullptr);
}

// ---------------------------------------------------------------- lamps

class lamp_element : public joinery_fixture {};

TEST_F(lamp_element, a_lamp_answers_as_an_object_would) {
  host::element_record r = store().defaults(Archi_lamp::type, 0);
  // The two ratios differ, so length and width taken from each other's field would not agree with
  // the object's.
  r.set<host::object::x_ratio>(2.0);
  r.set<host::object::y_ratio>(0.5);
  r.set<host::object::x>(3);
  r.set<host::object::y>(4);
  r.set<host::object::pen_2>(6);
  const hostsim::stored_element& e = store().add(r, store().default_memo(Archi_lamp::type, 0));
  const auto lamp = read_as<Archi_lamp>(e.guid());
  ASSERT_NE(lamp, nullptr);
  EXPECT_NE(Archi_object::cast(lamp.get()), nullptr);
  EXPECT_EQ(lamp->library_index(), light_part);
  // Built from the same record without a memo, this object supplies the expected values, so none
  // need to be written out here.
  Archi_object object(r, &plan(), nullptr);
  double a = 0, b = 0;
  ASSERT_EQ(lamp->get_length(a), object.get_length(b));
  EXPECT_EQ(a, b);
  ASSERT_EQ(lamp->get_width(a), object.get_width(b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(lamp->get_height(a), object.get_height(b));
  Archi_point p, q;
  ASSERT_EQ(lamp->get_position(p), object.get_position(q));
  EXPECT_EQ(p, q);
  const signed_attribute pen(1, 6), fill(4, 2);
  EXPECT_TRUE(lamp->uses_pen(pen));
  lamp->set_fill_attr(fill);
  EXPECT_TRUE(lamp->uses_fill(fill));

  ASSERT_TRUE(lamp->memo_load());
  const Archi_lamp copy(*lamp);
  // Unlike a zone's copy, a lamp's copy does not count as loaded, though it keeps the guid.
  EXPECT_FALSE(copy.loaded());
  EXPECT_EQ(copy.get_guid(), lamp->get_guid());
}

TEST_F(lamp_element, the_default_creator_places_the_light_part) {
  const std::unique_ptr<Archi_element> made(Archi_lamp::default_creator(part_of(light_part), 0));
  const auto* lamp = Archi_lamp::from_element(made.get());
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->get_type(), Archi_lamp::type);
  EXPECT_EQ(lamp->get_record().get<host::object::library_index>(), light_part);
}

}  // namespace
}  // namespace joinery_test
